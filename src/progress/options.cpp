/*
 * Turns taps on the options panel into scene loads, a hidden panel or a sound switch. Each bound
 * tap goes through Bind, which plays the click and then calls the panel's method. The icon is
 * always redrawn from the sound setting itself, so the panel keeps no copy of that state.
 */
#include "progress/options.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "progress/sound_setting.h"
#include "progress/user_data.h"
#include "shared/daily_play.h"
#include "shared/daily_record.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {
// Binds `method` of the panel to `button`, through a weak handle: a tap after the panel is gone does nothing.
void Bind(Button* button, Options* panel, void (Options::*method)()) {
  if (!button) return;
  Ref<Options> self = panel;
  button->onClick.AddListener([self, method] {
    if (!self) return;
    // The click starts before the method runs, because the method may hide the panel or request
    // another scene.
    if (self->clickSound) self->clickSound->Play();
    (self.Get()->*method)();
  });
}
}  // namespace

void Options::Describe(Inspector& in) {
  in.Field("restartBtn", restartBtn);
  in.Field("exitBtn", exitBtn);
  in.Field("musicBtn", musicBtn);
  in.Field("hapticBtn", hapticBtn);
  in.Field("resumeBtn", resumeBtn);
  in.Field("musicIcon", musicIcon);
  in.Field("musicOff", musicOff);
  in.Field("clickSound", clickSound);
}

// The remembered setting is applied before the icon is drawn from it.
void Options::OnStart() {
  ApplySoundSetting(GetWorld());
  ShowSoundState();
  Bind(exitBtn, this, &Options::OnExit);
  Bind(restartBtn, this, &Options::OnRestart);
  Bind(resumeBtn, this, &Options::OnResume);
  Bind(musicBtn, this, &Options::OnMusic);
}

void Options::OnExit() { GetWorld().LoadScene(kMenuScene); }

void Options::OnRestart() {
  // A daily starts again from the day's own shuffle.
  if (const DailyPuzzle* daily = DailyPlay::Of(GetWorld()).Playing(DailyGame::Swap)) {
    DailyRecord(UserData::BoundStore()).ClearSwapProgress(daily->day);
  }
  // The saved arrangement and the restart flag are both dealt with before the scene load is
  // requested, so the level scene finds them ready when it starts.
  UserData::SetRestart(1);
  GetWorld().LoadScene(kLevelScene);
}

void Options::OnResume() { Object().SetActive(false); }

void Options::OnMusic() {
  SetSoundMuted(GetWorld(), !SoundMuted(GetWorld()));
  ShowSoundState();
}

void Options::ShowSoundState() {
  const bool muted = SoundMuted(GetWorld());
  // Full opacity is written back when the sound is on, so switching off and on again leaves no
  // dimming behind.
  if (musicIcon) musicIcon->color.a = muted ? kOffAlpha : 1;
  if (musicOff) musicOff->SetActive(muted);
}

}  // namespace jig
