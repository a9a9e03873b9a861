// StatsPanel: the main menu's statistics, one row per game and difficulty (and per piece count of
// own photos once one is solved): puzzles solved, best and average time, best and average moves
// (swaps, or drops in the jigsaw), helps used, and the current and best streak of days with a solve.
// It reads PlayStats each time it is shown; the rows and their names are scene content.
#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "shared/play_stats.h"

namespace jig {

class Text;
class Button;

class StatsPanel final : public Component {
  JIG_COMPONENT(StatsPanel)

 public:
  struct Row {
    PlayLine line;
    std::string name;      // "SWAP EASY", "PHOTO 96"
    bool onlyWhenSolved;   // own-photo piece counts: shown once played
    Ref<SceneObject> row;  // hidden when not shown
    std::vector<Ref<Text>> cells;  // the columns of RowCells, in order
  };

  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnStart() override;

  // The columns of one row: name, solved, best and average time, best and average moves, helps,
  // streak / best streak ("SWAP EASY", "3", "0:42", "0:51", "9", "10", "1", "2/4"); dashes for the
  // times and moves before the first solve.
  static std::vector<std::string> RowCells(const std::string& name, const PlayFigures& f, int today);
  static constexpr int kColumns = 8;

  std::vector<Row> rows;
  Ref<Button> closeBtn;
  // The shown rows stack from firstRowY down, one rowPitch apart (anchored y of each row object).
  float firstRowY = 0;
  float rowPitch = 60;

  void Refresh();
};

}  // namespace jig
