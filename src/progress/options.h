// Options: the level scene's options panel. On its first frame it binds its buttons: restart replays
// the level with the same picture and piece shape (Restart = 1, then scene 1 again; a daily from the
// day's own shuffle, its saved arrangement dropped), exit leaves to
// the main menu, resume closes the panel, and the music button switches the game's sound on and off
// (remembered across runs, see sound_setting.h). The haptic button is left to the scene.
// The panel object starts hidden; the top bar's options button shows it.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class AudioSource;
class Button;
class Image;

class Options final : public Component {
  JIG_COMPONENT(Options)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  Ref<Button> restartBtn;
  Ref<Button> exitBtn;
  Ref<Button> musicBtn;
  Ref<Button> hapticBtn;
  Ref<Button> resumeBtn;
  // Optional: the music button's icon, dimmed while the sound is off, the slash drawn across it
  // while off (so the state reads at a glance), and a click for every button.
  Ref<Image> musicIcon;
  Ref<SceneObject> musicOff;
  Ref<AudioSource> clickSound;
  static constexpr float kOffAlpha = 0.4f;

  void OnRestart();
  void OnExit();
  void OnResume();
  void OnMusic();

 private:
  void ShowSoundState();
};

}  // namespace jig
