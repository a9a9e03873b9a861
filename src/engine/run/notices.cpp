/*
 * Keeps a first-in, first-out queue of texts beside a set of those already seen and a full log, so
 * taking a notice from the queue does not let Post queue it again.
 */
#include "engine/run/notices.h"

#include "engine/io/assets.h"
#include "engine/run/engine_context.h"

namespace jig {

void Notices::EarlyUpdate() {
  Assets* assets = EngineContext::Of(world).assets;
  if (assets && assets->TakeFailedLoads() > 0) Post(kMissingFiles);
}

void Notices::Post(const std::string& text) {
  if (!seen.insert(text).second) return;
  queue.push_back(text);
  posted.push_back(text);
}

void Notices::PostEachTime(const std::string& text) {
  for (const std::string& waiting : queue) {
    if (waiting == text) return;
  }
  // Marking the text as seen makes a later Post of it do nothing.
  seen.insert(text);
  queue.push_back(text);
  posted.push_back(text);
}

std::optional<std::string> Notices::TakeNext() {
  if (queue.empty()) return std::nullopt;
  std::string text = std::move(queue.front());
  queue.pop_front();
  return text;
}

}  // namespace jig
