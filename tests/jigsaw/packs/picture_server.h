// PictureServer: a real HTTP server on 127.0.0.1 (cpp-httplib, in the test process) for the jigsaw's
// picture packs. It serves a picture list at /list (any query), small distinct JPEG pictures at
// /pic/N.jpg, and the broken answers the downloader must survive (404, 500, garbage, a text file,
// over-size, slow, empty), and a camera-sized 5000 × 4000 photo. It records every request target so tests can tell exactly what the game asked for.
#pragma once
#ifdef JIGSWAP_HAVE_HTTPLIB
#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace jig::test {

class PictureServer {
 public:
  // Pictures are kPictureWidth × kPictureHeight, picture n filled with PictureColor(n).
  static constexpr int kPictureWidth = 48;
  static constexpr int kPictureHeight = 72;
  static Rgba8 PictureColor(int n);

  PictureServer();
  ~PictureServer();
  PictureServer(const PictureServer&) = delete;
  PictureServer& operator=(const PictureServer&) = delete;

  std::string Url(const std::string& path) const;
  // "http://127.0.0.1:P/pic/0.jpg;…;" for pictures 0..count-1.
  std::string ListOf(int count) const;

  // What /pic/N.jpg answers.
  enum class Answer { Picture, Missing, ServerError, TextFile, CameraPhoto };
  static constexpr int kCameraWidth = 5000;
  static constexpr int kCameraHeight = 4000;

  void SetList(std::string body);
  // The list answers with this HTTP status and no list (0: the list).
  void SetListStatus(int status);
  void SetAnswer(int n, Answer answer);
  // Picture n answers 404 while failing.
  void SetFailing(int n, bool failing) { SetAnswer(n, failing ? Answer::Missing : Answer::Picture); }
  // /list answers only after this many seconds (0: at once).
  void SetListDelay(int seconds);

  std::vector<std::string> Requests() const;
  int CountWithPrefix(const std::string& prefix) const;
  int PictureRequests(int n) const { return CountWithPrefix("/pic/" + std::to_string(n) + ".jpg"); }

 private:
  void Record(const httplib::Request& req);

  httplib::Server server;
  std::thread thread;
  std::atomic<bool> stopping{false};
  int port = 0;
  mutable std::mutex mutex;
  std::string list;
  std::map<int, Answer> answers;
  int listDelaySeconds = 0;
  int listStatus = 0;
  std::string cameraPhoto;  // made when a picture is set to answer it
  std::vector<std::string> requests;
  std::vector<std::string> jpegs;
};

}  // namespace jig::test
#endif
