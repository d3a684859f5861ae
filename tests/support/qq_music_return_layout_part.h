#pragma once
#include "layout_service_parts.h"

// QQ Music's known faults in the return check over every route; what its pages open with is its
// layout part's.
namespace LayoutRouteSweep {

inline const bool kQqMusicReturnLayoutPart = ServiceParts::add({
    [](PartStage&) { return std::make_unique<ServicePart>(); },
    [](const QString&) { return QVariantMap(); },
    [](const QString&) { return QStringList(); },
    {},
    {},
    {},
    {},
    {},
    {{"QqMusicContentDetailPage", "", "", "back, it does not stand where it was left",
      "a detail with no rows under its header: parts of the header sized by `visible` collapse while the page is covered, "
      "and the list, which counts a wheel as no movement and so still stands at its top, puts itself back at its "
      "beginning; QQ Music's pages are being reworked on another branch"}},
});

}  // namespace LayoutRouteSweep
