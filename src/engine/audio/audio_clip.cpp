/*
 * Wraps a Mix_Chunk and works out its length and samples from the format the mixer reports. Both
 * queries give an empty result without a chunk or when Mix_QuerySpec returns 0.
 */
#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include "engine/audio/mixer_session.h"

namespace jig {

AudioClip::AudioClip(std::shared_ptr<MixerSession> s, Mix_Chunk* c, std::string n)
    : session(std::move(s)), chunk(c), name(std::move(n)) {}

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts any channel still playing these samples.
  if (chunk) Mix_FreeChunk(chunk);
}

double AudioClip::Seconds() const {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  // 16-bit stereo takes 16 / 8 * 2 = 4 bytes per frame, so 176400 bytes at 44100 Hz last one
  // second.
  const int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return bytesPerFrame > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame / frequency : 0;
}

AudioClip::Pcm AudioClip::Samples() const {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || format != AUDIO_S16SYS || channels <= 0) return {};
  const size_t count = chunk->alen / sizeof(int16_t) / channels * channels;  // whole frames only
  // The span points into the chunk's own buffer, so it must not be used after the clip is gone.
  return {{reinterpret_cast<const int16_t*>(chunk->abuf), count}, channels, frequency};
}

}  // namespace jig
