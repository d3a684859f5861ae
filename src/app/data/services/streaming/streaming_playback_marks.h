#pragma once
#include "app_export.h"
#include <QObject>

// A service's own marks on its songs changed (one it waits for the player to
// play, one it plays), beyond what the playback state tells: the lists that
// draw them read them again. Announced by the service, or for it by whoever
// wires it; one per registry.
class APP_EXPORT StreamingPlaybackMarks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void announce() { emit changed(); }

signals:
    void changed();
};
