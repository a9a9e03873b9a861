/*
 * Lists a folder's pictures and makes thumbnails of them on one worker thread, backed by a folder
 * of cached JPEG files. Request queues a path, Work takes paths in order and runs Make without
 * holding the lock, and TakeFinished hands over the results, failed ones included. The mutex
 * guards the queue, the results and the two flags; wake starts the worker and idle releases
 * WaitIdle.
 */
#include "jigsaw/photo/photo_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/io/image_codec.h"
#include "engine/io/picture_fit.h"
#include "jigsaw/photo/photo_source.h"

namespace jig {
namespace fs = std::filesystem;

std::vector<fs::path> ListPhotos(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return out;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Kept apart from ec, which the loop condition tests: an entry that cannot be examined is
    // skipped instead of ending the listing.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".png") out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  // Cut only after sorting, so which files stay depends on their paths and not on the order the
  // directory returns them.
  if (out.size() > kPhotoLibraryMaxFiles) out.resize(kPhotoLibraryMaxFiles);
  return out;
}

// The name doubles as the freshness check: a picture whose size or time of change differs gets
// another name, so Make misses the old cache file and builds a new one.
std::string ThumbnailCacheName(const fs::path& picture) {
  std::error_code ec;
  const auto size = fs::file_size(picture, ec);
  const auto time = fs::last_write_time(picture, ec).time_since_epoch().count();
  // FNV-1a over the path, the size and the time of change.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  };
  const std::string p = fs::absolute(picture, ec).string();
  mix(p.data(), p.size());
  mix(&size, sizeof size);
  mix(&time, sizeof time);
  static const char* hex = "0123456789abcdef";
  std::string name(16, '0');
  // Highest four bits first: i = 0 shifts by 60, i = 15 by 0, which gives 16 digits with leading
  // zeros kept.
  for (int i = 0; i < 16; ++i) name[static_cast<size_t>(i)] = hex[(h >> (60 - 4 * i)) & 15];
  return name + ".jpg";
}

PhotoThumbnailer::PhotoThumbnailer(fs::path dir) : cacheDir(std::move(dir)), worker([this] { Work(); }) {}

PhotoThumbnailer::~PhotoThumbnailer() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
    // Waiting pictures are dropped, so join waits at most for the one being made.
    queue.clear();
  }
  wake.notify_all();
  worker.join();
}

void PhotoThumbnailer::Request(const fs::path& picture) {
  {
    std::lock_guard lock(mutex);
    queue.push_back(picture);
  }
  wake.notify_all();
}

std::vector<PhotoThumbnail> PhotoThumbnailer::TakeFinished() {
  std::lock_guard lock(mutex);
  std::vector<PhotoThumbnail> out;
  out.swap(finished);
  return out;
}

void PhotoThumbnailer::WaitIdle() {
  std::unique_lock lock(mutex);
  // busy covers the picture that has left the queue but is not yet in finished.
  idle.wait(lock, [this] { return queue.empty() && !busy; });
}

// Tries the cache first; a cache file that does not decode falls through and is made again from
// the picture. Only a picture that cannot be loaded sets error: when encoding fails, the texture
// is still returned.
PhotoThumbnail PhotoThumbnailer::Make(const fs::path& picture) const {
  PhotoThumbnail t{picture, nullptr, {}};
  std::error_code ec;
  const fs::path cached = cacheDir / ThumbnailCacheName(picture);
  if (fs::exists(cached, ec)) {
    std::ifstream in(cached, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Fitted as well: a cache file replaced by a large picture still makes a thumbnail-sized texture.
    if (auto decoded = DecodeToFit(bytes, kPhotoThumbnailSide)) {
      t.texture = std::make_shared<Texture>(std::move(*decoded));
      return t;
    }
  }
  auto photo = LoadPhotoFile(picture, kPhotoThumbnailSide);
  if (!photo) {
    t.error = photo.Error();
    return t;
  }
  Texture small = std::move(*photo);
  if (auto jpeg = EncodeJpeg(small, 80)) {
    fs::create_directories(cacheDir, ec);
    // Written aside and renamed, so a half-written cache file is never read as a thumbnail.
    const fs::path part = cached.string() + ".part";
    {
      // The inner block closes the stream, and so flushes it, before the rename.
      std::ofstream out(part, std::ios::binary);
      out.write(reinterpret_cast<const char*>(jpeg->data()), static_cast<std::streamsize>(jpeg->size()));
    }
    fs::rename(part, cached, ec);
  }
  t.texture = std::make_shared<Texture>(std::move(small));
  return t;
}

void PhotoThumbnailer::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || !queue.empty(); });
    if (stopping) break;
    const fs::path next = queue.front();
    queue.pop_front();
    busy = true;
    lock.unlock();
    PhotoThumbnail made = Make(next);
    lock.lock();
    // Cleared under the same lock that stores the result, so TakeFinished called after WaitIdle
    // finds it.
    busy = false;
    if (!stopping) finished.push_back(std::move(made));
    idle.notify_all();
  }
  busy = false;
  idle.notify_all();
}

}  // namespace jig
