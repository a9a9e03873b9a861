// The desktop's pictures folder, resolved as the desktop itself does: the XDG_PICTURES_DIR variable,
// else the XDG_PICTURES_DIR line of user-dirs.dirs ("$HOME/Bilder" on a German desktop), else
// ~/Pictures. Pure functions of the environment and the file's text, so any platform layer can
// feed them.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/io/system_language.h"

namespace jig {

// $XDG_CONFIG_HOME/user-dirs.dirs when XDG_CONFIG_HOME is an absolute path, else
// $HOME/.config/user-dirs.dirs; empty without either.
std::filesystem::path UserDirsFile(const EnvironmentLookup& lookup);

// The XDG_PICTURES_DIR entry of a user-dirs.dirs text: `XDG_PICTURES_DIR="$HOME/Bilder"`, the value
// either "$HOME/..." or an absolute path. A relative or malformed value counts as absent, as does
// "$HOME/" alone (the desktop's way to say there is no pictures folder).
std::optional<std::filesystem::path> PicturesDirFromUserDirs(std::string_view userDirs, std::string_view home);

// userDirsText: the contents of UserDirsFile(lookup), empty when it cannot be read.
std::filesystem::path ResolvePicturesFolder(const EnvironmentLookup& lookup, std::string_view userDirsText);

}  // namespace jig
