/*
 * Runs WebRequest and WebRequestPool against a small HTTP server on the loopback address; the
 * suite is compiled only when httplib is available. The fixture's server answers on its own
 * thread, while transfers on the client side move forward when the test polls the pool. Each test
 * starts a request with WebRequest::Get, polls until it is done and then reads error, status and
 * body. The last two tests go through a World instead, where a routine awaits the request and
 * stepping the world does the polling.
 */
#include <gtest/gtest.h>

#ifdef JIGSWAP_HAVE_HTTPLIB
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/web_request.h"
#include "engine/io/web_request_pool.h"
#include "engine/run/engine_context.h"
#include "support/core_test_support.h"
#include "support/temp_dir.h"
#include "support/unused_port.h"

namespace jig {
namespace {

using namespace std::chrono_literals;

// Polls like the frame loop does, with a small sleep standing in for the rest of a frame.
bool PollUntilDone(WebRequestPool& pool, const WebRequest& request, int maxPolls = 2000) {
  // The limit turns a hanging transfer into a failed test: 2000 polls with 5 ms sleeps are about
  // ten seconds. The second IsDone check saves a sleep after the final poll, and a request that is
  // already done is not polled at all.
  for (int i = 0; i < maxPolls && !request.IsDone(); ++i) {
    pool.Poll();
    if (!request.IsDone()) std::this_thread::sleep_for(5ms);
  }
  return request.IsDone();
}

// Holds a server with one route for each behaviour under test, plus the pool that the requests run
// on. Shutdown has a fixed order, kept in TearDown.
class IoWebRequest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello pictures", "text/plain");
    });
    server.Get("/list", [](const httplib::Request& req, httplib::Response& res) {
      // Echoes the query value, so the body proves that the part after the question mark arrived.
      res.set_content("a.jpg;b.jpg;t=" + req.get_param_value("t"), "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such picture", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'b'), "application/octet-stream");
    });
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again and again with the number of bytes sent so far. At 500 bytes
      // a call, ten calls reach 5000 and the next one ends the body. Sent this way, the response
      // has no Content-Length.
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 5000) {
          sink.done();
          return true;
        }
        const std::string chunk(500, 'c');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Sends 100 bytes and then sleeps 20 ms, so the full 200000 bytes would take 2000 rounds, or
    // at least 40 seconds. That leaves ample time to abort, drop or time out a transfer that is
    // under way.
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
        // Sends a little, then keeps the client waiting; stops as soon as the client goes away.
        if (offset >= 200000 || stopping) {
          sink.done();
          return true;
        }
        const std::string chunk(100, 's');
        // A failed write means the client is gone; returning false ends the response.
        if (!sink.write(chunk.data(), chunk.size())) return false;
        std::this_thread::sleep_for(20ms);
        return true;
      });
    });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    // Each answer redirects to a number one lower, so /hops/N takes N redirects before "arrived".
    server.Get(R"(/hops/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect("/hops/" + std::to_string(left - 1));
      }
    });
    // The path is read when a request comes in, not when the route is set up, so secretFile may be
    // assigned later in SetUp.
    server.Get("/to-file", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file://" + secretFile.string());
    });
    // One request per connection: a kept-alive idle connection would hold stop() for seconds.
    server.set_keep_alive_max_count(1);
    // The system picks a free port, so test runs at the same time do not collide. Binding happens
    // before the thread starts, which makes the port known here.
    port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the loop waiting for ever.
    for (int i = 0; i < 1000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);
    // A failed assertion in SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(server.is_running());
    secretFile = dir.Path() / "local.txt";
    std::ofstream(secretFile) << "one.jpg;two.jpg;";
  }

  void TearDown() override {
    // Set first, so that a /slow response still being sent ends at its next round instead of
    // holding up the server.
    stopping = true;
    poolOwner.reset();  // closes curl's connections before the server waits for them
    server.stop();
    // The thread may never have started if SetUp failed at the port. If it did start, it must be
    // joined, because destroying a joinable std::thread ends the program.
    if (thread.joinable()) thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  test::TempDir dir;
  std::filesystem::path secretFile;
  httplib::Server server;
  std::thread thread;
  // Written by the test's thread and read by the server's handlers, hence atomic.
  std::atomic<bool> stopping{false};
  int port = 0;
  // Held by pointer so that TearDown can destroy the pool before the server stops.
  std::unique_ptr<WebRequestPool> poolOwner = std::make_unique<WebRequestPool>();
  // Must be declared after poolOwner, which it dereferences when it is initialised. Once TearDown
  // has reset the owner this reference is dangling; the requests in a test body are local to it
  // and already gone by then.
  WebRequestPool& pool = *poolOwner;
};

