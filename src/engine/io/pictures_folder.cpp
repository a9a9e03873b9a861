/*
 * Works out the user's pictures folder from environment variables and the text of the user-dirs
 * file. The caller gets that file's path from UserDirsFile, reads it and passes the text to
 * ResolvePicturesFolder, which tries its sources in order and takes the first that gives a folder.
 * Nothing here opens a file or checks that a folder exists.
 */
#include "engine/io/pictures_folder.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace jig {
namespace fs = std::filesystem;
namespace {

// An empty `lookup` means the process environment. An unset variable reads the same as an empty
// one, and the view is good only as long as the string behind it.
std::string_view Read(const EnvironmentLookup& lookup, const char* variable) {
  const char* value = lookup ? lookup(variable) : std::getenv(variable);
  return value != nullptr ? std::string_view(value) : std::string_view{};
}

// '\r' counts as blank so that lines ending in CR LF parse too.
std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

fs::path UserDirsFile(const EnvironmentLookup& lookup) {
  const std::string_view config = Read(lookup, "XDG_CONFIG_HOME");
  if (!config.empty() && config.front() == '/') return fs::path(config) / "user-dirs.dirs";
  const std::string_view home = Read(lookup, "HOME");
  if (!home.empty()) return fs::path(home) / ".config" / "user-dirs.dirs";
  return {};
}

std::optional<fs::path> PicturesDirFromUserDirs(std::string_view userDirs, std::string_view home) {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR";
  std::optional<fs::path> found;
  // The file is sourced by shells: a later line wins over an earlier one.
  while (!userDirs.empty()) {
    const size_t newline = userDirs.find('\n');
    std::string_view line = TrimBlanks(userDirs.substr(0, newline));
    userDirs = newline == std::string_view::npos ? std::string_view{} : userDirs.substr(newline + 1);
    if (!line.starts_with(kKey)) continue;
    line = TrimBlanks(line.substr(kKey.size()));
    // The key must end here: a longer name that merely begins with it has other characters before
    // the '='.
    if (!line.starts_with('=')) continue;
    line = TrimBlanks(line.substr(1));
    if (line.size() < 2 || line.front() != '"') continue;
    // Whatever follows the closing quote is ignored.
    const size_t close = line.find('"', 1);
    if (close == std::string_view::npos) continue;
    const std::string_view value = line.substr(1, close - 1);
    if (value.starts_with("$HOME")) {
      std::string_view rest = value.substr(5);
      if (!rest.empty() && rest.front() != '/') continue;  // "$HOMEWORK" is no home folder
      while (rest.starts_with('/')) rest.remove_prefix(1);
      // An entry that is the home folder itself cancels an earlier line's folder, whereas a
      // malformed line leaves it in place.
      if (rest.empty() || home.empty()) {
        found.reset();
        continue;
      }
      // `rest` has lost its leading slashes, since joining an absolute path would replace `home`.
      // With home "/home/user", "$HOME/Bilder" gives "/home/user/Bilder".
      found = fs::path(home) / rest;
    } else if (value.starts_with('/')) {
      found = fs::path(value);
    }
  }
  return found;
}

fs::path ResolvePicturesFolder(const EnvironmentLookup& lookup, std::string_view userDirsText) {
  if (const std::string_view variable = Read(lookup, "XDG_PICTURES_DIR"); !variable.empty()) return fs::path(variable);
  const std::string_view home = Read(lookup, "HOME");
  if (auto fromFile = PicturesDirFromUserDirs(userDirsText, home)) return *fromFile;
  if (!home.empty()) return fs::path(home) / "Pictures";
  // An empty path tells the caller that no folder could be worked out.
  return {};
}

}  // namespace jig
