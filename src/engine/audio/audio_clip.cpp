#include "engine/audio/audio_clip.h"

namespace jig {

AudioClip::AudioClip(std::shared_ptr<AudioOutput> o, std::unique_ptr<AudioSamples> s, std::string n)
    : output(std::move(o)), samples(std::move(s)), name(std::move(n)) {}

}  // namespace jig
