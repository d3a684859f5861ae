#pragma once
#include <QString>

// Where a next/previous command goes, and whether it carries the current
// app's control context.
struct MixedPlaybackSkipCommandRoute {
    QString targetPackage;
    bool includesControlContext = false;

    bool operator==(const MixedPlaybackSkipCommandRoute&) const = default;
};
