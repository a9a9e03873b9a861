/*
 * Turns textures into SDL colour cursors and shows them as the system pointer. ShowImage looks for
 * a cursor made earlier and builds one only on a miss, so swapping between the same images costs
 * no new cursors. The cache owns the cursors, and SDL video must still be up when they are freed.
 */
#include "platform/sdl/sdl_cursor_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace jig {
namespace {

constexpr size_t kMaxCachedCursors = 8;  // the game swaps between two images; a few spare

class SdlCursorBackend final : public CursorBackend {
 public:
  SdlCursorBackend() = default;
  SdlCursorBackend(const SdlCursorBackend&) = delete;
  SdlCursorBackend& operator=(const SdlCursorBackend&) = delete;
  ~SdlCursorBackend() override {
    if (cache.empty() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // SDL freed them when video closed
    // Puts the default pointer back first, so that SDL is not left showing a cursor that is about
    // to be freed.
    if (ShowsOneOfOurs()) SDL_SetCursor(SDL_GetDefaultCursor());
    for (Cached& c : cache) SDL_FreeCursor(c.cursor);
  }

  bool SystemCursorsAvailable() const override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    // Neither of these has a pointer on a screen to draw.
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  }

  // Returns false when no cursor could be made, and then leaves the current pointer and its
  // visibility unchanged.
  bool ShowImage(const TexturePtr& image, Vec2 hotSpot) override {
    SDL_Cursor* cursor = CursorFor(image, hotSpot);
    if (!cursor) return false;
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
    return true;
  }
  void ShowDefault() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetCursor(SDL_GetDefaultCursor());
  }
  void HideSystemPointer() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(SDL_DISABLE);
  }

 private:
  // An entry matches only if texture, version and hot spot are all equal. A texture whose
  // Version() has changed gets a new cursor, while the old entry stays until it is evicted.
  struct Cached {
    TexturePtr texture;
    uint64_t version = 0;
    Vec2 hotSpot{};
    SDL_Cursor* cursor = nullptr;
  };

  bool ShowsOneOfOurs() const {
    SDL_Cursor* current = SDL_GetCursor();
    return std::any_of(cache.begin(), cache.end(), [current](const Cached& c) { return c.cursor == current; });
  }

  SDL_Cursor* CursorFor(const TexturePtr& texture, Vec2 spot) {
    for (const Cached& c : cache) {
      if (c.texture == texture && c.version == texture->Version() && c.hotSpot == spot) return c.cursor;
    }
    const int w = texture->Width(), h = texture->Height();
    // SDL will read w * h pixels from the buffer, so a shorter one is turned down: 64 x 64 needs
    // 4096.
    if (w <= 0 || h <= 0 || texture->Pixels().size() < static_cast<size_t>(w) * h) return nullptr;
    // SDL reads the pixels while making the cursor; it keeps its own copy afterwards.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba8*>(texture->Pixels().data()), w, h, 32,
                                                              w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // The hot spot has to lie inside the image: at width 64, 70.2 rounds to 70 and is clamped to
    // 63.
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
      // Entries stay in the order they were made, and a hit does not move them. If the first is on
      // screen the second goes instead; a full cache holds 8, so there is one.
      if (SDL_GetCursor() == victim->cursor) ++victim;
      SDL_FreeCursor(victim->cursor);
      cache.erase(victim);
    }
    cache.push_back({texture, texture->Version(), spot, cursor});
    return cursor;
  }

  std::vector<Cached> cache;
};

}  // namespace

std::unique_ptr<CursorBackend> MakeSdlCursorBackend() { return std::make_unique<SdlCursorBackend>(); }

}  // namespace jig
