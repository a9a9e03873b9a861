/*
 * Builds the advert's closing card hidden and plays it from one clock. Show stores the world time
 * in shownAt, and OnUpdate works out fade, bounce, pulse and the second sound from the time since
 * then, so the look doesn't depend on the frame rate. The component sits on the root while the
 * panel below it is what gets hidden and shown.
 */
#include "scenes/creative_end_card.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "scenes/scene_sounds.h"
#include "scenes/ui_kit.h"

namespace jig {
namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr float kBounceSeconds = 0.45f;
constexpr float kCallDelay = 1.0f;    // the call to action's own sound, in the card's second second
// One pulse lasts 0.625 s; with the depth below, the scale swings between 0.93 and 1.07.
constexpr float kPulsePerSecond = 1.6f;
constexpr float kPulseDepth = 0.07f;

// Overshoots a little and settles at 1.
float EaseOutBack(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  const float u = t - 1;
  // With c3 = c1 + 1 the curve starts at exactly 0 (u = -1) and ends at 1 (u = 0); its peak is
  // about 1.1, near t = 0.58.
  return 1 + c3 * u * u * u + c1 * u * u;
}

void SetScale(SceneObject* object, float scale) {
  if (object) object->GetTransform().SetLocalScale({scale, scale, 1});
}

}  // namespace

CreativeEndCard* CreativeEndCard::Build(World& world, SceneObject* canvas) {
  SceneObject* root = MakeFill(world, canvas, "EndCard");
  auto* card = root->AddComponent<CreativeEndCard>();
  SceneObject* panel = MakeFill(world, root, "Panel");
  auto* fade = panel->AddComponent<CanvasGroup>();
  fade->alpha = 0;
  AddImage(*panel, nullptr, Color{0.27f, 0.18f, 0.52f, 0.94f});

  SceneObject* content = MakeFill(world, panel, "Content");
  Text* name = MakeLabel(world, content, "Name", "JIGSWAP", {0, 260}, {1000, 220}, 170, Color::White());
  WhiteTitle(name, Palette::Pink);
  SceneObject* tagline = MakeRect(world, content, "Tagline", {0, 90}, {820, 80});
  AddImage(*tagline, UiSprite(world, "pill"), Palette::Pink);
  Text* tagText = AddLabel(world, MakeFill(world, tagline, "Text"), "SWAP \xE2\x80\xA2 SOLVE \xE2\x80\xA2 COLLECT", 38,
                           Color::White());
  Localize(tagText, "menuTagline");
  SceneObject* call = LocalizeButton(
      MakeButton(world, content, "CallToAction", {0, -200}, {820, 190}, Palette::Green, "PLAY FREE", 74, "play"),
      "playFree");

  card->fade = fade;
  card->content = content;
  card->callToAction = call;
  card->appearSound = AddSound(world, root, "Appear", "unfold.wav", 1.0f);
  card->callSound = AddSound(world, root, "Call", "coins.wav", 0.9f);
  panel->SetActive(false);
  return card;
}

void CreativeEndCard::Show() {
  // A second call is ignored, so a running card doesn't start over. Without the fade there is no
  // panel to show, and shownAt stays -1.
  if (IsShown() || !fade) return;
  shownAt = GetWorld().GetTime().time;
  fade->Object().SetActive(true);
  SetScale(content.Get(), EaseOutBack(0));
  if (appearSound) appearSound->Play();
}

void CreativeEndCard::OnUpdate() {
  if (!IsShown()) return;
  const float t = GetWorld().GetTime().time - shownAt;
  if (fade) fade->alpha = std::min(1.0f, t / kFadeSeconds);
  // The bounce runs from 0.6 to 1 and peaks near 1.04, about 0.26 s in; min holds t at 1
  // afterwards, so the content rests at full size.
  SetScale(content.Get(), 0.6f + 0.4f * EaseOutBack(std::min(1.0f, t / kBounceSeconds)));
  if (t > kBounceSeconds) {
    constexpr float kTwoPi = 6.2831853f;
    // Counting from the end of the bounce makes the sine start at 0, so the button leaves scale 1
    // without a jump.
    SetScale(callToAction.Get(), 1 + kPulseDepth * std::sin(kTwoPi * kPulsePerSecond * (t - kBounceSeconds)));
  }
  // t stays past the delay from here on; the flag keeps the sound from starting again every frame.
  if (!called && t >= kCallDelay) {
    called = true;
    if (callSound) callSound->Play();
  }
}

void CreativeEndCard::Describe(Inspector& in) {
  in.Field("fade", fade);
  in.Field("content", content);
  in.Field("callToAction", callToAction);
  in.Field("appearSound", appearSound);
  in.Field("callSound", callSound);
  in.Field("shownAt", shownAt);
}

}  // namespace jig
