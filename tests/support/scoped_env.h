// ScopedEnv: sets (or, with a null value, unsets) an environment variable for one scope and puts the
// old value back at its end. Child processes started inside the scope inherit the setting.
//   ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
#pragma once
#include <cstdlib>
#include <optional>
#include <string>

namespace jig {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

}  // namespace jig
