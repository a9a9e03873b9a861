// LevelCore: drives the level scene. On the scene's first frame it works out the level number (the
// first level without a completion record), draws or, on a replay, restores the category, picture
// and piece shape, stores them, maps the difficulty to the grid size and has the grid built and
// shuffled. When the puzzle is completed it hides the top bar and the options panel and shows the
// win screen, once, with the swaps used against par. The options panel and the win screen are kept as scene objects.
// When a daily puzzle is in play (DailyPlay) it builds that day's picture, difficulty and cut instead,
// continues the daily's saved arrangement and saves it after every change.
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "shared/masks_type.h"

namespace jig {

class AudioSource;
struct DailyPuzzle;
class Options;
class PuzzleGrid;
class SpriteRenderer;
class Text;
class WinScreen;

class LevelCore final : public Component {
  JIG_COMPONENT(LevelCore)

 public:
  static constexpr const char* kLevelNotBuiltNotice =
      "This level could not be built: its picture is missing or damaged";

  // Set in the scene.
  Ref<Text> levelText;
  Ref<Text> coinsText;
  Ref<PuzzleGrid> grid;
  Ref<SpriteRenderer> frame;
  Ref<SceneObject> topPanel;
  Ref<Options> _options;
  Ref<WinScreen> winScreen;
  // The level-complete jingle (scene content; may be none).
  Ref<AudioSource> completeSound;

  // Fixed values of the game.
  std::vector<std::string> categories{"Animals", "Building", "Color", "Face", "Food", "Interior", "Sport"};
  std::string mainFolderName = "PuzzleImages";
  std::string framesFolderName = "Frames";
  float gridScale = 0.7f;
  // Pixels per world unit of the pictures and frames; the renderers stretch them to their drawing size.
  float picturePixelsPerUnit = 100;

  // Difficulty 1..3 gives (d + 1) columns and (d + 2) rows; anything else the easiest grid.
  static Vec2i GridSizeFor(int difficulty);

  void OnStart() override;
  void OnDestroy() override;
  void Describe(Inspector& in) override;

  void OnLevelEndHandler();

 private:
  Routine StartLevel();
  bool StartDaily(const DailyPuzzle& daily);
  int SecondsPlayed() const;
  double startedAt = 0;  // when the puzzle was built: the level's play time runs from here
  void ShowFrame();
  // Whether the grid has a mask for the stored shape number (a restart trusts nothing it reads).
  bool CanCut(int shape) const;
  bool subscribed = false;
};

}  // namespace jig
