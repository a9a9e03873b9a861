/*
 * Builds the undo and redo buttons from one two-row table, so both get the same look and wiring,
 * and hands each to the TableHistory that its taps act on.
 */
#include "scenes/history_buttons.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "jigsaw/table/table_history.h"
#include "scenes/ui_kit.h"

namespace jig {

void AddHistoryButtons(World& world, SceneObject* parent, TableHistory& history, Vec2 undoAt, Vec2 redoAt, Vec2 size,
                       Vec2 anchor) {
  struct Control {
    const char* name;
    const char* key;
    const char* english;
    Vec2 at;
    Ref<Button>* button;
    bool (TableHistory::*take)();
  };
  // A Ref, so a tap after the history is gone does nothing.
  const Ref<TableHistory> table(&history);
  for (const Control& c : {Control{"UndoButton", "undo", "UNDO", undoAt, &history.undoButton, &TableHistory::Undo},
                           Control{"RedoButton", "redo", "REDO", redoAt, &history.redoButton, &TableHistory::Redo}}) {
    SceneObject* b = DimsWhileOff(
        LocalizeButton(MakeButton(world, parent, c.name, c.at, size, Palette::Green, c.english, 36, {}, anchor), c.key));
    auto* button = b->GetComponent<Button>();
    // Copies the member pointer, since c ends with the loop.
    button->onClick.AddListener([table, take = c.take] {
      if (table) (table.Get()->*take)();
    });
    button->interactable = false;  // nothing to undo yet
    *c.button = button;
  }
}

}  // namespace jig
