// CommandLine: the options of the jigswap binary.
//   jigswap [--scene N] [--data-dir DIR] [--settings FILE] [--seed N] [--headless] [--driver]
//           [--frames N] [--screenshot FILE] [--demo [N]] [--demo-shots DIR] [--verbose]
//           [--record FILE.mp4 [--record-fps 30|60]]
//           [--jigsaw D [--picture N]] [--pictures URL] [--photo FILE [--pieces N]] [--resume]
//           [--date YYYY-MM-DD] [--help] [--version]
// Parsing never exits the process: errors come back as text for main() to print with the usage.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jig {

struct CommandLine {
  std::optional<int> scene;
  std::string dataDir;       // empty: the device's data folder
  std::string settingsFile;  // empty: see UserFolders
  std::optional<uint64_t> seed;
  bool headless = false;
  bool driver = false;
  std::optional<long long> frames;
  std::string screenshot;
  std::optional<int> demoLevels;        // --demo [N]
  std::string demoShotsDir;             // --demo-shots DIR: a screenshot of each finished level
  std::string recordFile;               // --record FILE.mp4: a video of the run
  int recordFps = 60;                   // --record-fps 30|60
  bool verbose = false;                 // every log line on the console, not only warnings and errors
  std::optional<int> jigsawDifficulty;  // --jigsaw D (a difficulty): scene 2 straight into play
  int jigsawPicture = 0;                // --picture N: the picture of that puzzle
  std::string pictureListUrl;           // --pictures URL: the jigsaw's picture list address
  std::string photoFile;                // --photo FILE: an own-photo puzzle, straight into play
  int photoPieces = 96;                 // --pieces N: 24, 48, 96, 150, 300, 500, 750 or 1000
  bool photoResume = false;             // --resume: continue the puzzle played last, classic or own photo
  std::optional<int> date;              // --date YYYY-MM-DD: the local date of the run (a day number)
  bool help = false;
  bool version = false;
};

struct CommandLineResult {
  CommandLine options;
  std::string error;  // empty when the command line is good
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
const char* CommandLineUsage();
// The usage, what the game is, every option and the environment: --help (and the manual page).
std::string CommandLineHelp();
// "jigswap <version>": --version.
std::string VersionText();

}  // namespace jig
