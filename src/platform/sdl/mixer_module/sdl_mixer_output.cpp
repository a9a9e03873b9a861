// The sound output over SDL_mixer, one mixer channel per voice: the body of jigswap_sound.so.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "platform/sdl/sdl_mixer_entry.h"

namespace jig {
namespace {

// One decoded sound, owning its Mix_Chunk. It carries the address of the output that decoded it,
// so that Play can refuse samples made by another output.
class MixerSamples final : public AudioSamples {
 public:
  MixerSamples(const void* owner, Mix_Chunk* chunk) : owner(owner), chunk(chunk) {}
  // Mix_FreeChunk halts any channel still playing these samples.
  ~MixerSamples() override { Mix_FreeChunk(chunk); }
  MixerSamples(const MixerSamples&) = delete;
  MixerSamples& operator=(const MixerSamples&) = delete;

  // Loading converts samples to the device's format, so the length follows from the device's spec.
  // With 16-bit stereo at 44100 Hz a frame is 16 / 8 * 2 = 4 bytes, and 176400 bytes give 1
  // second. With no open device the result is 0.
  double Seconds() const override {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    return bytesPerFrame > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency : 0;
  }

  AudioPcm Pcm() const override {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The bytes are read as int16_t below, so a device opened in another sample format yields an
    // empty result.
    if (!Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) return {};
    // With 2 channels, 10 bytes are 5 samples, which round down to 4.
    const size_t count = chunk->alen / sizeof(int16_t) / channels * channels;  // whole frames only
    return {{reinterpret_cast<const int16_t*>(chunk->abuf), count}, channels, frequency};
  }

  // Compared by address, never dereferenced.
  const void* owner;
  Mix_Chunk* chunk;
};

class SdlAudioOutput final : public AudioOutput {
 public:
  SdlAudioOutput(const AudioDeviceOptions& options, const std::atomic<bool>* leftToTheSystem)
      : leftToTheSystem(leftToTheSystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = std::string("Could not start SDL audio: ") + SDL_GetError();
      return;
    }
    audioSubsystem = true;
    int alreadyOpen = 0;
    // A non-zero count means that someone in this process already opened the mixer. This output
    // then stays closed, and its destructor gives back only its SDL audio reference.
    if (Mix_QuerySpec(nullptr, nullptr, &alreadyOpen) != 0) {
      error = "The sound device is already open elsewhere";
    } else if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.chunkSize) != 0) {
      error = std::string("Could not open the sound device: ") + Mix_GetError();
    } else {
      Mix_Init(MIX_INIT_OGG);  // OGG decoding is built in too; this only loads optional decoders
      open = true;
      // SDL_mixer keeps the master volume across close and open: start unmuted whatever came before.
      Mix_MasterVolume(MIX_MAX_VOLUME);
      allocated = Mix_AllocateChannels(16);
      // Pushed from high to low because voices are taken from the back: channel 0 goes out first.
      for (int c = allocated - 1; c >= 0; --c) freeChannels.push_back(c);
    }
  }

  ~SdlAudioOutput() override {
    // Comes before the check of the flag, so that voices fall silent even when the device stays
    // open.
    if (open) Mix_HaltChannel(-1);
    // The mixer keeps running on silence until the process ends; every sample was freed already.
    if (leftToTheSystem && *leftToTheSystem) return;
    if (open) {
      Mix_CloseAudio();
      Mix_Quit();
    }
    // Balances SDL_InitSubSystem, also when the device itself did not open.
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool IsOpen() const override { return open; }
  const std::string& Error() const override { return error; }

  Result<std::unique_ptr<AudioSamples>> Decode(const std::string& path) override {
    return Wrap(open ? Mix_LoadWAV(path.c_str()) : nullptr);
  }
  Result<std::unique_ptr<AudioSamples>> Decode(std::span<const uint8_t> bytes) override {
    // SDL takes the size as an int, so a larger buffer would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return Failure{"too large"};
    SDL_RWops* rw = open ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr;
    // The 1 makes the loader free rw, whether or not decoding succeeds.
    return Wrap(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
  }

  // Gives a free channel, or -1 when the output is closed or the mixer cannot grow. With all 16 in
  // use it asks for 32 and pushes 31 down to 16, so the next voice gets 16.
  int AcquireVoice() override {
    if (!open) return -1;
    if (freeChannels.empty()) {
      const int grown = Mix_AllocateChannels(allocated * 2);
      for (int c = grown - 1; c >= allocated; --c) freeChannels.push_back(c);
      allocated = grown;
      if (freeChannels.empty()) return -1;
    }
    const int channel = freeChannels.back();
    freeChannels.pop_back();
    // A channel keeps the volume its last voice set, so it is reset for the new one.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
  }
  // Release a voice once: a second call would list the channel twice and let two voices share it.
  void ReleaseVoice(int channel) override {
    if (!open || channel < 0) return;
    Mix_HaltChannel(channel);
    freeChannels.push_back(channel);
  }

  void Play(int channel, const AudioSamples& samples, bool loop) override {
    const auto* mine = dynamic_cast<const MixerSamples*>(&samples);
    if (!open || channel < 0) return;
    // Foreign samples are not played, but the voice's previous sound still stops, as it would for
    // a new one.
    if (!mine || mine->owner != this) {
      Mix_HaltChannel(channel);
      return;
    }
    Mix_PlayChannel(channel, mine->chunk, loop ? -1 : 0);
  }
  void Stop(int channel) override {
    if (open && channel >= 0) Mix_HaltChannel(channel);
  }
  bool IsPlaying(int channel) const override { return open && channel >= 0 && Mix_Playing(channel) != 0; }
  void SetVolume(int channel, float volume) override {
    // SDL_mixer's full volume is 128, so 0.5 becomes 64.
    if (open && channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  }
  void SetMuted(bool muted) override {
    // The master volume silences every channel without touching their own volumes or play state, so a
    // muted game still knows which sounds are "playing".
    if (open) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
  }

 private:
  // Takes ownership of the chunk. For null, the reason is the mixer's last error, or the opening
  // error if the output never opened.
  Result<std::unique_ptr<AudioSamples>> Wrap(Mix_Chunk* chunk) {
    if (!chunk) return Failure{open ? Mix_GetError() : error};
    return std::unique_ptr<AudioSamples>(std::make_unique<MixerSamples>(this, chunk));
  }

  // Owned by the caller and may be null; it is read only on destruction, so it must outlive the
  // output.
  const std::atomic<bool>* leftToTheSystem;
  bool open = false;
  bool audioSubsystem = false;
  std::string error;
  int allocated = 0;
  // Used as a stack of the channels no voice holds.
  std::vector<int> freeChannels;
};

}  // namespace
}  // namespace jig

extern "C" __attribute__((visibility("default"))) void JigswapOpenMixer(const jig::AudioDeviceOptions& options,
                                                                        const std::atomic<bool>* leftToTheSystem,
                                                                        std::shared_ptr<jig::AudioOutput>& out) {
  out = std::make_shared<jig::SdlAudioOutput>(options, leftToTheSystem);
}
