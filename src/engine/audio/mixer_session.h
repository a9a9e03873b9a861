// MixerSession: the open SDL_mixer device, shared by an AudioDevice and every clip and channel made
// from it, so the mixer closes only after the last of them is gone. It hands out mixer channel numbers.
// When opening failed the session is "closed": it gives no channels and every caller stays silent.
// Game code uses AudioDevice, AudioClip and AudioChannel; only they touch this.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace jig {

struct AudioDeviceOptions {
  int frequency = 44100;
  int outputChannels = 2;  // stereo
  int chunkSize = 1024;    // samples per mixing block: ~23 ms at 44.1 kHz
};

class MixerSession {
  struct Token {
    explicit Token() = default;
  };

 public:
  // Always gives a session; IsOpen() says whether sound will be heard.
  static std::shared_ptr<MixerSession> Open(const AudioDeviceOptions& options);
  explicit MixerSession(Token) {}
  ~MixerSession();
  MixerSession(const MixerSession&) = delete;
  MixerSession& operator=(const MixerSession&) = delete;

  bool IsOpen() const { return open; }
  const std::string& Error() const { return error; }
  int Frequency() const { return frequency; }

  // A mixer channel of its own for one voice; -1 when the session is closed.
  int AcquireChannel();
  void ReleaseChannel(int channel);

  void SetMuted(bool muted);
  bool IsMuted() const { return muted; }

 private:
  bool open = false;
  bool audioSubsystem = false;
  bool muted = false;
  int frequency = 0;
  std::string error;
  int allocated = 0;
  std::vector<int> freeChannels;
};

}  // namespace jig
