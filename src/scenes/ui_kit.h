// The game's look, shared by every scene builder: the palette, the sprites of panels, buttons and
// icons (assets/Sprites, loaded once per world and cached), and small factories for the interface
// pieces every screen is made of. Layout values stay in the builders; only the look lives here.
//   SceneObject* play = MakeButton(world, header, "PlayButton", {0, -300}, {640, 180}, Palette::Green);
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

namespace jig {

class World;
class SceneObject;
class Button;
class Image;
class UiConfetti;

namespace Palette {
inline constexpr Color Sky = Color::Rgb(120, 196, 255);
inline constexpr Color SkyDeep = Color::Rgb(72, 146, 232);
inline constexpr Color Cream = Color::Rgb(255, 248, 236);
inline constexpr Color Ink = Color::Rgb(54, 58, 92);
inline constexpr Color InkSoft = Color::Rgb(110, 116, 150);
inline constexpr Color Green = Color::Rgb(88, 200, 120);
inline constexpr Color Orange = Color::Rgb(255, 162, 64);
inline constexpr Color Pink = Color::Rgb(255, 110, 150);
inline constexpr Color Purple = Color::Rgb(150, 110, 235);
inline constexpr Color Gold = Color::Rgb(255, 200, 60);
inline constexpr Color Locked = Color::Rgb(170, 176, 196);
inline constexpr Color Shade = Color{0.08f, 0.09f, 0.16f, 0.55f};
}  // namespace Palette

// Anchors at the middle of the parent's top and bottom edges.
inline constexpr Vec2 kTop{0.5f, 1};
inline constexpr Vec2 kBottom{0.5f, 0};

// A sprite of assets/Sprites (e.g. "panel_rounded"), with the nine-slice borders of the UI sprites.
SpritePtr UiSprite(World& world, std::string_view name);
// A copy of a UI sprite with its colours multiplied by `tint` (same nine-slice borders), for looks
// that differ by sprite rather than by an Image's colour (locked and open buttons). Cached per world.
SpritePtr TintedUiSprite(World& world, std::string_view name, Color tint);
// Any picture of the asset folders by path without extension ("Frames/3", "PuzzleImages/Food/0").
SpritePtr PictureSprite(World& world, std::string_view path, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

// An interface object centred on its anchor (default: the parent's centre).
SceneObject* MakeRect(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size,
                      Vec2 anchor = {0.5f, 0.5f});
// A rectangle stretched over its whole parent, with insets.
SceneObject* MakeFill(World& world, SceneObject* parent, std::string name, Vec2 insetMin = {}, Vec2 insetMax = {});
// A rounded, nine-sliced panel in a colour.
SceneObject* MakePanel(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Color color,
                       Vec2 anchor = {0.5f, 0.5f});
// `object`'s Button (added when it has none) with `action` among its listeners; returns the button.
Button* OnTap(SceneObject* object, std::function<void()> action);
// A 4 x 4 texture of one colour, stretched wherever a flat colour is drawn.
TexturePtr SolidTexture(const char* name, Rgba8 color);
// `text` with the soft drop shadow of labels laid straight on a picture; returns it.
Text* Shadowed(Text* text);
Image* AddImage(SceneObject& object, SpritePtr sprite, Color color = Color::White());
// A label filling `object`'s rectangle (or a child rectangle when `name` is given).
Text* AddLabel(World& world, SceneObject* object, std::string text, int fontSize, Color color = Palette::Ink,
               TextAnchor alignment = TextAnchor::MiddleCenter);
Text* MakeLabel(World& world, SceneObject* parent, std::string name, std::string text, Vec2 position, Vec2 size,
                int fontSize, Color color = Palette::Ink, TextAnchor alignment = TextAnchor::MiddleCenter,
                Vec2 anchor = {0.5f, 0.5f});
// A title in the game's look: white letters with a rim of `rim` and a soft shadow of it.
void WhiteTitle(Text* text, Color rim);
// A rounded button with a soft lip; optional label and icon (an assets/Sprites name) as children.
SceneObject* MakeButton(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size, Color color,
                        std::string label = {}, int fontSize = 64, std::string icon = {}, Vec2 anchor = {0.5f, 0.5f});
// The button's "Label" child reads the language table's text `key` (in the player's language,
// following a change of language); returns the button.
SceneObject* LocalizeButton(SceneObject* button, std::string key);
// The options' language button: a small "LANGUAGE" caption over the choice ("DEVICE LANGUAGE" or
// a language's own name); each tap moves the choice on (LanguageChoice).
SceneObject* MakeLanguageButton(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size,
                                Color color, Vec2 anchor = {0.5f, 0.5f});
// Marks a button as the one Esc presses on its screen or pop-up (close, back, resume); returns it.
SceneObject* CancelsOnEscape(SceneObject* button);
// The coins a win pays, as the win cards show them: the coin and "+N" in large orange figures, in a
// 400 x 150 "Reward" rectangle holding "CoinIcon" and "RewardText"; returns the text.
Text* MakeCoinReward(World& world, SceneObject* parent, Vec2 position, Vec2 anchor = {0.5f, 0.5f});
// A button that is switched off at times (UNDO, REDO, PLAY once used) takes the dimmed look of the
// colour tint while off, so it does not look pressable; returns it.
SceneObject* DimsWhileOff(SceneObject* button);
// An empty white box (drawn as the marks are, so high contrast thickens it) for a tick laid over it:
// a state shown by a shape, not a colour.
SceneObject* MakeTickBox(World& world, SceneObject* parent, std::string name, Vec2 position, float side);
// A round icon button (settings, hints, close).
SceneObject* MakeIconButton(World& world, SceneObject* parent, std::string name, Vec2 position, float diameter,
                            Color color, std::string icon, Vec2 anchor = {0.5f, 0.5f});
// A medal of the swap puzzle's rating: a gold disc with a white star; ShowMedal fades it.
Image* MakeMedal(World& world, SceneObject* parent, std::string name, Vec2 position, float diameter);
// The win confetti of both games, thrown from `position` (UiConfetti; burst by its owner, or set
// burstOnEnable to burst whenever its panel is shown).
UiConfetti* MakeConfetti(World& world, SceneObject* parent, Vec2 position);
// The root of a screen's interface: a Canvas scaled from 1080 x 1920.
SceneObject* MakeCanvas(World& world, std::string name = "Canvas", int sortingOrder = 0);

}  // namespace jig
