#include "picture_server.h"

#ifdef JIGSWAP_HAVE_HTTPLIB
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "engine/io/image_codec.h"

namespace jig::test {

using namespace std::chrono_literals;

Rgba8 PictureServer::PictureColor(int n) {
  return {static_cast<uint8_t>(20 + 30 * (n % 8)), static_cast<uint8_t>(220 - 25 * (n % 8)),
          static_cast<uint8_t>(60 + 90 * (n % 2)), 255};
}

PictureServer::PictureServer() {
  for (int n = 0; n < 16; ++n) {
    const Texture picture(kPictureWidth, kPictureHeight, PictureColor(n));
    auto jpeg = EncodeJpeg(picture, 90);
    jpegs.emplace_back(jpeg->begin(), jpeg->end());
  }
  server.Get("/list", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    int delay = 0;
    int status = 0;
    std::string body;
    {
      std::lock_guard lock(mutex);
      delay = listDelaySeconds;
      status = listStatus;
      body = list;
    }
    for (int i = 0; i < delay * 100 && !stopping; ++i) std::this_thread::sleep_for(10ms);
    if (status != 0) {
      res.status = status;
      res.set_content("the list is not available", "text/plain");
      return;
    }
    res.set_content(body, "text/plain");
  });
  server.Get(R"(/pic/(\d+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    const int n = std::stoi(req.matches[1]);
    std::lock_guard lock(mutex);
    const auto found = answers.find(n);
    const Answer answer = found == answers.end() ? Answer::Picture : found->second;
    if (n >= static_cast<int>(jpegs.size()) || answer == Answer::Missing) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    } else if (answer == Answer::ServerError) {
      res.status = 500;
      res.set_content("the server failed", "text/plain");
    } else if (answer == Answer::TextFile) {
      res.set_content("These are words, served where a picture should be.\n", "text/plain");
    } else if (answer == Answer::CameraPhoto) {
      res.set_content(cameraPhoto, "image/jpeg");
    } else {
      res.set_content(jpegs[n], "image/jpeg");
    }
  });
  server.Get("/garbage.jpg", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    res.set_content("this is not a picture at all, only words", "image/jpeg");
  });
  server.Get("/to-file.jpg", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    res.set_redirect("file:///etc/hostname");
  });
  server.Get("/empty.jpg", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    res.set_content("", "image/jpeg");
  });
  server.Get("/huge.jpg", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    // 21 MB, said up front: the client refuses it from its length at once, in any build (streamed,
    // a sanitizer build could not take 20 MB within the game's time limit).
    constexpr size_t kHugeBytes = 21u * 1024u * 1024u;
    res.set_content_provider(kHugeBytes, "image/jpeg", [this](size_t offset, size_t length, httplib::DataSink& sink) {
      if (stopping) return false;
      const std::string chunk(std::min<size_t>(length, 1024 * 1024), 'x');
      (void)offset;
      return sink.write(chunk.data(), chunk.size());
    });
  });
  server.Get("/slow.jpg", [this](const httplib::Request& req, httplib::Response& res) {
    Record(req);
    res.set_chunked_content_provider("image/jpeg", [this](size_t offset, httplib::DataSink& sink) {
      // A trickle that never ends on its own; it stops as soon as the client goes away.
      if (stopping || offset > 100000) {
        sink.done();
        return true;
      }
      const std::string chunk(10, 's');
      if (!sink.write(chunk.data(), chunk.size())) return false;
      std::this_thread::sleep_for(20ms);
      return true;
    });
  });
  // One request per connection: a kept-alive idle connection would hold stop() for seconds.
  server.set_keep_alive_max_count(1);
  port = server.bind_to_any_port("127.0.0.1");
  EXPECT_GT(port, 0);
  thread = std::thread([this] { server.listen_after_bind(); });
  // stop() before the accept loop runs would be lost and leave the loop waiting for ever.
  for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(server.is_running());
}

PictureServer::~PictureServer() {
  stopping = true;
  server.stop();
  if (thread.joinable()) thread.join();
}

std::string PictureServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::string PictureServer::ListOf(int count) const {
  std::string out;
  for (int n = 0; n < count; ++n) out += Url("/pic/" + std::to_string(n) + ".jpg") + ";";
  return out;
}

void PictureServer::SetList(std::string body) {
  std::lock_guard lock(mutex);
  list = std::move(body);
}

void PictureServer::SetAnswer(int n, Answer answer) {
  // Made before it is asked for: the game's time limit runs on frame time, which a test steps
  // faster than the clock, so a slow answer would look like a dead server.
  std::string photo;
  if (answer == Answer::CameraPhoto) {
    auto jpeg = EncodeJpeg(Texture(kCameraWidth, kCameraHeight, PictureColor(n)), 80);
    photo.assign(jpeg->begin(), jpeg->end());
  }
  std::lock_guard lock(mutex);
  answers[n] = answer;
  if (!photo.empty()) cameraPhoto = std::move(photo);
}

void PictureServer::SetListStatus(int status) {
  std::lock_guard lock(mutex);
  listStatus = status;
}

void PictureServer::SetListDelay(int seconds) {
  std::lock_guard lock(mutex);
  listDelaySeconds = seconds;
}

void PictureServer::Record(const httplib::Request& req) {
  std::lock_guard lock(mutex);
  requests.push_back(req.target);
}

std::vector<std::string> PictureServer::Requests() const {
  std::lock_guard lock(mutex);
  return requests;
}

int PictureServer::CountWithPrefix(const std::string& prefix) const {
  std::lock_guard lock(mutex);
  int count = 0;
  for (const std::string& r : requests) count += r.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

}  // namespace jig::test
#endif