TEST_F(IoWebRequest, SuccessfulGetGivesBodyAndStatus) {
  const auto request = WebRequest::Get(pool, Url("/ok"));
  // Get only starts the request. It is still open here and counted as active, since nothing has
  // polled the pool yet.
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(pool.ActiveCount(), 1);
  ASSERT_TRUE(PollUntilDone(pool, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Text(), "hello pictures");
  // "hello pictures" has 14 characters: 5, a space and 8.
  EXPECT_EQ(request->BytesReceived(), 14u);
  EXPECT_EQ(request->Bytes().size(), 14u);
  EXPECT_EQ(request->Bytes()[0], 'h');
  EXPECT_EQ(request->Url(), Url("/ok"));
  EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(IoWebRequest, QueryPartReachesTheServer) {
  const auto request = WebRequest::Get(pool, Url("/list?t=417"));
  ASSERT_TRUE(PollUntilDone(pool, *request));
  EXPECT_EQ(request->Text(), "a.jpg;b.jpg;t=417");
}

TEST_F(IoWebRequest, SeveralRequestsRunTogetherOnOnePool) {
  const auto a = WebRequest::Get(pool, Url("/ok"));
  const auto b = WebRequest::Get(pool, Url("/missing"));
  const auto c = WebRequest::Get(pool, Url("/big"));
  EXPECT_EQ(pool.ActiveCount(), 3);
  // One Poll call serves all three transfers, so the loop runs until the slowest is done, or for
  // at least four seconds if one hangs.
  for (int i = 0; i < 2000 && !(a->IsDone() && b->IsDone() && c->IsDone()); ++i) {
    pool.Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(a->Text(), "hello pictures");
  EXPECT_EQ(b->Status(), 404);
  EXPECT_EQ(c->BytesReceived(), 5000u);
}

TEST_F(IoWebRequest, HttpErrorStatusIsAnErrorWithItsBodyKept) {
  const auto request = WebRequest::Get(pool, Url("/missing"));
  ASSERT_TRUE(PollUntilDone(pool, *request));
  // The error text is made from the status, while the body the server sent with it stays readable.
  EXPECT_EQ(request->Error(), "HTTP 404 Not Found");
  EXPECT_EQ(request->Status(), 404);
  EXPECT_EQ(request->Text(), "no such picture");
}

TEST_F(IoWebRequest, RefusedConnectionIsAnError) {
  // With no server on that port there is no HTTP answer, so the status stays 0 and the failure
  // shows only in the error text.
  const auto request = WebRequest::Get(pool, "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/ok");
  ASSERT_TRUE(PollUntilDone(pool, *request));
  EXPECT_FALSE(request->Error().empty());
  EXPECT_EQ(request->Status(), 0);
  EXPECT_EQ(request->BytesReceived(), 0u);
}

TEST_F(IoWebRequest, AbortMidwayKeepsWhatArrived) {
  const auto request = WebRequest::Get(pool, Url("/slow"));
  // Waits for the first body bytes, because the test is about aborting in the middle of a transfer
  // and not before it.
  for (int i = 0; i < 2000 && request->BytesReceived() == 0; ++i) {
    pool.Poll();
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_GT(request->BytesReceived(), 0u);
  ASSERT_FALSE(request->IsDone());
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "aborted");
  // The status line came before the body, so it is known and survives the abort.
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(pool.ActiveCount(), 0);
  // Remembers the size at the abort. The route sends nothing but the letter s, so the expected
  // text can be built from the count alone.
  const size_t kept = request->BytesReceived();
  EXPECT_EQ(request->Text(), std::string(kept, 's'));
  for (int i = 0; i < 20; ++i) pool.Poll();
  EXPECT_EQ(request->BytesReceived(), kept);  // nothing more arrives once aborted
  EXPECT_EQ(request->Error(), "aborted");
  // Aborting a request that is already over changes nothing.
  request->Abort();
  EXPECT_EQ(request->Error(), "aborted");
}

TEST_F(IoWebRequest, DroppingARequestStopsItsTransfer) {
  auto request = WebRequest::Get(pool, Url("/slow"));
  // One poll lets the transfer begin, so the request is dropped while in use.
  pool.Poll();
  EXPECT_EQ(pool.ActiveCount(), 1);
  request.reset();
  EXPECT_EQ(pool.ActiveCount(), 0);
  // Polling afterwards must cope with the request being gone.
  pool.Poll();
}

TEST_F(IoWebRequest, BodyOverTheCapFailsCleanly) {
  WebRequestOptions options;
  options.maxBytes = 1000;
  // With a Content-Length the size is announced in advance; without one the excess can only be
  // noticed while bytes arrive. Both have to end in the same message and keep no more than 1000
  // bytes.
  for (const char* path : {"/big", "/big-chunked"}) {  // with and without a Content-Length
    const auto request = WebRequest::Get(pool, Url(path), options);
    ASSERT_TRUE(PollUntilDone(pool, *request)) << path;
    EXPECT_EQ(request->Error(), "response larger than 1000 bytes") << path;
    EXPECT_LE(request->BytesReceived(), 1000u) << path;
  }
  EXPECT_EQ(WebRequestOptions{}.maxBytes, 20u * 1024u * 1024u);
  // Shows that the 5000-byte body itself is fine and that only the small cap made it fail.
  options.maxBytes = 20u * 1024u * 1024u;
  const auto fits = WebRequest::Get(pool, Url("/big"), options);
  ASSERT_TRUE(PollUntilDone(pool, *fits));
  EXPECT_EQ(fits->Error(), "");
}

TEST_F(IoWebRequest, TotalTimeCapEndsASlowTransfer) {
  WebRequestOptions options;
  // 300 ms leaves room for about fifteen rounds of the /slow route, so some bytes arrive before
  // the time is up.
  options.totalTimeout = 300ms;
  const auto request = WebRequest::Get(pool, Url("/slow"), options);
  ASSERT_TRUE(PollUntilDone(pool, *request));
  // rfind with position 0 tests for a prefix, which leaves the rest of the message free.
  EXPECT_EQ(request->Error().rfind("timed out", 0), 0u) << request->Error();
  EXPECT_GT(request->BytesReceived(), 0u);
}

TEST_F(IoWebRequest, FollowsAtMostFiveRedirects) {
  // From /hops/5 the path runs over 4, 3, 2, 1 and 0: five redirects, just within the limit.
  // /hops/6 needs one more and must fail without the final text.
  const auto five = WebRequest::Get(pool, Url("/hops/5"));
  ASSERT_TRUE(PollUntilDone(pool, *five));
  EXPECT_EQ(five->Error(), "");
  EXPECT_EQ(five->Text(), "arrived");

  const auto six = WebRequest::Get(pool, Url("/hops/6"));
  ASSERT_TRUE(PollUntilDone(pool, *six));
  EXPECT_NE(six->Error(), "");
  EXPECT_NE(six->Text(), "arrived");

  const auto loop = WebRequest::Get(pool, Url("/loop"));
  ASSERT_TRUE(PollUntilDone(pool, *loop));
  EXPECT_NE(loop->Error().find("redirect"), std::string::npos) << loop->Error();
}

TEST_F(IoWebRequest, OnlyHttpAndHttpsUnlessFileIsAllowed) {
  const std::string fileUrl = "file://" + secretFile.string();
  // The upper-case spelling is there because schemes are not case-sensitive; comparing only with
  // lower-case "file" would miss it.
  for (const std::string& url : {fileUrl, std::string("ftp://127.0.0.1/x"), std::string("gopher://127.0.0.1/"),
                                 std::string("FILE://") + secretFile.string()}) {
    const auto request = WebRequest::Get(pool, url);
    // A refused address is finished as soon as Get returns, without a poll.
    EXPECT_TRUE(request->IsDone()) << url;
    EXPECT_NE(request->Error().find("not allowed"), std::string::npos) << url << ": " << request->Error();
    EXPECT_EQ(request->BytesReceived(), 0u) << url;
  }
  const auto noScheme = WebRequest::Get(pool, "127.0.0.1/ok");
  EXPECT_TRUE(noScheme->IsDone());
  EXPECT_NE(noScheme->Error(), "");
  // None of the refused requests was left active in the pool.
  EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(IoWebRequest, ReadsALocalListWhenFileIsAllowed) {
  WebRequestOptions options;
  options.allowFile = true;
  const auto request = WebRequest::Get(pool, "file://" + secretFile.string(), options);
  ASSERT_TRUE(PollUntilDone(pool, *request));
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->Text(), "one.jpg;two.jpg;");

  // Allowing files does not hide a missing one: it ends as an error like a failed download.
  const auto missing = WebRequest::Get(pool, "file://" + (dir.Path() / "nope.txt").string(), options);
  ASSERT_TRUE(PollUntilDone(pool, *missing));
  EXPECT_NE(missing->Error(), "");
}

TEST_F(IoWebRequest, RedirectsNeverLeadToFiles) {
  WebRequestOptions options;
  options.allowFile = true;
  // allowFile covers the address given to Get, not one that a server sends back. The file exists
  // and could be read directly with these options, so the failure comes from the redirect.
  const auto request = WebRequest::Get(pool, Url("/to-file"), options);
  ASSERT_TRUE(PollUntilDone(pool, *request));
  EXPECT_NE(request->Error(), "");
  // Looks for the file's content, since an error alone would not prove that nothing was read.
  EXPECT_EQ(request->Text().find("one.jpg"), std::string::npos);
}

// What a routine saw when its request was done.
struct Fetched {
  // Filled in by the routine through a pointer, so it has to outlive the routine.
  bool done = false;
  std::string text;
  std::string error;
};

// The address is taken by value because the routine goes on after the call that started it has
// returned, when a reference to a temporary would be dangling. The context and the result are
// pointers and must live until the routine ends.
Routine FetchThroughTheWorld(const EngineContext* context, std::string url, Fetched* out) {
  // The local variable keeps the request alive across the wait; dropping it would stop the
  // transfer.
  const auto request = context->Request(std::move(url));
  co_await request;
  out->done = true;
  out->text = request->Text();
  out->error = request->Error();
}

TEST_F(IoWebRequest, ARoutineAwaitsARequestThroughTheRunningWorld) {
  World world(WorldOptions{.seed = 1});
  EngineContext& context = EngineContext::Of(world);
  // Gives the world's context the fixture's pool. The world is local to the test, so it is
  // destroyed before TearDown destroys the pool.
  context.web = &pool;
  Fetched fetched;
  test::Host* host = world.CreateObject("Fetcher")->AddComponent<test::Host>();
  host->StartRoutine(FetchThroughTheWorld(&context, Url("/list?t=9"), &fetched));
  // Nothing but the world's frames moves the request on, as in the game.
  for (int frame = 0; frame < 2000 && !fetched.done; ++frame) {
    world.Step(1.0f / 60.0f);
    if (!fetched.done) std::this_thread::sleep_for(2ms);
  }
  // Stops here if the frames ran out, so a routine that never resumed is reported as such and not
  // as a wrong text.
  ASSERT_TRUE(fetched.done) << "the routine is still waiting";
  EXPECT_EQ(fetched.error, "");
  EXPECT_EQ(fetched.text, "a.jpg;b.jpg;t=9");
}

// Uses no fixture, as no server is involved, and leaves the context without a pool of its own
// making. The awaited request must then be over with an error, so that a single step is enough for
// the routine to finish.
TEST(WebRequestWithoutPool, ARoutineIsToldAtOnceInsteadOfWaitingForEver) {
  World world(WorldOptions{.seed = 1});
  Fetched fetched;
  test::Host* host = world.CreateObject("Fetcher")->AddComponent<test::Host>();
  host->StartRoutine(FetchThroughTheWorld(&EngineContext::Of(world), "http://127.0.0.1:9/ok", &fetched));
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(fetched.done);
  EXPECT_NE(fetched.error, "");
}

}  // namespace
}  // namespace jig
#endif  // JIGSWAP_HAVE_HTTPLIB
