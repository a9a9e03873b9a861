/*
 * Assembles the interface's sprites, labels, buttons and small composite widgets from plain scene
 * objects. A picture is fetched through a per-world cache, given its nine-slice borders if it has
 * an entry in the table, and handed to AddImage, which picks the drawing mode from those borders.
 * The larger builders place a rectangle with MakeRect or MakeFill, then add the image, button and
 * label to it. Some helpers find parts again by child name, so "Label" has to stay the same in
 * MakeButton and in the code that looks it up.
 */
#include "scenes/ui_kit.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/language_choice.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mark_frame.h"
#include "engine/ui/ui_rect.h"
#include "progress/ui_confetti.h"
#include "shared/mark_looks.h"

namespace jig {
namespace {

// The table below fills these by position, so the field order matters: {48, 58, 48, 48} means 58
// pixels at the bottom and 48 on the other sides.
struct SliceBorders {
  float left, bottom, right, top;
};

// Nine-slice borders of the interface sprites, in pixels (see assets/Sprites/README.md).
const std::map<std::string, SliceBorders, std::less<>>& Borders() {
  static const std::map<std::string, SliceBorders, std::less<>> borders = {
      {"panel_rounded", {48, 48, 48, 48}},
      {"button_rounded", {48, 58, 48, 48}},
      {"pill", {32, 31, 32, 31}},
  };
  return borders;
}

// Sprites made once per world, so screens that share a look share its textures.
class SpriteCache final : public WorldService {
 public:
  explicit SpriteCache(World& w) : WorldService(w) {}
  SpritePtr Get(std::string_view path, float ppu, Vec2 pivot) {
    // Scale and pivot belong to the key because they are baked into the sprite: one picture asked
    // for with two pivots gives two sprites.
    const auto key = std::make_tuple(std::string(path), ppu, pivot.x, pivot.y);
    if (auto it = sprites.find(key); it != sprites.end()) return it->second;
    Assets* assets = EngineContext::Of(world).assets;
    TexturePtr texture = assets ? assets->LoadTexture(path) : nullptr;
    if (!texture) {
      Log::Error("Missing picture '" + std::string(path) + "'");
      // A failure is not cached, so each later request tries the load again and logs again.
      return nullptr;
    }
    SpritePtr sprite = Sprite::Create(texture, pivot, ppu, std::string(path));
    sprites.emplace(key, sprite);
    return sprite;
  }

 private:
  std::map<std::tuple<std::string, float, float, float>, SpritePtr> sprites;
};

}  // namespace

SpritePtr PictureSprite(World& world, std::string_view path, float ppu, Vec2 pivot) {
  return world.Service<SpriteCache>().Get(path, ppu, pivot);
}

SpritePtr UiSprite(World& world, std::string_view name) {
  SpritePtr sprite = PictureSprite(world, "Sprites/" + std::string(name));
  if (!sprite) return nullptr;
  // The borders are written into the cached sprite itself, so everyone holding that sprite sees
  // them. Repeating the call writes the same values. A name without an entry keeps its borders as
  // they were.
  if (auto it = Borders().find(name); it != Borders().end()) {
    sprite->borderLeft = it->second.left;
    sprite->borderBottom = it->second.bottom;
    sprite->borderRight = it->second.right;
    sprite->borderTop = it->second.top;
  }
  return sprite;
}

namespace {
class TintedSpriteCache final : public WorldService {
 public:
  explicit TintedSpriteCache(World& w) : WorldService(w) {}
  std::map<std::tuple<std::string, float, float, float, float>, SpritePtr> sprites;
};
}  // namespace

// Multiplies every pixel of a sprite by `tint` and caches the result by name and exact tint.
// Entries are not removed here, so this suits a fixed set of tints; an animated colour would add a
// texture for each new value.
SpritePtr TintedUiSprite(World& world, std::string_view name, Color tint) {
  auto& cache = world.Service<TintedSpriteCache>().sprites;
  const auto key = std::make_tuple(std::string(name), tint.r, tint.g, tint.b, tint.a);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr base = UiSprite(world, name);
  // Returned before the cache is touched, so a picture that failed to load is tried again on the
  // next call.
  if (!base || !base->texture) return base;
  // The tint goes into a new texture, because the base one is shared by every untinted user of the
  // sprite.
  auto texture = std::make_shared<Texture>(base->texture->Width(), base->texture->Height(), base->texture->Pixels());
  // Adding 0.5 rounds to the nearest whole value, and the clamp keeps the cast in range: 255 at
  // 0.5 gives 128, and 200 at 1.5 gives 255 instead of wrapping.
  const auto channel = [](uint8_t v, float k) { return static_cast<uint8_t>(std::clamp(v * k + 0.5f, 0.0f, 255.0f)); };
  for (Rgba8& p : texture->Pixels())
    p = {channel(p.r, tint.r), channel(p.g, tint.g), channel(p.b, tint.b), channel(p.a, tint.a)};
  texture->name = base->texture->name + "#tinted";
  // Copying the base sprite carries over its borders, so the tinted one is sliced the same way;
  // only the texture and name are then replaced.
  auto sprite = std::make_shared<Sprite>(*base);
  sprite->texture = texture;
  sprite->name = base->name + "#tinted";
  cache.emplace(key, sprite);
  return sprite;
}

SceneObject* MakeCanvas(World& world, std::string name, int sortingOrder) {
  SceneObject* root = CreateUiObject(world, std::move(name), nullptr);
  root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return root;
}

SceneObject* MakeRect(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Vec2 anchor) {
  SceneObject* o = CreateUiObject(world, std::move(name), parent);
  o->GetComponent<UiRect>()->SetFixed(anchor, position, size);
  return o;
}

// Stretches over the parent, with `insetMin` measured from the left and bottom edges and
// `insetMax` from the right and top. Positive values shrink the child; negative ones let it reach
// past the parent.
SceneObject* MakeFill(World& world, SceneObject* parent, std::string name, Vec2 insetMin, Vec2 insetMax) {
  SceneObject* o = CreateUiObject(world, std::move(name), parent);
  o->GetComponent<UiRect>()->SetStretch(insetMin, insetMax);
  return o;
}

Image* AddImage(SceneObject& object, SpritePtr sprite, Color color) {
  auto* image = object.AddComponent<Image>(std::move(sprite), color);
  // Reads the image's own sprite because the parameter has been moved from by now. A null sprite
  // is accepted and leaves the type alone.
  if (image->sprite && image->sprite->HasBorder()) image->type = ImageType::Sliced;
  return image;
}

SceneObject* MakePanel(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Color color,
                       Vec2 anchor) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, size, anchor);
  AddImage(*o, UiSprite(world, "panel_rounded"), color);
  return o;
}

