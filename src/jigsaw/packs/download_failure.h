// DownloadFailure: why a picture list or a picture did not arrive, as the player is told it.
// A connection error (no answer, a refused port, a time-out) is worth retrying and rolls the pack
// back; a server error is worth retrying later; a picture the server does not have, or bytes that
// are not a picture, will not get better by asking again at once: that picture is marked
// unavailable and the rest of its pack loads.
#pragma once
#include <string_view>

namespace jig {

class WebRequest;

enum class DownloadFailure { None, NoConnection, ServerError, UnreadableList, NotAPicture };
const char* EnumName(DownloadFailure failure);

// A finished request's failure, before its bytes are looked at; None when it succeeded. `address`
// is what was asked for: an address that is not http or https is never a picture.
DownloadFailure ClassifyPictureRequest(const WebRequest& request, std::string_view address);
// The picture list's failure: an answer without a list (missing, or empty) is an unreadable list.
DownloadFailure ClassifyListRequest(const WebRequest& request);
// Whether the picture stays unavailable for now instead of failing its pack.
inline bool IsLastingFailure(DownloadFailure failure) { return failure == DownloadFailure::NotAPicture; }

}  // namespace jig
