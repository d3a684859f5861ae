#pragma once
#include "app_export.h"
#include <QString>
#include <functional>

class QObject;
class StreamingPlayFeedback;

// A place (a list page, a section of tiles) shows its service's one pending play in place of its
// own, so a tap there and the service's play path are one pending play. Only the place's own taps
// are its to say; when the service's goes, the place falls back to its own.
struct APP_EXPORT StreamingFeedbackShare {
    QObject* place;
    StreamingPlayFeedback* own;
    QString localeName;
    std::function<void(const QString&)> say;
    std::function<void()> fallBack;

    // The feedback the place uses once it shares `service` (its own when null) instead of `current`.
    StreamingPlayFeedback* share(StreamingPlayFeedback* current, StreamingPlayFeedback* service) const;
};
