#pragma once
#include "app_export.h"
#include <QString>
#include <QStringList>

// How the player's app lists name a service's app, in one value that Discover's rows, Home and the
// favourites tab all ask: the names it is listed under, read as `fold` says; and the parts any
// spelling of it holds (lower case), which count only when the question is whether it is installed.
struct APP_EXPORT StreamingAppMatch {
    enum class Fold { exact, ignoringCaseAndSpace, ignoringCaseSpaceAndDashes };
    // A row of the list is the app only by one of its names; an installed app may be any spelling of it.
    enum class Reading { row, installed };

    QStringList names;
    Fold fold = Fold::exact;
    QStringList parts;

    bool matches(const QString& appName, Reading reading = Reading::row) const;
};
