#include "engine/audio/mixer_session.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.h"

namespace jig {

std::shared_ptr<MixerSession> MixerSession::Open(const AudioDeviceOptions& options) {
  auto session = std::make_shared<MixerSession>(Token{});
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    session->error = std::string("Could not start SDL audio: ") + SDL_GetError();
  } else {
    session->audioSubsystem = true;
    int alreadyOpen = 0;
    if (Mix_QuerySpec(nullptr, nullptr, &alreadyOpen) != 0) {
      // SDL_mixer has one device per process and shares its channel numbers; a second owner would
      // stop the first one's sounds.
      session->error = "The sound device is already open elsewhere";
    } else if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, options.outputChannels, options.chunkSize) != 0) {
      session->error = std::string("Could not open the sound device: ") + Mix_GetError();
    } else {
      Mix_Init(MIX_INIT_OGG);  // OGG decoding is built in too; this only loads optional decoders
      session->open = true;
      // SDL_mixer keeps the master volume across close and open: start unmuted whatever came before.
      Mix_MasterVolume(MIX_MAX_VOLUME);
      Mix_QuerySpec(&session->frequency, nullptr, nullptr);
      session->allocated = Mix_AllocateChannels(16);
      for (int c = session->allocated - 1; c >= 0; --c) session->freeChannels.push_back(c);
    }
  }
  if (!session->open) Log::Warning(session->error + "; the game runs without sound");
  return session;
}

MixerSession::~MixerSession() {
  if (open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerSession::AcquireChannel() {
  if (!open) return -1;
  if (freeChannels.empty()) {
    const int grown = Mix_AllocateChannels(allocated * 2);
    for (int c = grown - 1; c >= allocated; --c) freeChannels.push_back(c);
    allocated = grown;
    if (freeChannels.empty()) return -1;
  }
  const int channel = freeChannels.back();
  freeChannels.pop_back();
  Mix_Volume(channel, MIX_MAX_VOLUME);
  return channel;
}

void MixerSession::ReleaseChannel(int channel) {
  if (!open || channel < 0) return;
  Mix_HaltChannel(channel);
  freeChannels.push_back(channel);
}

void MixerSession::SetMuted(bool mute) {
  muted = mute;
  // The master volume silences every channel without touching their own volumes or play state, so a
  // muted game still knows which sounds are "playing".
  if (open) Mix_MasterVolume(mute ? 0 : MIX_MAX_VOLUME);
}

}  // namespace jig
