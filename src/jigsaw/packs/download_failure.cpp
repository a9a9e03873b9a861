/*
 * Sorts a finished web request into a DownloadFailure from its error text, status and byte count,
 * keeping no state. Pictures and the list have separate rules: the same 404 with an error gives
 * NotAPicture for one and UnreadableList for the other. Both must run after the request is done.
 */
#include "jigsaw/packs/download_failure.h"

#include <cctype>
#include <string>

#include "engine/io/web_request.h"

namespace jig {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Only `text` is lowered, so `prefix` must be lower case already; the cast keeps bytes above
    // 127 from reaching tolower as negative values, which is undefined.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool IsWebAddress(std::string_view address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

}  // namespace

const char* EnumName(DownloadFailure failure) {
  switch (failure) {
    case DownloadFailure::None:
      return "None";
    case DownloadFailure::NoConnection:
      return "NoConnection";
    case DownloadFailure::ServerError:
      return "ServerError";
    case DownloadFailure::UnreadableList:
      return "UnreadableList";
    case DownloadFailure::NotAPicture:
      return "NotAPicture";
  }
  return "None";
}

DownloadFailure ClassifyPictureRequest(const WebRequest& request, std::string_view address) {
  if (request.Error().empty()) return DownloadFailure::None;
  // Tested before the status: a refused non-web address with no status would otherwise end as
  // NoConnection and fail the whole pack.
  if (!IsWebAddress(address)) return DownloadFailure::NotAPicture;
  const int status = request.Status();
  if (status >= 500) return DownloadFailure::ServerError;
  // 4xx: the server has no such picture; 3xx with an error: a redirect the game will not follow;
  // 2xx with an error: an answer too large to be a picture.
  if (status >= 200) return DownloadFailure::NotAPicture;
  return DownloadFailure::NoConnection;
}

DownloadFailure ClassifyListRequest(const WebRequest& request) {
  const int status = request.Status();
  if (!request.Error().empty()) {
    if (status >= 500) return DownloadFailure::ServerError;
    return status >= 200 ? DownloadFailure::UnreadableList : DownloadFailure::NoConnection;
  }
  // Without an error the status is not consulted; zero bytes alone make the list unreadable.
  return request.BytesReceived() == 0 ? DownloadFailure::UnreadableList : DownloadFailure::None;
}

}  // namespace jig
