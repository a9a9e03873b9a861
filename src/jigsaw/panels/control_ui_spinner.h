// LoadingSpinner: the loading animation of a pack-load button (the play button and every
// "more pictures" button). It sits on the button's first child, whose first child is the label and
// second child the spinning image: enabled, it hides the label, shows the image and turns it, and
// shows the downloader's progress ("2/5") on `progressLabel`. ControlUI enables it when a pack
// starts loading and disables it when the button is restored.
#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class ImageDownloadScript;
class Text;

class LoadingSpinner final : public Component {
  JIG_COMPONENT(LoadingSpinner)

 public:
  void Describe(Inspector& in) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  float degreesPerSecond = -360;
  Ref<ImageDownloadScript> downloader;  // optional: where the progress comes from
  Ref<Text> progressLabel;              // optional: shown while loading
};

}  // namespace jig
