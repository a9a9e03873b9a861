// Log: the game's info, warning and error lines.
// Every line reaches every sink (tests and the driver read them back); standard error echoes the
// lines at or above the echo level (all of them by default; the app shows warnings and errors
// unless --verbose). Texts are fixed strings of the game; secrets (keys, tokens) are never passed here.
// Any thread may log: lines are written one at a time, each to every sink, under the log's lock.
#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace jig {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Adds a sink; returns an id for RemoveSink. Sinks see every line after they are added.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Standard error echo (on by default); tests and the driver's quiet mode turn it off.
  static void SetEcho(bool echo);
  // The least level echoed on standard error (Info by default); sinks still see every line.
  static void SetEchoLevel(LogLevel minimum);
  // Held, no line is written: a sink's owner reads what its sink gathered under it, since a worker
  // thread's line may arrive at any time. The lock is the one sinks run under, so a sink may log.
  [[nodiscard]] static std::unique_lock<std::recursive_mutex> Lock();
};

// Collects every line logged while it lives; tests read `lines` once the threads that log are done.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines; }
  bool Contains(std::string_view text, LogLevel level = LogLevel::Info) const;
  bool ContainsAny(std::string_view fragment) const;
  std::vector<LogLine> Take();
  void Clear() { lines.clear(); }

 private:
  std::vector<LogLine> lines;
  int id;
};

}  // namespace jig
