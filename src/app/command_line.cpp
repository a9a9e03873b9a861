/*
 * Turns the program's arguments into a set of options plus an error text, and supplies the usage,
 * help and version texts. The parser walks the arguments once from left to right; each branch
 * stores its option or sets the error, and a set error ends the walk. Rules that link several
 * options run only after the walk, so the order of the flags does not matter to them. Those later
 * steps also fill in the scene that a jigsaw or photo run implies, and each is skipped once an
 * error stands, so the first problem found is the one reported.
 */
#include "app/command_line.h"

#include <charconv>
#include <cstdlib>

#ifndef JIGSWAP_VERSION
// Must be a string literal, because VersionText appends it to a std::string.
#define JIGSWAP_VERSION "0"
#endif

#include "jigsaw/photo/photo_grid.h"
#include "jigsaw/table/difficulty.h"
#include "platform/ffmpeg/mp4_video_sink.h"
#include "shared/local_day.h"

namespace jig {
namespace {

// Accepts a text only when the whole of it is one number that fits T: "12" passes, while "",
// "12x", " 12" and "+12" fail. On "12x" the 12 is still written to out, so callers must go by the
// result and not by out.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && p == end;
}

// Returns the problem, or an empty string when the options agree. fpsGiven has to come from the
// parser, since recordFps holds 60 both by default and after "--record-fps 60".
std::string CheckRecordOptions(const CommandLine& o, bool fpsGiven) {
  if (o.recordFile.empty()) return fpsGiven ? "--record-fps needs --record FILE.mp4" : "";
  if (o.headless) return "--record films what is drawn: it cannot be used with --headless";
  if (!IsMp4Path(o.recordFile)) return "--record writes MP4 video: the file name must end in .mp4";
  return "";
}

}  // namespace

const char* CommandLineUsage() {
  return "usage: jigswap [--scene N] [--data-dir DIR] [--settings FILE] [--seed N] [--headless]\n"
         "               [--driver] [--frames N] [--screenshot FILE] [--demo [N]]\n"
         "               [--demo-shots DIR] [--verbose] [--record FILE.mp4 [--record-fps 30|60]]\n"
         "               [--jigsaw D [--picture N]] [--pictures URL]\n"
         "               [--photo FILE [--pieces N]] [--resume] [--date YYYY-MM-DD]\n"
         "               [--help] [--version]\n";
}

// Also the source of the manual page (help2man reads it): keep the two-column option list.
std::string CommandLineHelp() {
  // The conversion to std::string is needed for the +, as two C strings cannot be added. The
  // literals below are joined by the compiler into one.
  return std::string(CommandLineUsage()) +
         "\n"
         "A casual picture puzzle: swap the tiles of a picture back into place, or put together a\n"
         "classic jigsaw of the game's pictures or of your own photos.\n"
         "\n"
         "Options:\n"
         "  --scene N            start in scene N (0 the menu, 1 a level, 2 the jigsaw)\n"
         "  --data-dir DIR       keep progress, settings and thumbnails in DIR\n"
         "                       (default: $XDG_DATA_HOME/jigswap, $XDG_CONFIG_HOME/jigswap and\n"
         "                       $XDG_CACHE_HOME/jigswap)\n"
         "  --settings FILE      read the player's settings from FILE\n"
         "  --seed N             seed the game's random numbers (a repeatable run)\n"
         "  --headless           run without a window or sound (with --frames, --driver or --demo)\n"
         "  --driver             answer commands on standard input, one JSON answer a line\n"
         "  --frames N           play N frames, then quit\n"
         "  --screenshot FILE    with --frames: save the last frame as a PNG image\n"
         "  --demo [N]           play N levels by itself (3 by default)\n"
         "  --demo-shots DIR     with --demo: a screenshot of each finished level in DIR\n"
         "  --verbose            show every log line on the console, not only warnings and errors\n"
         "  --record FILE.mp4    record the run as H.264 and AAC video\n"
         "  --record-fps 30|60   the recording's frame rate (60 by default)\n"
         "  --jigsaw D           play a classic jigsaw of difficulty D straight away\n"
         "  --picture N          with --jigsaw: the picture to play\n"
         "  --pictures URL       the address of the jigsaw's picture list\n"
         "  --photo FILE         play a jigsaw of your own photo FILE\n"
         "  --pieces N           with --photo: 24, 48, 96, 150, 300, 500, 750 or 1000 pieces\n"
         "  --resume             continue the jigsaw played last (classic or own photo)\n"
         "  --date YYYY-MM-DD    play as if the local date were this day (the daily puzzle and\n"
         "                       the streaks go by it)\n"
         "  -h, --help           show this help and quit\n"
         "  --version            show the version and quit\n"
         "\n"
         "Environment:\n"
         "  JIGSWAP_ASSETS_DIR   the game's files, when they are not in ../share/jigswap beside\n"
         "                       the program\n"
         "\n"
         "Keys: Ctrl+Q or closing the window quits; progress is saved as it happens.\n";
}

std::string VersionText() { return std::string("jigswap ") + JIGSWAP_VERSION + "\n"; }

