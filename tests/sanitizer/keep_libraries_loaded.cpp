// Linked into the test binaries and the game of the sanitizer build only: dlclose does nothing, so the drivers
// SDL and EGL load (Mesa's) stay mapped until the leak check at exit. Unloaded, their allocations
// would show as leaks from "<unknown module>" that no suppression can name.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
