/*
 * Passes each log line to an optional standard error echo and then to the registered sinks, all on
 * the calling thread. One process-wide state holds the sinks and echo settings behind one
 * recursive mutex, so a sink can log again without deadlock. LogCapture is itself a sink: it
 * registers on construction, gathers lines and unregisters on destruction.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace jig {
namespace {

struct LogState {
  std::recursive_mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  if (state.echo && static_cast<int>(level) >= static_cast<int>(state.echoLevel)) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
  }
  // A sink may remove itself while it runs: walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& [id, sink] : state.sinks) ids.push_back(id);
  for (int id : ids) {
    // Looked up again because an earlier sink may have removed this one; a sink added during the
    // walk first sees the next line written.
    auto it = state.sinks.find(id);
    if (it != state.sinks.end()) it->second(level, text);
  }
}

int Log::AddSink(Sink sink) {
  LogState& state = State();
  const std::lock_guard lock(state.mutex);
  const int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  const auto lock = Lock();
  State().sinks.erase(id);
}

void Log::SetEcho(bool echo) {
  const auto lock = Lock();
  State().echo = echo;
}

void Log::SetEchoLevel(LogLevel minimum) {
  const auto lock = Lock();
  State().echoLevel = minimum;
}

std::unique_lock<std::recursive_mutex> Log::Lock() { return std::unique_lock(State().mutex); }

// The sink appends to lines, which is declared before id and so already exists when id's
// initialiser registers it.
LogCapture::LogCapture()
    : id(Log::AddSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
      })) {}

// Removal takes the log's lock, so a line being written on another thread finishes before lines is
// destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(id); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const LogLine& line : lines) {
    if (line.level == level && line.text == text) return true;
  }
  return false;
}

// Matches part of a text at any level, whereas Contains needs the whole text and the exact level.
bool LogCapture::ContainsAny(std::string_view fragment) const {
  for (const LogLine& line : lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::vector<LogLine> LogCapture::Take() {
  std::vector<LogLine> out;
  out.swap(lines);
  return out;
}

}  // namespace jig
