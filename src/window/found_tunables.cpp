/*
 * Restores or removes GLIBC_TUNABLES as the launcher's record says, then drops the record.
 */
#include "window/found_tunables.h"
#include <cstdlib>
#include <cstring>

namespace FoundTunables {
void handBack() {
    const char* found = std::getenv("VSN_FOUND_GLIBC_TUNABLES");
    if (!found) return;
    // A bare "set:" restores an empty value.
    if (std::strncmp(found, "set:", 4) == 0)
        setenv("GLIBC_TUNABLES", found + 4, 1);
    else
        unsetenv("GLIBC_TUNABLES");
    // Comes last: `found` points into this variable.
    unsetenv("VSN_FOUND_GLIBC_TUNABLES");
}
}  // namespace FoundTunables
