/*
 * Sets up and closes the filming of a run. The two audio helpers steer SDL through the
 * SDL_AUDIODRIVER environment variable, so they have to act before the output they are meant for
 * is opened. StartRecording then joins the world, the backend and an MP4 sink in one RunCapture,
 * and FinishRecording closes that capture and turns the outcome into the exit code.
 */
#include "app/recording.h"

#include <cstdlib>
#include <iostream>

#include "app/stop_signals.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/video/run_capture.h"
#include "platform/platform_factory.h"
#include "platform/ffmpeg/mp4_video_sink.h"

namespace jig {
void PrepareAudioDriverForRecording(bool offscreen) {
  // getenv returns null only for an unset variable, so a value that is already there stays in
  // force.
  if (offscreen && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

std::unique_ptr<AudioDevice> AudioForRecording(std::unique_ptr<AudioDevice> audio) {
  if (audio && audio->IsOpen()) return audio;
  // The recording mixes the clips itself, but they are decoded by the mixer: open one that plays to
  // nowhere. The game's own output stays silent, as it was going to be.
  audio.reset();
  // Unlike PrepareAudioDriverForRecording, this replaces a driver that was already chosen, since
  // no open device came of it.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto dummy = std::make_unique<AudioDevice>(OpenAudioOutput());
  if (dummy->IsOpen()) Log::Info("Recording: no sound device, the video's sound is mixed without one");
  return dummy;
}

Result<std::unique_ptr<RunCapture>> StartRecording(const CommandLine& options, World& world, RenderBackend& backend) {
  if (!backend.CanReadPixels()) return Failure{"--record needs a backend that draws (not --headless)"};
  CaptureOptions co;
  // Clearing the lowest bit rounds down to even: 1281 x 721 is filmed as 1280 x 720, and an even
  // size is unchanged.
  const Vec2i screen = backend.ScreenSize();
  // H.264 halves the colour planes: an odd window size loses its last row or column.
  co.format.size = {screen.x & ~1, screen.y & ~1};
  co.format.fps = options.recordFps;
  auto sink = OpenMp4VideoSink(options.recordFile, co.format);
  if (!sink) return Failure{"cannot record: " + sink.Error()};
  Log::Info("Recording to " + options.recordFile + " (" + std::to_string(co.format.size.x) + " x " +
            std::to_string(co.format.size.y) + ", " + std::to_string(co.format.fps) + " fps, H.264 and AAC)");
  return std::make_unique<RunCapture>(world, backend, std::move(*sink), co);
}

int FinishRecording(RunCapture& capture, const std::string& path, int code, bool say) {
  const int64_t frames = capture.Recorder().FramesSubmitted();
  if (auto error = capture.Finish()) {
    Log::Error("Recording to " + path + " failed: " + *error);
    std::cerr << "jigswap: recording to " << path << " failed: " << *error << "\n";
    return 1;
  }
  const double seconds = static_cast<double>(frames) / capture.Format().fps;
  // to_string writes six decimals and the substr keeps two of them, cutting instead of rounding:
  // 100 frames at 60 fps are 1.666667, shown as 1.66.
  const std::string said = "Recording written to " + path + ": " + std::to_string(frames) + " frames, " +
                           std::to_string(seconds).substr(0, std::to_string(seconds).find('.') + 3) + " s";
  Log::Info(said + "; the game waited for the encoder " + std::to_string(capture.Recorder().Waits()) + " times (" +
            std::to_string(capture.Recorder().WaitSeconds()) + " s)");
  if (say) std::cout << said << "\n" << std::flush;
  // Checked after Finish, so a stopped run still completes its file. SIGINT (2) gives 130 and
  // SIGTERM (15) gives 143; a failed recording has already returned 1 and takes precedence.
  if (const int signal = StopSignal()) return 128 + signal;
  return code;
}

}  // namespace jig
