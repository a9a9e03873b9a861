// Recording: what `--record FILE.mp4` adds to a run. AudioForRecording makes sure there is a mixer to
// decode the game's sounds (SDL's dummy driver when no sound card opens), StartRecording opens the MP4
// file at the size the backend draws and starts filming (any problem comes back before the game runs),
// a stop signal ends the run normally (app/stop_signals.h) so the file is always completed, and FinishRecording completes it and gives the run's exit code.
#pragma once
#include <memory>
#include <string>

#include "app/command_line.h"
#include "engine/core/result.h"

namespace jig {

class AudioDevice;
class RenderBackend;
class RunCapture;
class World;

// Whether this program was built with recording (FFmpeg's libraries); without it --record is refused.
constexpr bool kRecordingBuiltIn = JIGSWAP_RECORDING;
inline constexpr const char* kRecordingNotBuiltIn =
    "--record is not built into this program (it was configured with -DJIGSWAP_RECORDING=OFF, without FFmpeg)";

// `audio` as it is when it opened; otherwise a device on SDL's dummy driver.
std::unique_ptr<AudioDevice> AudioForRecording(std::unique_ptr<AudioDevice> audio);
// Off screen nobody listens: mix on SDL's dummy driver unless a driver was chosen.
void PrepareAudioDriverForRecording(bool offscreen);

Result<std::unique_ptr<RunCapture>> StartRecording(const CommandLine& options, World& world, RenderBackend& backend);

// Completes the file; `code` unless the recording failed (1) or a signal stopped the run (128 + signal).
// `say` prints where the file went on standard output (not for the driver, whose answers own it).
int FinishRecording(RunCapture& capture, const std::string& path, int code, bool say);

}  // namespace jig
