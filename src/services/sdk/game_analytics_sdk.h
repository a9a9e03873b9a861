// GameAnalyticsSdk: the GameAnalytics SDK as the GA_Analytics adapter calls it: initialization,
// progression events (status and one or two progression names) and ad events (action, ad type,
// ad SDK name, placement). The run's instance lives in AnalyticsSdks.
#pragma once
#include <string>

namespace jig {

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };

const char* EnumName(GAProgressionStatus status);
const char* EnumName(GAAdAction action);
const char* EnumName(GAAdType type);

class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;

  virtual void Initialize() = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01) = 0;
  virtual void NewProgressionEvent(GAProgressionStatus status, const std::string& progression01,
                                   const std::string& progression02) = 0;
  virtual void NewAdEvent(GAAdAction action, GAAdType adType, const std::string& adSdkName,
                          const std::string& adPlacement) = 0;
};

}  // namespace jig
