/*
 * Fills the statistics table from the stored play figures whenever the panel is enabled. Refresh
 * reads each row's figures, decides whether the row shows, places it and copies the texts from
 * RowCells into its cells by position. The close handler is bound once in OnStart, apart from the
 * refreshing.
 */
#include "progress/stats_panel.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "progress/user_data.h"
#include "shared/local_day.h"

namespace jig {
namespace {

// Minutes are padded only when hours are present: 42 gives 0:42, 125 gives 2:05 and 3725 gives
// 1:02:05. Expects a time of zero or more.
std::string Clock(int t) {
  const std::string seconds = (t % 60 < 10 ? "0" : "") + std::to_string(t % 60);
  if (t < 3600) return std::to_string(t / 60) + ":" + seconds;
  const int minutes = (t % 3600) / 60;
  return std::to_string(t / 3600) + ":" + (minutes < 10 ? "0" : "") + std::to_string(minutes) + ":" + seconds;
}

}  // namespace

void StatsPanel::Describe(Inspector& in) {
  std::vector<Ref<SceneObject>> shown;
  for (const Row& row : rows) shown.push_back(row.row);
  in.ReadOnly("rows", shown);
  in.Field("closeBtn", closeBtn);
  in.Field("firstRowY", firstRowY);
  in.Field("rowPitch", rowPitch);
}

std::vector<std::string> StatsPanel::RowCells(const std::string& name, const PlayFigures& f, int today) {
  const std::string streak = std::to_string(f.streak.CurrentOn(today)) + "/" + std::to_string(f.streak.best);
  // Helps and streak are still written before the first solve. Both branches must return the same
  // number of cells in the same order, since Refresh matches them to columns by index.
  if (f.solved == 0) return {name, "0", "-", "-", "-", "-", std::to_string(f.helps), streak};
  return {name,
          std::to_string(f.solved),
          Clock(f.bestSeconds),
          Clock(f.AverageSeconds()),
          std::to_string(f.bestMoves),
          std::to_string(f.AverageMoves()),
          std::to_string(f.helps),
          streak};
}

void StatsPanel::Refresh() {
  const PlayStats stats(UserData::BoundStore());
  // The day is read once so that every row judges its current streak against the same date.
  const int today = LocalDay::Today();
  float y = firstRowY;
  for (Row& row : rows) {
    const PlayFigures f = stats.Read(row.line);
    const bool shown = !row.onlyWhenSolved || f.solved > 0;
    if (row.row) row.row->SetActive(shown);
    // A hidden row leaves before y moves, so it makes no gap: with firstRowY 0 and rowPitch 60,
    // the second of three rows being hidden puts the others at 0 and -60.
    if (!shown) continue;
    if (auto* rect = row.row ? row.row->GetComponent<UiRect>() : nullptr) rect->anchoredPosition.y = y;
    y -= rowPitch;
    const std::vector<std::string> cells = RowCells(row.name, f, today);
    // Stops at the shorter list, so a row may have fewer text cells than there are columns.
    for (size_t i = 0; i < row.cells.size() && i < cells.size(); ++i) {
      if (row.cells[i]) row.cells[i]->text = cells[i];
    }
  }
}

void StatsPanel::OnEnable() { Refresh(); }

void StatsPanel::OnStart() {
  Ref<StatsPanel> self = this;
  if (closeBtn)
    closeBtn->onClick.AddListener([self] {
      if (self) self->Object().SetActive(false);
    });
}

}  // namespace jig
