#pragma once
#include "layout_service_parts.h"
#include <vector>

namespace LayoutRouteSweep {

// None today: a fault being mended where it is shared gets its row here until the change that mends it.
inline const std::vector<KnownFault> kKnownFaults = {
};

}  // namespace LayoutRouteSweep
