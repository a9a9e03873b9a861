// Fuzz target: any command line (arguments split at NUL bytes). Parsing never crashes; a line it
// accepts holds only values the game can run with, and a refused one says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "jigsaw/photo/photo_grid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  const jig::CommandLineResult r = jig::ParseCommandLine(args);
  if (!r.error.empty()) return 0;
  const jig::CommandLine& o = r.options;
  if (o.scene && *o.scene < 0) std::abort();
  if (!jig::IsPhotoPieceCount(o.photoPieces)) std::abort();
  if (o.recordFps != 30 && o.recordFps != 60) std::abort();
  if (o.jigsawDifficulty && (*o.jigsawDifficulty < 0 || *o.jigsawDifficulty > 4)) std::abort();
  if (o.frames && *o.frames < 0) std::abort();
  if (o.demoLevels && *o.demoLevels < 0) std::abort();
  return 0;
}
