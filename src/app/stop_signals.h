// Stop signals: SIGINT and SIGTERM end the run the way closing the window does (the frame loop or
// the driver stops, the world is torn down, saves and recordings are completed), so Ctrl-C or a
// system shutdown loses nothing. A second signal ends the process at once.
//   CatchStopSignals();  ...  if (StopSignal()) quit = true;
#pragma once

namespace jig {

void CatchStopSignals();
// The signal that asked the run to stop, 0 when none did.
int StopSignal();

}  // namespace jig
