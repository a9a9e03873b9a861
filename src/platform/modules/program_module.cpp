#include "platform/modules/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace jig {

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path ProgramModulePath(const char* file) {
  const std::filesystem::path program = ProgramFolder();
  const std::filesystem::path beside = program / file;
  std::error_code ec;
  if (std::filesystem::exists(beside, ec)) return beside;
  return program.parent_path() / "lib" / "jigswap" / file;
}

ProgramModuleEntry LoadProgramModule(const char* file, const char* entry, const std::string& what) {
  ProgramModuleEntry result;
#ifdef __EMSCRIPTEN__
  // A web page is one WebAssembly module: there is nothing beside it to load.
  (void)entry;
  result.error = what + " (" + file + ") is not part of the web build";
  return result;
#endif
  const std::filesystem::path path = ProgramModulePath(file);
  // Bound lazily, as the program's own libraries are: binding every symbol of the dozens of libraries
  // a module brings would add tens of milliseconds to the start of every run that draws.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    result.error = what + " " + path.string() + " could not be loaded" + (why ? std::string(": ") + why : "");
    return result;
  }
  result.function = dlsym(handle, entry);
  if (!result.function) result.error = what + " " + path.string() + " has no entry point";
  return result;
}

}  // namespace jig
