#include "engine/input/cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace jig {

namespace {
constexpr size_t kMaxCachedCursors = 8;  // the game swaps between two images; a few spare
}

const char* EnumName(CursorMode mode) { return mode == CursorMode::ForceSoftware ? "ForceSoftware" : "Auto"; }

Cursor::~Cursor() {
  if (cache.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // SDL freed them when video closed
  if (hardware) SDL_SetCursor(SDL_GetDefaultCursor());
  for (Cached& c : cache) SDL_FreeCursor(c.cursor);
}

bool Cursor::SystemCursorsAvailable() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  // Neither of these has a pointer on a screen to draw.
  return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

SDL_Cursor* Cursor::HardwareCursorFor(const TexturePtr& texture, Vec2 spot) {
  for (const Cached& c : cache) {
    if (c.texture == texture && c.version == texture->Version() && c.hotSpot == spot) return c.cursor;
  }
  const int w = texture->Width(), h = texture->Height();
  if (w <= 0 || h <= 0 || texture->Pixels().size() < static_cast<size_t>(w) * h) return nullptr;
  // SDL reads the pixels while making the cursor; it keeps its own copy afterwards.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(texture->Pixels().data()), w, h, 32,
                                                            w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  const int hx = std::clamp(static_cast<int>(std::lround(spot.x)), 0, w - 1);
  const int hy = std::clamp(static_cast<int>(std::lround(spot.y)), 0, h - 1);
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hx, hy);
  SDL_FreeSurface(surface);
  if (!cursor) {
    Log::Warning(std::string("Pointer image falls back to drawing it ourselves: ") + SDL_GetError());
    return nullptr;
  }
  if (cache.size() >= kMaxCachedCursors) {
    // The oldest goes, unless it is the one on screen.
    auto victim = cache.begin();
    if (hardware && SDL_GetCursor() == victim->cursor) ++victim;
    SDL_FreeCursor(victim->cursor);
    cache.erase(victim);
  }
  cache.push_back({texture, texture->Version(), spot, cursor});
  return cursor;
}

void Cursor::SetCursor(TexturePtr newImage, Vec2 newHotSpot, CursorMode newMode) {
  image = std::move(newImage);
  hotSpot = newHotSpot;
  mode = newMode;
  ++changes;
  const bool system = SystemCursorsAvailable();
  if (!image) {
    if (system && hardware) SDL_SetCursor(SDL_GetDefaultCursor());
    hardware = false;
    return;
  }
  SDL_Cursor* cursor = system && mode == CursorMode::Auto ? HardwareCursorFor(image, hotSpot) : nullptr;
  if (cursor) {
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
    hardware = true;
  } else {
    if (system) SDL_ShowCursor(SDL_DISABLE);  // ours is drawn instead of the system arrow
    hardware = false;
  }
}

void Cursor::AppendSoftwareQuad(DrawList& list, Vec2 pointer) const {
  if (!DrawsSoftware() || image->Width() <= 0 || image->Height() <= 0) return;
  const float x = pointer.x - hotSpot.x, y = pointer.y - hotSpot.y;
  const float w = static_cast<float>(image->Width()), h = static_cast<float>(image->Height());
  QuadCmd q;
  // Screen space is y down: the quad's lower edge is at y + h.
  q.corners = {Vec3{x, y + h, 0}, Vec3{x + w, y + h, 0}, Vec3{x + w, y, 0}, Vec3{x, y, 0}};
  q.uvs = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
  q.texture = image.get();
  q.color = Color::White();
  q.sortingOrder = 1 << 30;
  list.commands.emplace_back(q);
}

}  // namespace jig
