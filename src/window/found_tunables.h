#pragma once
#include "window/window_export.h"

// The launcher (packaging/vessany-home) sets glibc's allocator setting for this program alone and
// says what it found in VSN_FOUND_GLIBC_TUNABLES: "set:<value>" or "unset".
namespace FoundTunables {
// Called first in main: GLIBC_TUNABLES back as the launcher found it, for what the program starts.
WINDOW_EXPORT void handBack();
}  // namespace FoundTunables
