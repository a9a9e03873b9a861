/*
 * Keeps the mute choice in the store and the sound device in step, with the presence of the key
 * telling a player who chose from one who never did.
 */
#include "progress/sound_setting.h"

#include "engine/audio/audio_device.h"
#include "engine/io/key_value_store.h"
#include "engine/run/engine_context.h"

namespace jig {

bool SoundMuted(World& world) {
  EngineContext& ctx = EngineContext::Of(world);
  // HasKey comes first, since the default of 0 would make a missing choice look like sound on.
  if (ctx.store && ctx.store->HasKey(kSoundMutedKey)) return ctx.store->GetInt(kSoundMutedKey, 0) != 0;
  return ctx.audio && ctx.audio->IsMuted();
}

void SetSoundMuted(World& world, bool muted) {
  EngineContext& ctx = EngineContext::Of(world);
  if (ctx.store) ctx.store->SetInt(kSoundMutedKey, muted ? 1 : 0);
  if (ctx.audio) ctx.audio->SetMuted(muted);
}

void ApplySoundSetting(World& world) {
  EngineContext& ctx = EngineContext::Of(world);
  if (!ctx.store || !ctx.audio || !ctx.store->HasKey(kSoundMutedKey)) return;
  ctx.audio->SetMuted(ctx.store->GetInt(kSoundMutedKey, 0) != 0);
}

}  // namespace jig
