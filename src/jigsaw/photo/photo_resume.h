// Which own-photo save --resume continues, and what it says when it cannot: the newest save that can
// be read, its picture decoded and its table matching the cut (an unreadable newest save falls back
// to the next, logged); the refusals name the real reason (no save at all, a store that cannot be
// opened, a damaged store set aside, a photo too thin for its pieces).
//   auto resumed = LoadResumableSave(*store, 0);  if (!resumed) Refuse(resumed.Error());
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/result.h"
#include "engine/render/texture.h"
#include "jigsaw/photo/photo_save_store.h"

namespace jig {

inline constexpr const char* kNoPuzzleToContinue = "There is no puzzle in progress to continue.";

struct ResumableSave {
  PhotoSave save;
  Texture picture;  // the save's play copy, decoded
};

// `id` 0: the newest readable save; otherwise that save only.
Result<ResumableSave> LoadResumableSave(PhotoSaveStore& store, int64_t id);
// The refusal when the store itself could not be opened.
std::string ResumeStoreRefusal(const std::string& error);
// The refusal for a photo whose pieces would be slivers at this count.
std::string ThinPhotoRefusal(int pieces);

}  // namespace jig
