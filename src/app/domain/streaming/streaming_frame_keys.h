#pragma once
#include "app_export.h"
#include <QStringList>

// The names a service's app gives a track's fields in the player's frames
// beyond the shared ones. Each service adds its own as the library loads, so
// the track record reads them without knowing the services.
namespace StreamingFrameKeys {
enum class Field { collect, isAudition, auditionFinal, trialBeginMs, trialEndMs };

struct Keys {
    Field field = Field::collect;
    QStringList before;  // asked before the shared names
    QStringList after;   // asked after them
    // Names of the field inside the track's display description ("name=value"), asked before the shared ones.
    QStringList inDescription;
};

// Always true, so a service can keep its keys in a static initializer.
APP_EXPORT bool add(const Keys& keys);

// `shared` with every service's names of `field` before and after it, in the order they were added.
APP_EXPORT QStringList around(Field field, const QStringList& shared);
// `shared` after every service's description names of `field`.
APP_EXPORT QStringList inDescription(Field field, const QStringList& shared);
}  // namespace StreamingFrameKeys