// On an error the options hold whatever was stored before it, so look at the error before using
// them.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLine& o = r.options;
  // Steps i onto the flag's value, so the loop does not read that value as an option next. The
  // argument is taken whatever it looks like: "--data-dir --headless" names a folder "--headless".
  // The pointer leads into args; null means the error is already set.
  auto value = [&](size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  bool recordFpsGiven = false;
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--scene") {
      int n = 0;
      // Three outcomes, shared by the other numeric options: no value (v is null, error already
      // set), a bad value (this message), or a good one, stored below. "-1" parses as an int, so
      // it takes the range test to refuse it.
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && n >= 0))
        r.error = "--scene needs a scene number";
      else if (v)
        o.scene = n;
    } else if (a == "--data-dir") {
      if (const std::string* v = value(i, a)) o.dataDir = *v;
    } else if (a == "--settings") {
      if (const std::string* v = value(i, a)) o.settingsFile = *v;
    } else if (a == "--seed") {
      uint64_t n = 0;
      // No range test is needed: from_chars takes a minus sign only for signed types, so "-1"
      // fails to parse here.
      if (const std::string* v = value(i, a); v && !ParseNumber(*v, n))
        r.error = "--seed needs a whole number";
      else if (v)
        o.seed = n;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && n >= 0))
        r.error = "--frames needs a number of frames";
      else if (v)
        o.frames = n;
    } else if (a == "--screenshot") {
      if (const std::string* v = value(i, a)) o.screenshot = *v;
    } else if (a == "--demo") {
      int n = 3;
      // The count is optional, so the next argument is consumed only if it is a number. In "--demo
      // --headless" n stays 3 and "--headless" is read as its own option; "--demo 0" is consumed
      // and then refused.
      if (i + 1 < args.size() && ParseNumber(args[i + 1], n)) {
        ++i;
        if (n < 1) r.error = "--demo needs a number of levels of at least 1";
      }
      o.demoLevels = n;
    } else if (a == "--demo-shots") {
      if (const std::string* v = value(i, a)) o.demoShotsDir = *v;
    } else if (a == "--record") {
      if (const std::string* v = value(i, a)) o.recordFile = *v;
    } else if (a == "--record-fps") {
      int n = 0;
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && (n == 30 || n == 60)))
        r.error = "--record-fps is 30 or 60";
      else if (v)
        o.recordFps = n;
      recordFpsGiven = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--jigsaw") {
      int n = 0;
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && IsDifficulty(n)))
        r.error = "--jigsaw needs a difficulty from 0 to " + std::to_string(kDifficultyCount - 1);
      else if (v)
        o.jigsawDifficulty = n;
    } else if (a == "--picture") {
      int n = 0;
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && n >= 0))
        r.error = "--picture needs a picture number";
      else if (v)
        o.jigsawPicture = n;
    } else if (a == "--pictures") {
      if (const std::string* v = value(i, a)) o.pictureListUrl = *v;
    } else if (a == "--photo") {
      if (const std::string* v = value(i, a)) o.photoFile = *v;
    } else if (a == "--pieces") {
      int n = 0;
      if (const std::string* v = value(i, a); v && !(ParseNumber(*v, n) && IsPhotoPieceCount(n)))
        r.error = "--pieces needs one of 24, 48, 96, 150, 300, 500, 750, 1000";
      else if (v)
        o.photoPieces = n;
    } else if (a == "--date") {
      if (const std::string* v = value(i, a)) {
        o.date = LocalDay::Parse(*v);
        // An empty optional marks a refused date, so day number 0 would not be mistaken for one.
        if (!o.date) r.error = "--date needs a real date as YYYY-MM-DD, not '" + *v + "'";
      }
    } else if (a == "--resume") {
      o.photoResume = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      r.error = "unknown option '" + a + "'";
    }
  }
  // The jigsaw lives in scene 2; --jigsaw alone means it.
  if (r.error.empty() && o.jigsawDifficulty && !o.scene) o.scene = 2;
  // The scene is always set by now, so this catches only an explicit other one, as in "--jigsaw 0
  // --scene 1". Difficulty 0 counts as given, because the optional is tested for presence.
  if (r.error.empty() && o.jigsawDifficulty && o.scene != 2) r.error = "--jigsaw plays in scene 2";
  const bool photo = !o.photoFile.empty() || o.photoResume;
  if (r.error.empty() && photo && o.jigsawDifficulty) r.error = "--photo and --resume do not go with --jigsaw";
  if (r.error.empty() && !o.photoFile.empty() && o.photoResume) r.error = "--photo and --resume do not go together";
  if (r.error.empty() && photo && !o.scene) o.scene = 2;
  if (r.error.empty() && photo && o.scene != 2) r.error = "--photo and --resume play in scene 2";
  // Tests presence, not value: "--frames 0" satisfies it, and so does a demo run without --frames.
  if (r.error.empty() && !o.screenshot.empty() && !o.frames && !o.demoLevels) {
    r.error = "--screenshot needs --frames N (the frame to capture)";
  }
  // An empty result leaves the error empty, which is what marks the command line as good.
  if (r.error.empty()) r.error = CheckRecordOptions(o, recordFpsGiven);
  return r;
}

}  // namespace jig
