// The desktop's web transport: libcurl's multi interface, polled without blocking. http and https
// (and file:// where the request's options allow it), certificates checked, redirects only to http
// or https, the size cap and the time limits enforced by curl itself.
#pragma once
#include <memory>

#include "engine/io/web_transport.h"

namespace jig {

std::unique_ptr<WebTransport> MakeCurlWebTransport();

}  // namespace jig
