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

}  // namespace

fs::path DesktopDevice::DataFolder() const {
  if (const char* xdg = Env("XDG_DATA_HOME")) return fs::path(xdg) / "jigswap";
  if (const char* home = Env("HOME")) return fs::path(home) / ".local/share/jigswap";
  // No environment (a service, a bare cron job): the account's home is still the player's place,
  // never the folder the game happened to be started in. Said, since nobody chose it.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) {
    const fs::path dir = fs::path(user->pw_dir) / ".local/share/jigswap";
    Log::Warning("HOME and XDG_DATA_HOME are not set: the data folder is " + dir.string() + " (the account's home)");
    return dir;
  }
  std::error_code ec;
  const fs::path dir = fs::absolute(".jigswap", ec);
  Log::Warning("HOME and XDG_DATA_HOME are not set and the account has no home: the data folder is " + dir.string());
  return dir;
}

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
#ifdef JIGSWAP_ASSETS_DIR
  candidates.push_back({JIGSWAP_ASSETS_DIR});  // a run from the build folder of a source tree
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