Text* AddLabel(World&, SceneObject* object, std::string text, int fontSize, Color color, TextAnchor alignment) {
  auto* label = object->AddComponent<Text>(std::move(text));
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  return label;
}

Text* MakeLabel(World& world, SceneObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                int fontSize, Color color, TextAnchor alignment, Vec2 anchor) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, size, anchor);
  return AddLabel(world, o, std::move(text), fontSize, color, alignment);
}

void WhiteTitle(Text* text, Color rim) {
  text->color = Color::White();
  text->outline = true;
  text->outlineColor = rim;
  text->outlineWidth = 8;
  text->shadow = true;
  // The shadow is the rim darkened to 60 percent, so a rim channel of 0.5 becomes 0.3; its opacity
  // is fixed at 0.6 whatever the rim's alpha.
  text->shadowColor = Color{rim.r * 0.6f, rim.g * 0.6f, rim.b * 0.6f, 0.6f};
  text->shadowOffset = {0, -7};
}

// Makes an "Icon" child, a "Label" child or both, depending on which strings are not empty. A
// button made without a label has no "Label" child, so LocalizeButton leaves it unchanged.
SceneObject* MakeButton(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Color color,
                        std::string label, int fontSize, std::string icon, Vec2 anchor) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, size, anchor);
  AddImage(*o, UiSprite(world, "button_rounded"), color);
  auto* button = o->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;
  const bool both = !label.empty() && !icon.empty();
  if (!icon.empty()) {
    const float side = size.y * 0.55f;
    // Alone, the icon is centred; beside a label it moves to the left end. At 400 by 150 the side
    // is 82.5 and x is -200 + 74.25 = -125.75, while the label's left inset grows from 16 to 105.
    SceneObject* i = MakeRect(world, o, "Icon", {both ? -size.x * 0.5f + side * 0.9f : 0, 6}, {side, side});
    AddImage(*i, UiSprite(world, icon), Color::White());
    i->GetComponent<Image>()->raycastTarget = false;
  }
  if (!label.empty()) {
    SceneObject* t = MakeFill(world, o, "Label", {both ? size.y * 0.7f : 16, 14}, {16, 4});
    Text* text = AddLabel(world, t, std::move(label), fontSize, Color::White());
    text->shadow = true;
    text->shadowColor = Color{0, 0, 0, 0.25f};
  }
  return o;
}

SceneObject* MakeIconButton(World& world, SceneObject* parent, std::string name, Vec2 position, float diameter,
                            Color color, std::string icon, Vec2 anchor) {
  SceneObject* o = MakeRect(world, parent, std::move(name), position, {diameter, diameter}, anchor);
  AddImage(*o, UiSprite(world, "circle_button"), color);
  auto* button = o->AddComponent<Button>();
  button->transition = ButtonTransition::Scale;
  // Keep this as the first child: BuildMyPuzzlesWindow rotates child 0 to turn the arrow into a
  // back arrow.
  SceneObject* i = MakeRect(world, o, "Icon", {0, 0}, {diameter * 0.56f, diameter * 0.56f});
  AddImage(*i, UiSprite(world, icon), Color::White())->raycastTarget = false;
  return o;
}

