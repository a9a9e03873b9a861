// ALSA's own error lines ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'" and the like,
// printed straight to standard error by the library while SDL looks for a sound card) go to the
// game's log as info lines instead: the console shows them with --verbose only, and the driver's
// `logs` still has them. SDL loads ALSA itself; this reaches the same loaded library.
#pragma once

namespace jig {

// Once, before the first sound device opens. Nothing happens where ALSA is not installed.
void RouteAlsaMessagesToLog();

}  // namespace jig
