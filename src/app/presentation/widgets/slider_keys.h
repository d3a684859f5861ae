#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

// The arrow keys on a slider or seek bar, as Qt's own sliders read them: up
// and towards the scale's end raise it, down and towards its start lower it;
// a scale that runs from the right (a mirrored one) turns left and right round.
class APP_EXPORT SliderKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // +1, -1, or 0 for a key that moves no slider (a modifier held, another key).
    Q_INVOKABLE static int step(int key, int modifiers, bool mirrored);
};
