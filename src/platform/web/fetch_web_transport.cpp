/*
 * Runs each web request as a browser fetch whose promises collect chunks and a state in an entry
 * of Module.jigswapFetches, found by id. A Transfer is the C++ side of one entry: it registers
 * itself with its transport, takes the chunks on Poll, passes them to its sink and reports the end
 * once. Destroying a Transfer aborts the fetch and removes its entry, so callers must keep it for
 * as long as they want the answer. Both sides share only the id and the numeric states, which must
 * stay in step with the enum.
 */
#include "platform/web/fetch_web_transport.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/io/url_scheme.h"

namespace jig {
namespace {

// What the page's side of a transfer reports (FetchState).
enum FetchState { kRunning = 0, kDone = 1, kTooLarge = 2, kTimedOut = 3, kFailed = 4 };

// clang-format off
EM_JS(int, FetchStart, (const char* url, double maxBytes, double connectMs, double totalMs), {
  const transfers = Module.jigswapFetches || (Module.jigswapFetches = { next: 1, all: new Map() });
  const id = transfers.next++;
  const t = { chunks: [], pending: 0, received: 0, status: 0, state: 0, message: "", controller: new AbortController() };
  transfers.all.set(id, t);
  const end = (state, message) => {
    if (t.state !== 0) return;
    t.state = state;
    t.message = message || "";
    clearTimeout(t.connectTimer);
    clearTimeout(t.totalTimer);
    t.controller.abort();
  };
  t.end = end;
  t.connectTimer = setTimeout(() => end(3, "no response within " + Math.round(connectMs / 1000) + " s"), connectMs);
  t.totalTimer = setTimeout(() => end(3, "the transfer took longer than " + Math.round(totalMs / 1000) + " s"), totalMs);
  (async () => {
    try {
      // The abort signal ties the request to end(): aborting rejects the pending await and lands
      // in the catch below, where end(4) changes nothing because the first state set wins.
      const response = await fetch(UTF8ToString(url), { signal: t.controller.signal, credentials: "omit", redirect: "follow" });
      clearTimeout(t.connectTimer);
      t.status = response.status;
      // A missing header gives null, which Number turns into 0, so an unannounced length passes
      // here and is left to the running count.
      const length = Number(response.headers.get("Content-Length"));
      if (length > maxBytes) return end(2, "");
      // Without a stream the body comes as one piece, so its size is compared once it is whole.
      if (!response.body) {
        const bytes = new Uint8Array(await response.arrayBuffer());
        if (bytes.length > maxBytes) return end(2, "");
        t.chunks.push(bytes);
        t.pending += bytes.length;
        return end(1, "");
      }
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        // A read can still resolve after a timeout or FetchForget ended the transfer; its chunk
        // must not be added then.
        if (t.state !== 0) return;
        if (done) return end(1, "");
        // received counts the whole body, while pending falls to 0 at every FetchTakeBytes. With a
        // cap of 1000, chunks of 600 and 500 give 1100: the second is dropped and the state
        // becomes 2.
        t.received += value.length;
        if (t.received > maxBytes) return end(2, "");
        t.chunks.push(value);
        t.pending += value.length;
      }
    } catch (error) {
      end(4, (error && error.message) || String(error));
    }
  })();
  return id;
});

EM_JS(int, FetchPendingBytes, (int id), {
  const t = Module.jigswapFetches && Module.jigswapFetches.all.get(id);
  return t ? t.pending : 0;
});

// Copies the bytes that arrived (FetchPendingBytes of them) to `out` and forgets them.
EM_JS(void, FetchTakeBytes, (int id, unsigned char* out), {
  const t = Module.jigswapFetches.all.get(id);
  let at = out;
  for (const chunk of t.chunks) {
    // `out` is a byte offset into the program's memory, so the caller must have room for all
    // pending bytes there.
    HEAPU8.set(chunk, at);
    at += chunk.length;
  }
  t.chunks = [];
  t.pending = 0;
});

// An unknown or forgotten id reads as failed (4), so nobody waits for it as if it were running.
EM_JS(int, FetchState, (int id), {
  const t = Module.jigswapFetches && Module.jigswapFetches.all.get(id);
  return t ? t.state : 4;
});

EM_JS(int, FetchStatus, (int id), {
  const t = Module.jigswapFetches && Module.jigswapFetches.all.get(id);
  return t ? t.status : 0;
});

// The text is copied to newly allocated memory that the caller must free.
EM_JS(char*, FetchMessage, (int id), {
  const t = Module.jigswapFetches && Module.jigswapFetches.all.get(id);
  return stringToNewUTF8(t ? t.message : "");
});

// Ending before deleting clears both timers and aborts the download. On a finished transfer end()
// does nothing and only the entry goes; a second call finds no entry and returns.
EM_JS(void, FetchForget, (int id), {
  const t = Module.jigswapFetches && Module.jigswapFetches.all.get(id);
  if (!t) return;
  t.end(4, "aborted");
  Module.jigswapFetches.all.delete(id);
});
// clang-format on

}  // namespace

