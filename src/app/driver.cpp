/*
 * Turns one text line into one action on the running game and one line of JSON. Handle splits the
 * line into words, Dispatch picks the handler by the first word, and handlers reach the game
 * through the DriverHost and its World. Coordinates arrive in driver pixels and are multiplied by
 * the host's scale before use; points in answers are divided by it. Input is only queued, so a
 * bare down, move, up, wheel or key needs a later frame to act, while the taps advance their own
 * frames. Log lines gather through a sink from construction until a logs command takes them.
 */
#include "app/driver.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/json_inspector.h"
#include "engine/input/keyboard.h"
#include "engine/input/wheel.h"

namespace jig {
namespace {

using nlohmann::json;

json Error(std::string text) { return {{"error", std::move(text)}}; }
json Ok() { return {{"ok", true}}; }

// Splits on runs of whitespace, so a blank line gives no words, and a path that Rest joins again
// has single spaces whatever was typed.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// The whole word must be the number: "12x" stops with p before end and is refused, as are an empty
// word and a value too big for long long.
bool ParseInt(const std::string& text, long long& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

bool ParseFloat(const std::string& text, float& out) {
#ifdef __cpp_lib_to_chars
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars also reads "inf" and "nan", hence the finite test; the range checks of callers rely
  // on it, since every comparison with NaN is false.
  return ec == std::errc() && p == end && std::isfinite(out);
#else
  // The web build's library reads no floating point with from_chars: strtof in the "C" locale the
  // game never leaves, refusing what from_chars refuses (a space or '+' first, hexadecimal).
  if (text.empty() || text[0] == '+' || text.find_first_of(" \t\n\r\f\vxX") != std::string::npos) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
#endif
}

// Paths may contain spaces in object names: everything after the command word is the path.
std::string Rest(const std::vector<std::string>& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

// At 1/60 s a frame this is about 28 minutes of game time in one command.
constexpr long long kMaxFramesPerCommand = 100000;

}  // namespace

// With maxBytes 3, "abc" and a newline give Line, while "abcd" gives TooLong: the fourth byte
// drops what was kept and the loop reads on to the newline, so the next call starts at a fresh
// command.
DriverLine ReadDriverLine(std::istream& in, std::string& line, size_t maxBytes) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false, tooLong = false;
  for (int c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
    any = true;
    if (c == '\n') return tooLong ? DriverLine::TooLong : DriverLine::Line;
    if (line.size() < maxBytes) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      // The line is empty again, so without this the size test would pass and the tail of the long
      // line would be collected.
      maxBytes = 0;  // keep nothing more of this line
    }
  }
  // Reading straight from the buffer leaves the stream's state alone, so the end is marked by
  // hand. A last line with no newline still counts as a line; End comes only when not one byte was
  // read.
  in.setstate(std::ios::eofbit);
  if (!any) return DriverLine::End;
  return tooLong ? DriverLine::TooLong : DriverLine::Line;
}

Driver::Driver(DriverHost& h, std::vector<LogLine> earlier)
    : host(h), pendingLogs(std::move(earlier)), sinkId(Log::AddSink([this](LogLevel level, std::string_view text) {
        // The text is a view, so it is copied to outlive the logging call. Lines may come as soon
        // as the sink is added, which is why pendingLogs is declared, and so built, before sinkId.
        pendingLogs.push_back({level, std::string(text)});
      })) {}

// The sink holds this object's address and must not outlive it.
Driver::~Driver() { Log::RemoveSink(sinkId); }

std::string Driver::Handle(std::string_view line) {
  if (line.size() > kMaxLineBytes) return kTooLongAnswer;
  json answer;
  try {
    const std::vector<std::string> words = SplitWords(line);
    answer = words.empty() ? Error("empty command") : Dispatch(words);
  } catch (const std::exception& e) {
    answer = Error(std::string("internal error: ") + e.what());
  }
  // Replaces invalid UTF-8, for example from an echoed path, because a strict dump would throw
  // here, outside the try. No indent keeps the answer on one line.
  return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Needs at least one word; Handle answers an empty line itself.
json Driver::Dispatch(const std::vector<std::string>& w) {
  const std::string& cmd = w[0];
  if (cmd == "frames") return Frames(w);
  if (cmd == "down") return Pointer(PointerAction::Down, w);
  if (cmd == "move") return Pointer(PointerAction::Move, w);
  if (cmd == "up") return Pointer(PointerAction::Up, w);
  if (cmd == "tap") return Tap(w);
  if (cmd == "wheel") {
    // Mouse-wheel steps at a point (positive: zoom in), applied at the start of the next frame.
    float x = 0, y = 0, steps = 0;
    if (w.size() != 4 || !ParseFloat(w[1], x) || !ParseFloat(w[2], y) || !ParseFloat(w[3], steps) ||
        std::fabs(steps) > 100) {
      return Error("usage: wheel X Y STEPS (-100..100)");
    }
    // On a 540 x 960 screen the app's scale is 0.5, so driver point (540, 960) becomes (270, 480).
    const Vec2 scale = host.DriverToScreenScale();
    Wheel::Of(host.GetWorld()).Queue(steps, {x * scale.x, y * scale.y});
    return Ok();
  }
  if (cmd == "key") return Key(w);
  if (cmd == "tap-object") return TapObject(w);
  if (cmd == "screen-of") return ScreenOf(w);
  if (cmd == "dump") return Dump(w);
  if (cmd == "store") {
    if (w.size() != 1) return Error("usage: store");
    return host.StoreDump();
  }
  if (cmd == "logs") {
    if (w.size() != 1) return Error("usage: logs");
    return Logs();
  }
  if (cmd == "analytics") {
    if (w.size() != 1) return Error("usage: analytics");
    return {{"rows", host.AnalyticsRowsSinceLastCall()}};
  }
  if (cmd == "ads") {
    const bool valid = (w.size() == 3 && w[1] == "fill" && (w[2] == "on" || w[2] == "off")) ||
                       (w.size() == 3 && w[1] == "fail") || (w.size() == 2 && w[1] == "close");
    if (!valid) return Error("usage: ads fill on|off, ads fail N, ads close");
    if (w[1] == "fail") {
      long long n = 0;
      if (!ParseInt(w[2], n) || n < 0 || n > 1000000) return Error("ads fail: N must be a whole number >= 0");
    }
    if (auto done = host.AdsCommand(w[1], w.size() > 2 ? w[2] : ""); !done) return Error(done.Error());
    return Ok();
  }
  if (cmd == "net") {
    if (w.size() != 2 || (w[1] != "none" && w[1] != "mobile" && w[1] != "local")) {
      return Error("usage: net none|mobile|local");
    }
    if (auto done = host.SetReachability(w[1]); !done) return Error(done.Error());
    return Ok();
  }
  if (cmd == "screenshot") {
    if (w.size() < 2) return Error("usage: screenshot FILE");
    if (auto shot = host.Screenshot(Rest(w, 1)); !shot) return Error(shot.Error());
    return Ok();
  }
  if (cmd == "quit") {
    if (w.size() != 1) return Error("usage: quit");
    // Only sets a flag: the answer still goes out, and the reading loop stops when it next checks
    // QuitRequested.
    quit = true;
    return Ok();
  }
  return Error("unknown command '" + cmd + "'");
}

namespace {

// Shared by Frames and FramesAsked, so both accept exactly the same commands.
std::optional<long long> FrameCount(const std::vector<std::string>& w) {
  long long n = 0;
  if (w.size() != 2 || w[0] != "frames" || !ParseInt(w[1], n) || n < 0 || n > kMaxFramesPerCommand) return std::nullopt;
  return n;
}

}  // namespace

std::optional<long long> Driver::FramesAsked(std::string_view line) {
  if (line.size() > kMaxLineBytes) return std::nullopt;
  return FrameCount(SplitWords(line));
}

json Driver::Frames(const std::vector<std::string>& w) {
  const std::optional<long long> n = FrameCount(w);
  if (!n) return Error("usage: frames N (0.." + std::to_string(kMaxFramesPerCommand) + ")");
  for (long long i = 0; i < *n && !quit; ++i) host.AdvanceFrame();
  World& world = host.GetWorld();
  // Read after the loop, so "frames 0" reports the present state without advancing.
  return {{"frame", world.GetTime().frameCount}, {"time", world.GetTime().time}, {"scene", world.ActiveScene()}};
}

json Driver::Pointer(PointerAction action, const std::vector<std::string>& w) {
  float x = 0, y = 0;
  if (w.size() != 3 || !ParseFloat(w[1], x) || !ParseFloat(w[2], y)) return Error("usage: " + w[0] + " X Y");
  const Vec2 scale = host.DriverToScreenScale();
  host.QueuePointer(action, {x * scale.x, y * scale.y});
  return Ok();
}

// Takes real screen pixels, already scaled. Press and release fall in separate frames, so each tap
// advances the game by two.
void Driver::TapAt(Vec2 screen) {
  host.QueuePointer(PointerAction::Down, screen);
  host.AdvanceFrame();
  host.QueuePointer(PointerAction::Up, screen);
  host.AdvanceFrame();
}

json Driver::Tap(const std::vector<std::string>& w) {
  float x = 0, y = 0;
  if (w.size() != 3 || !ParseFloat(w[1], x) || !ParseFloat(w[2], y)) return Error("usage: tap X Y");
  const Vec2 scale = host.DriverToScreenScale();
  TapAt({x * scale.x, y * scale.y});
  return Ok();
}

json Driver::Key(const std::vector<std::string>& w) {
  // "ctrl+shift+Z": the prefixes in any order and letter case, then SDL's key name (it may hold spaces).
  std::string name = Rest(w, 1);
  bool ctrl = false, shift = false;
  // Repeats until a pass strips nothing: "shift+ctrl+Z" loses shift+ in the first pass and ctrl+
  // in the second, leaving "Z".
  for (bool more = true; more;) {
    more = false;
    for (auto [prefix, flag] : {std::pair{"ctrl+", &ctrl}, std::pair{"shift+", &shift}}) {
      const size_t n = std::char_traits<char>::length(prefix);
      if (name.size() >= n && Keyboard::SameKey(std::string_view(name).substr(0, n), prefix)) {
        *flag = more = true;
        name.erase(0, n);
      }
    }
  }
  // Also catches a chord of prefixes alone, such as "ctrl+".
  if (name.empty()) return Error("usage: key [ctrl+][shift+]NAME (an SDL key name: Tab, Return, Escape, Z)");
  // Letters as the platform names them.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  Keyboard::Of(host.GetWorld()).QueueKey(Keyboard::Chord(name, ctrl, shift));
  return Ok();
}

// Inactive objects are found too; failures carry the text that callers pass on as the error
// answer.
Result<SceneObject*> Driver::Resolve(const std::vector<std::string>& w, size_t from) {
  const std::string path = Rest(w, from);
  if (path.empty()) return Failure{"missing PATH"};
  SceneObject* object = host.GetWorld().FindIncludingInactive(path);
  if (!object) return Failure{"no object at path '" + path + "'"};
  return object;
}

json Driver::TapObject(const std::vector<std::string>& w) {
  auto object = Resolve(w, 1);
  if (!object) return Error(object.Error());
  // Taken before the tap, so the answer tells where the press landed even if the tap moves the
  // object.
  auto screen = host.ScreenPointOf(**object);
  if (!screen) return Error(screen.Error());
  TapAt(*screen);
  const Vec2 scale = host.DriverToScreenScale();
  return {{"ok", true}, {"x", screen->x / scale.x}, {"y", screen->y / scale.y}};
}

json Driver::ScreenOf(const std::vector<std::string>& w) {
  auto object = Resolve(w, 1);
  if (!object) return Error(object.Error());
  auto screen = host.ScreenPointOf(**object);
  if (!screen) return Error(screen.Error());
  const Vec2 scale = host.DriverToScreenScale();
  return {{"x", screen->x / scale.x}, {"y", screen->y / scale.y}};
}

json Driver::Dump(const std::vector<std::string>& w) {
  World& world = host.GetWorld();
  host.LayOutShownObjects();
  json roots = json::array();
  if (w.size() > 1) {
    auto object = Resolve(w, 1);
    if (!object) return Error(object.Error());
    roots.push_back(DumpObject(**object));
  } else {
    for (SceneObject* root : world.Roots()) {
      // Roots already marked for destruction are left out of the full dump.
      if (!root->IsDestroyPending()) roots.push_back(DumpObject(*root));
    }
  }
  return {{"scene", world.ActiveScene()}, {"roots", std::move(roots)}};
}

json Driver::Logs() {
  std::vector<LogLine> taken;
  {
    const auto lock = Log::Lock();  // a worker's line may be arriving
    // Swapping empties the list, so each line is answered once, and the lock is released before
    // the JSON is built.
    taken.swap(pendingLogs);
  }
  json lines = json::array();
  for (const LogLine& l : taken) lines.push_back({{"level", LogLevelName(l.level)}, {"text", l.text}});
  return {{"lines", std::move(lines)}};
}

}  // namespace jig
