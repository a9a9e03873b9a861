// The player's own pictures for the jigsaw: the device's pictures folder, the JPEG and PNG files in it, and their thumbnails, made on a worker thread (decode,
// shrink) and kept in a cache folder keyed by path, size and time of change, so the second visit
// shows them at once. The main thread hands paths over and collects finished thumbnails each frame.
//   PhotoThumbnailer thumbs(cacheDir);  thumbs.Request(path);  for (auto& t : thumbs.TakeFinished()) ...
#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace jig {

inline constexpr int kPhotoThumbnailSide = 256;
inline constexpr size_t kPhotoLibraryMaxFiles = 600;

// Picture files (by extension, any case) directly in `folder`, sorted by name; at most
// kPhotoLibraryMaxFiles. A missing or unreadable folder gives none.
std::vector<std::filesystem::path> ListPhotos(const std::filesystem::path& folder);
// The cache file name of a picture's thumbnail: changes when the file does.
std::string ThumbnailCacheName(const std::filesystem::path& picture);

struct PhotoThumbnail {
  std::filesystem::path path;
  TexturePtr texture;  // null when the file is not a usable picture
  std::string error;
};

class PhotoThumbnailer {
 public:
  explicit PhotoThumbnailer(std::filesystem::path cacheDir);
  ~PhotoThumbnailer();
  PhotoThumbnailer(const PhotoThumbnailer&) = delete;
  PhotoThumbnailer& operator=(const PhotoThumbnailer&) = delete;

  void Request(const std::filesystem::path& picture);
  std::vector<PhotoThumbnail> TakeFinished();
  // Blocks until every request is finished (tests).
  void WaitIdle();

 private:
  void Work();
  PhotoThumbnail Make(const std::filesystem::path& picture) const;

  std::filesystem::path cacheDir;
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<std::filesystem::path> queue;
  std::vector<PhotoThumbnail> finished;
  bool busy = false, stopping = false;
  std::thread worker;
};

}  // namespace jig