class FetchWebTransport::Transfer final : public WebTransfer {
 public:
  Transfer(FetchWebTransport& owner, int id, WebTransferSink& sink) : transport(&owner), id(id), sink(sink) {
    owner.running.push_back(this);
  }
  // The browser's side is dropped even for an orphan; only the list entry depends on the transport
  // still being there.
  ~Transfer() override {
    FetchForget(id);
    if (!transport) return;
    auto& list = transport->running;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  void Orphan() { transport = nullptr; }
  int Status() const override { return FetchStatus(id); }

  // Hands over what arrived; true when the transfer ended (its sink told, possibly destroying it).
  bool Deliver() {
    // Ended transfers stay in the running list until destroyed, so this keeps a later Poll from
    // telling the sink twice.
    if (ended) return true;
    const int state = FetchState(id);
    // Bytes go out before the end is reported, so the last chunk reaches the sink ahead of OnEnd,
    // also when the transfer failed midway.
    if (const int pending = FetchPendingBytes(id); pending > 0) {
      std::vector<unsigned char> bytes(static_cast<size_t>(pending));
      FetchTakeBytes(id, bytes.data());
      // A sink that refuses data stops the download and gets kTooLarge, the same end as passing
      // the cap.
      if (!sink.OnData(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        FetchForget(id);
        ended = true;
        sink.OnEnd({WebTransferEnd::Kind::kTooLarge, {}});
        return true;
      }
    }
    if (state == kRunning) return false;
    WebTransferEnd end;
    end.kind = state == kDone       ? WebTransferEnd::Kind::kCompleted
               : state == kTooLarge ? WebTransferEnd::Kind::kTooLarge
               : state == kTimedOut ? WebTransferEnd::Kind::kTimedOut
                                    : WebTransferEnd::Kind::kFailed;
    if (char* message = FetchMessage(id)) {
      end.message = message;
      std::free(message);
    }
    if (end.kind == WebTransferEnd::Kind::kFailed && end.message.empty()) end.message = "the browser could not fetch it";
    // Set before OnEnd because the sink may destroy this object there; no member may be touched
    // after that call.
    ended = true;
    sink.OnEnd(end);
    return true;
  }

 private:
  FetchWebTransport* transport;  // null once the transport is gone
  int id;
  WebTransferSink& sink;
  bool ended = false;
};

FetchWebTransport::~FetchWebTransport() {
  // Transfers outliving their transport forget it; their sinks hear nothing more.
  for (Transfer* t : running) t->Orphan();
}

std::string FetchWebTransport::SchemeOf(const std::string& url, std::string& problem) const {
  return ParseUrlScheme(url, problem);
}

std::unique_ptr<WebTransfer> FetchWebTransport::Start(const std::string& url, const WebRequestOptions& options,
                                                      WebTransferSink& sink, std::string& problem) {
  // The parser's own explanation is dropped in favour of the two messages below.
  std::string schemeProblem;
  const std::string scheme = ParseUrlScheme(url, schemeProblem);
  if (scheme != "http" && scheme != "https") {
    problem = scheme == "file" ? "file addresses are not available here" : "only http and https addresses are fetched";
    return nullptr;
  }
  const int id = FetchStart(url.c_str(), static_cast<double>(options.maxBytes),
                            static_cast<double>(options.connectTimeout.count()),
                            static_cast<double>(options.totalTimeout.count()));
  return std::make_unique<Transfer>(*this, id, sink);
}

void FetchWebTransport::Poll() {
  // A sink may end (and destroy) its transfer, or start another, while this runs: walk a copy and
  // skip what is gone.
  const std::vector<Transfer*> now = running;
  // If the sink of one transfer destroys another, that one has left `running` and its stale
  // pointer is skipped without being followed. A transfer started during the walk is not in the
  // copy and waits for the next Poll.
  for (Transfer* t : now) {
    if (std::find(running.begin(), running.end(), t) == running.end()) continue;
    t->Deliver();
  }
}

}  // namespace jig
