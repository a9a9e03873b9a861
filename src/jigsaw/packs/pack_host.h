// PackHost: what the picture downloader asks of the pack list it fills, implemented by a component
// on the same object (the classic controller). The downloader looks it up when it needs it, so packs/
// knows nothing of the panels. Not a Component itself: its implementer already is one.
#pragma once
#include <vector>

#include "engine/render/texture.h"
#include "jigsaw/packs/download_failure.h"

namespace jig {

class PackHost {
 public:
  virtual ~PackHost() = default;

  // Packs already on the list, and the picture number the next pack starts at.
  virtual int PacksShown() const = 0;
  virtual int FirstPictureOfNextPack() const = 0;
  // Picture n arrived (downloaded, cached or built in): it goes on its button.
  virtual void PictureArrived(int n, TexturePtr picture) = 0;
  // Every picture of the pack is on its button (an unavailable one as its tile), or the load failed
  // for `failure` (its pictures rolled back).
  virtual void PackArrived() = 0;
  virtual void PackFailed(DownloadFailure failure) = 0;
  // Picture n will not come for now: its button shows the "picture unavailable" tile.
  virtual void PictureUnavailable(int n) = 0;
  // Picture n, let go under the memory budget and asked for again, is back in the list.
  virtual void PictureBack(int n) = 0;
  // A problem that did not stop the load (a pack without some of its pictures, a tile's retry that
  // failed): the player is told what happened.
  virtual void DownloadProblem(DownloadFailure failure) = 0;
  // The grey button pictures the host keeps: a failed pack takes back the ones its pictures added.
  virtual std::vector<TexturePtr>& GreyPictures() = 0;
};

}  // namespace jig
