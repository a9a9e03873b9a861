/*
 * Checks how addresses and transfer results become the error, body and status a request shows its
 * caller. Requests are started through a pool that owns the transport; the scripted transport
 * hands the request a transfer, remembers a raw pointer to it, and on Poll() plays its step back,
 * first the data, then the end. The tests move the transport into the pool but keep a reference to
 * it, so they can set the next step before a request starts and read the counters while the pool
 * lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/url_scheme.h"
#include "engine/io/web_request.h"
#include "engine/io/web_request_pool.h"
#include "engine/io/web_transport.h"

namespace jig {
namespace {

TEST(IoUrlScheme, ReadsTheSchemeOrSaysWhyNot) {
  struct Case {
    const char* url;
    const char* scheme;  // empty: no scheme, with a reason
  };
  const Case cases[] = {
      {"https://example.org/a.jpg", "https"},
      {"HTTP://example.org/", "http"},
      {"file:///tmp/list.txt", "file"},
      {"svn+ssh://host/x", "svn+ssh"},
      {"a1.b-c:rest", "a1.b-c"},
      {"", ""},
      {"no-colon-here", ""},
      {"://example.org", ""},
      {"1http://example.org", ""},
      {"ht tp://example.org", ""},
      {"https://example.org/a b.jpg", ""},
      {"https://example.org/\x7f", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(ParseUrlScheme(c.url, problem), c.scheme) << c.url;
    EXPECT_EQ(problem.empty(), std::string(c.scheme).size() > 0) << c.url << ": " << problem;
  }
}

// A transport whose transfers are played from a script in Poll(), as a browser's fetch hands over
// what it received between frames.
class ScriptedTransport final : public WebTransport {
 public:
  struct Step {
    std::string data;          // delivered first
    WebTransferEnd end;        // then the end
    int status = 200;
  };
  struct Transfer final : WebTransfer {
    Transfer(ScriptedTransport& owner, WebTransferSink& sink, Step step) : owner(owner), sink(&sink), step(std::move(step)) {}
    // Destruction is how a transfer is stopped, so this count shows when a request released it. It
    // writes to the owner, which must therefore outlive its transfers.
    ~Transfer() override { ++owner.stopped; }
    int Status() const override { return delivered ? step.status : 0; }
    ScriptedTransport& owner;
    WebTransferSink* sink;
    Step step;
    bool delivered = false;
  };

  std::string SchemeOf(const std::string& url, std::string& problem) const override {
    return ParseUrlScheme(url, problem);
  }
  std::unique_ptr<WebTransfer> Start(const std::string&, const WebRequestOptions&, WebTransferSink& sink,
                                     std::string&) override {
    auto transfer = std::make_unique<Transfer>(*this, sink, next);
    // The caller owns the transfer and this list only points at it. A test that stops a transfer
    // before it was polled has to clear the list before polling again.
    running.push_back(transfer.get());
    return transfer;
  }
  void Poll() override {
    std::vector<Transfer*> now;
    // The list is emptied before any callback runs, so a transfer started from a callback waits
    // for the next Poll() and cannot disturb this loop.
    now.swap(running);
    for (Transfer* t : now) {
      t->delivered = true;
      // Copied because OnEnd() may destroy the transfer, and the step with it; nothing may touch t
      // after that call.
      WebTransferEnd end = t->step.end;
      // A refusal by the sink overrides the scripted end. Empty data skips OnData() altogether.
      if (!t->step.data.empty() && !t->sink->OnData(t->step.data.data(), t->step.data.size())) {
        end.kind = WebTransferEnd::Kind::kTooLarge;
      }
      t->sink->OnEnd(end);  // the request lets go of the transfer here
    }
  }

  Step next;
  std::vector<Transfer*> running;
  int stopped = 0;
};

TEST(IoWebTransport, TheRequestTurnsEveryEndIntoItsOwnWords) {
  using Kind = WebTransferEnd::Kind;
  struct Case {
    ScriptedTransport::Step step;
    std::string error;
    std::string body;
  };
  // 1000 bytes over the cap set below, so OnData() returns false and Poll() replaces the scripted
  // completion with kTooLarge.
  const std::string big(6000, 'b');
  const Case cases[] = {
      {{"hello", {Kind::kCompleted, ""}, 200}, "", "hello"},
      {{"gone", {Kind::kCompleted, ""}, 404}, "HTTP 404 Not Found", "gone"},
      {{"", {Kind::kCompleted, ""}, 599}, "HTTP 599", ""},
      {{"", {Kind::kTimedOut, "no answer in 60 s"}, 0}, "timed out: no answer in 60 s", ""},
      {{"", {Kind::kFailed, "connection refused"}, 0}, "connection refused", ""},
      {{"", {Kind::kTooLarge, ""}, 200}, "response larger than 5000 bytes", ""},
      // The sink refuses what passes the cap and keeps what fits.
      {{big, {Kind::kCompleted, ""}, 200}, "response larger than 5000 bytes", std::string(5000, 'b')},
  };
  for (const Case& c : cases) {
    auto owned = std::make_unique<ScriptedTransport>();
    ScriptedTransport& transport = *owned;
    WebRequestPool pool(std::move(owned));
    // Must come before Get(), because Start() copies the step into the transfer.
    transport.next = c.step;
    WebRequestOptions options;
    options.maxBytes = 5000;
    auto request = WebRequest::Get(pool, "https://example.org/x", options);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(pool.ActiveCount(), 1);
    EXPECT_EQ(pool.Poll(), 0);
    ASSERT_TRUE(request->IsDone()) << c.error;
    EXPECT_EQ(request->Error(), c.error);
    EXPECT_EQ(request->Text(), c.body) << c.error;
    EXPECT_EQ(request->Status(), c.step.status) << c.error;
    EXPECT_EQ(transport.stopped, 1) << "the finished transfer is let go at once";
  }
}

TEST(IoWebTransport, AbortAndDestructionStopTheTransfer) {
  auto owned = std::make_unique<ScriptedTransport>();
  ScriptedTransport& transport = *owned;
  WebRequestPool pool(std::move(owned));
  auto aborted = WebRequest::Get(pool, "https://example.org/a");
  auto dropped = WebRequest::Get(pool, "https://example.org/b");
  EXPECT_EQ(pool.ActiveCount(), 2);
  aborted->Abort();
  EXPECT_EQ(aborted->Error(), "aborted");
  EXPECT_EQ(transport.stopped, 1);
  transport.running.clear();  // both transfers are gone from the transport's side once stopped
  // Dropping an unfinished request stops its transfer just as Abort() does, and takes it out of
  // the pool's count.
  dropped.reset();
  EXPECT_EQ(transport.stopped, 2);
  EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST(IoWebTransport, RefusedAddressesNeverReachTheTransport) {
  auto owned = std::make_unique<ScriptedTransport>();
  ScriptedTransport& transport = *owned;
  WebRequestPool pool(std::move(owned));
  const std::pair<const char*, const char*> cases[] = {
      {"ftp://example.org/a.jpg", "scheme \"ftp\" is not allowed"},
      {"file:///etc/passwd", "scheme \"file\" is not allowed"},
      {"https://exa mple.org/", "invalid address: the address holds a space or a control character"},
      {"no address", "invalid address: no scheme"},
  };
  for (const auto& [url, error] : cases) {
    auto request = WebRequest::Get(pool, url);
    ASSERT_TRUE(request->IsDone()) << url;
    EXPECT_EQ(request->Error(), error) << url;
  }
  // Only Start() adds to this list and nothing here polls, so an empty list proves that no
  // transfer was started.
  EXPECT_TRUE(transport.running.empty());
  EXPECT_EQ(pool.ActiveCount(), 0);
}

}  // namespace
}  // namespace jig