UiConfetti* MakeConfetti(World& world, SceneObject* parent, Vec2 position) {
  SceneObject* o = MakeRect(world, parent, "Confetti", position, {10, 10});
  auto* confetti = o->AddComponent<UiConfetti>();
  confetti->sprite = UiSprite(world, "confetti");
  confetti->colors = {Palette::Pink, Palette::Gold, Palette::Green, Palette::SkyDeep, Palette::Purple, Palette::Orange};
  return confetti;
}

SceneObject* MakeLanguageButton(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size,
                                Color color, Vec2 anchor) {
  // The text must not be empty, since MakeButton would then create no "Label" child and the lookup
  // below is used without a null check.
  SceneObject* o = MakeButton(world, parent, std::move(name), position, size, color, "DEVICE LANGUAGE", 46, {}, anchor);
  // The top 32 percent is the caption's and the value's upper edge drops below it. At a height of
  // 150 the caption is 48 tall and centred 45 above the middle, which leaves 6 units above it.
  const float captionHeight = size.y * 0.32f;
  Transform* value = o->GetTransform().Find("Label");
  value->Object().GetComponent<UiRect>()->SetOffsetMax({-16, -captionHeight});
  Text* caption = MakeLabel(world, o, "Caption", "", {0, (size.y - captionHeight) * 0.5f - 6},
                            {size.x - 60, captionHeight}, 28, Color{1, 1, 1, 0.9f});
  Localize(caption, "language");
  auto* choice = o->AddComponent<LanguageChoice>();
  choice->button = o->GetComponent<Button>();
  choice->valueText = value->Object().GetComponent<Text>();
  return o;
}

// Hands its argument back, null included, so it can wrap a builder call in place.
SceneObject* CancelsOnEscape(SceneObject* button) {
  if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->cancels = true;
  return button;
}

// Icon and text meet without overlapping: the icon spans -120 ± 60, ending at -60, and the text
// spans 70 ± 130, from -60 to 200. The returned text lets the caller change the amount.
Text* MakeCoinReward(World& world, SceneObject* parent, Vec2 position, Vec2 anchor) {
  SceneObject* reward = MakeRect(world, parent, "Reward", position, {400, 150}, anchor);
  AddImage(*MakeRect(world, reward, "CoinIcon", {-120, 0}, {120, 120}), UiSprite(world, "coin"))->raycastTarget = false;
  Text* plus = MakeLabel(world, reward, "RewardText", "+30", {70, 4}, {260, 150}, 100, Palette::Orange);
  plus->outline = true;
  plus->outlineColor = Color{0.55f, 0.28f, 0, 0.35f};
  return plus;
}

SceneObject* DimsWhileOff(SceneObject* button) {
  // Replaces the Scale transition set by MakeButton and MakeIconButton, so the button no longer
  // has that one.
  if (Button* b = button ? button->GetComponent<Button>() : nullptr) b->transition = ButtonTransition::ColorTint;
  return button;
}

SceneObject* MakeTickBox(World& world, SceneObject* parent, std::string name, Vec2 position, float side) {
  SceneObject* box = MakeRect(world, parent, std::move(name), position, {side, side});
  auto* ring = box->AddComponent<MarkFrame>();
  // Assign the whole look first; the ink and outset below override parts of it and would be lost
  // the other way round.
  ring->style = MarkLook(MarkKind::Focus, side);
  ring->style.ink = Color::White();
  ring->style.outset = 0;
  return box;
}

SceneObject* LocalizeButton(SceneObject* button, std::string key) {
  Transform* label = button ? button->GetTransform().Find("Label") : nullptr;
  if (label) Localize(label->Object().GetComponent<Text>(), std::move(key));
  return button;
}

// Returns the disc's image, not the star's, so recolouring the result leaves the star white.
Image* MakeMedal(World& world, SceneObject* parent, std::string name, Vec2 position, float diameter) {
  SceneObject* disc = MakeRect(world, parent, std::move(name), position, {diameter, diameter});
  Image* medal = AddImage(*disc, UiSprite(world, "circle_button"), Palette::Orange);
  medal->raycastTarget = false;
  SceneObject* star = MakeRect(world, disc, "Star", {0, diameter * 0.04f}, {diameter * 0.62f, diameter * 0.62f});
  AddImage(*star, UiSprite(world, "star"), Color::White())->raycastTarget = false;
  return medal;
}

// Reuses a button already on the object rather than adding a second one. Listeners add up: calling
// this twice runs both actions on a tap. Unlike the wrapping helpers above, it needs a non-null
// object.
Button* OnTap(SceneObject* object, std::function<void()> action) {
  auto* button = object->GetComponent<Button>();
  if (!button) button = object->AddComponent<Button>();
  button->onClick.AddListener(std::move(action));
  return button;
}

// Every call makes a new texture; nothing is cached here, so share the returned pointer to reuse
// one.
TexturePtr SolidTexture(const char* name, Rgba8 color) {
  auto t = std::make_shared<Texture>(4, 4, color);
  t->name = name;
  return t;
}

Text* Shadowed(Text* text) {
  text->shadow = true;
  text->shadowColor = Color{0, 0, 0, 0.25f};
  return text;
}

}  // namespace jig
