#include "platform/desktop/desktop_device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/io/pictures_folder.h"
#include "platform/modules/program_module.h"

namespace jig {
namespace fs = std::filesystem;
namespace {

const char* Env(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// $<variable>/jigswap, else <home>/<homeRelative>/jigswap: one of the XDG base directories; without
// any home, ./.jigswap/<lastResort>. `what` names the folder in the log ("data").
fs::path XdgFolder(const char* variable, const char* homeRelative, const char* lastResort, const char* what) {
  if (const char* xdg = Env(variable)) return fs::path(xdg) / "jigswap";
  if (const char* home = Env("HOME")) return fs::path(home) / homeRelative / "jigswap";
  // No environment (a service, a bare cron job): the account's home is still the player's place,
  // never the folder the game happened to be started in. Said, since nobody chose it.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    const fs::path dir = fs::path(user->pw_dir) / homeRelative / "jigswap";
    Log::Warning(std::string("HOME and ") + variable + " are not set: the " + what + " folder is " + dir.string() +
                 " (the account's home)");
    return dir;
  }
  std::error_code ec;
  const fs::path dir = fs::absolute(*lastResort ? fs::path(".jigswap") / lastResort : fs::path(".jigswap"), ec);
  Log::Warning(std::string("HOME and ") + variable + " are not set and the account has no home: the " + what +
               " folder is " + dir.string());
  return dir;
}

}  // namespace

fs::path DesktopDevice::DataFolder() const { return XdgFolder("XDG_DATA_HOME", ".local/share", "", "data"); }
fs::path DesktopDevice::ConfigFolder() const { return XdgFolder("XDG_CONFIG_HOME", ".config", "config", "settings"); }
fs::path DesktopDevice::CacheFolder() const { return XdgFolder("XDG_CACHE_HOME", ".cache", "cache", "cache"); }

fs::path DesktopDevice::PicturesFolder() const {
  // The desktop's own answer: its variable, else its user-dirs.dirs ("$HOME/Bilder"), else ~/Pictures.
  const EnvironmentLookup lookup = [](const char* name) { return std::getenv(name); };
  std::string userDirs;
  if (const fs::path file = UserDirsFile(lookup); !file.empty()) {
    std::ifstream in(file, std::ios::binary);
    userDirs.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return ResolvePicturesFolder(lookup, userDirs);
}

Language DesktopDevice::SystemLanguage() const {
  return LanguageFromEnvironment([](const char* name) { return std::getenv(name); });
}

NetworkReachability DesktopDevice::DetectReachability() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  std::vector<InterfaceAddress> interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
    interfaces.push_back({entry->ifa_name != nullptr ? entry->ifa_name : "", (entry->ifa_flags & IFF_UP) != 0,
                          (entry->ifa_flags & IFF_LOOPBACK) != 0, family == AF_INET || family == AF_INET6});
  }
  freeifaddrs(list);
  return ReachabilityFromInterfaces(interfaces);
}

fs::path DesktopDevice::ProgramFolder() const { return jig::ProgramFolder(); }

std::vector<AssetsCandidate> DesktopDevice::AssetsFolderCandidates() const {
  std::vector<AssetsCandidate> candidates;
  if (const fs::path program = ProgramFolder(); !program.empty()) {
    candidates.push_back({program.parent_path() / "share" / "jigswap"});  // installed: bin/ and share/jigswap/
  }
  if (const char* env = Env("JIGSWAP_ASSETS_DIR")) candidates.push_back({env, true});
#if defined(JIGSWAP_ASSETS_DIR) && defined(JIGSWAP_BUILD_DIR)
  // The source tree's files, for a program still in the build folder it was made in: an installed
  // copy must not pick up a tree that happens to be left on the disk.
  std::error_code ec;
  if (fs::equivalent(ProgramFolder(), JIGSWAP_BUILD_DIR, ec)) candidates.push_back({JIGSWAP_ASSETS_DIR});
#endif
  return candidates;
}

void DesktopDevice::ShowErrorMessage(const std::string& title, const std::string& message) {
  const char* driver = Env("SDL_VIDEODRIVER");
  const bool display =
      !headless && !(driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy"));
  if (display) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

}  // namespace jig
