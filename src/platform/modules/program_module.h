// Program modules: parts of the platform layer built as shared objects beside the program and loaded
// on first use, so that the libraries they link (and the dozens those bring) cost nothing to the
// start-up of runs that never need them: the MP4 writer (jigswap_mp4.so) and the sound mixer
// (jigswap_sound.so).
#pragma once
#include <filesystem>
#include <string>
#include <utility>

namespace jig {

// The running program's own folder (empty when the system cannot tell).
std::filesystem::path ProgramFolder();

struct ProgramModuleEntry {
  void* function = nullptr;  // null when the module could not be loaded; `error` says why
  std::string error;
};

// Where `file` is loaded from: beside the program (the build folder), else the installed layout's
// <program folder>/../lib/jigswap.
std::filesystem::path ProgramModulePath(const char* file);

// Loads `file` from the running program's own folders (ProgramModulePath), never the working folder
// or a path from the environment, so no other library can be slipped in, and finds its exported `entry`. The module
// stays loaded until the process ends: objects it made may outlive any caller. `what` names the
// module in the error ("the MP4 writer").
ProgramModuleEntry LoadProgramModule(const char* file, const char* entry, const std::string& what);

// The same, with the entry as the function type the module's entry header declares.
template <class Fn>
struct ProgramFunction {
  Fn call = nullptr;  // null when the module could not be loaded; `error` says why
  std::string error;
};
template <class Fn>
ProgramFunction<Fn> LoadProgramFunction(const char* file, const char* entry, const std::string& what) {
  ProgramModuleEntry loaded = LoadProgramModule(file, entry, what);
  return {reinterpret_cast<Fn>(loaded.function), std::move(loaded.error)};
}

}  // namespace jig
