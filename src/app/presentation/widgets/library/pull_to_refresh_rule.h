#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// When a list pulled past its top asks for a refresh.
class APP_EXPORT PullToRefreshRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kTriggerDistance = 72;
    static constexpr double kIndicatorSize = 36;

    using QObject::QObject;
    // 0 to 1: how far the pull is towards a refresh (the top overshoot is negative).
    Q_INVOKABLE static double progress(double verticalOvershoot);
    // A release past the trigger distance refreshes, unless one already runs.
    Q_INVOKABLE static bool refreshesOnRelease(double verticalOvershoot, bool refreshing);
    Q_INVOKABLE static double triggerDistance() { return kTriggerDistance; }
};
