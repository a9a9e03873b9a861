#include "platform/headless/null_backend.h"
