// EngineContext: the World service through which components reach the engine's explicit
// services: the key-value store, settings, asset folders, fonts, the sound device, reachability,
// the platform's device (folders, language) and the web request pool (polled here once per frame; Request(url) starts a
// request on it). The app (or a test) owns the services and hands them in; a missing one reads as
// null and callers fall back quietly.
#pragma once
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/io/web_request.h"

namespace jig {

class KeyValueStore;
class Settings;
class Assets;
class FontLibrary;
class AudioDevice;
class AudioPlayListener;
class Reachability;
class Translations;
class Device;

class EngineContext final : public WorldService {
 public:
  explicit EngineContext(World& world) : WorldService(world) {}
  static EngineContext& Of(World& world) { return world.Service<EngineContext>(); }

  int Order() const override { return -200; }
  void EarlyUpdate() override;

  // A GET on this world's pool, moved on once per frame; awaitable in a frame routine. Without a
  // pool the request is done at once with an error, so nobody waits for ever.
  std::shared_ptr<WebRequest> Request(std::string url, const WebRequestOptions& options = {}) const;

  KeyValueStore* store = nullptr;
  Settings* settings = nullptr;
  Assets* assets = nullptr;
  FontLibrary* fonts = nullptr;
  AudioDevice* audio = nullptr;
  AudioPlayListener* audioListener = nullptr;  // told of every clip a sound source starts or stops
  Reachability* reachability = nullptr;
  WebRequestPool* web = nullptr;
  Translations* translations = nullptr;  // null: English (Translations::Fallback)
  Device* device = nullptr;  // folders, language and network of the system the game runs on
  std::string dataDir;
  std::string thumbnailsDir;  // a cache: empty means <dataDir>/photo_thumbnails
  bool dataReadOnly = false;  // another game holds the data folder: read what is there, write nothing
};

}  // namespace jig
