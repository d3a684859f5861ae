#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Whether the app plays its transitions or cuts them to their end. Qt offers
// no platform reduced-motion setting, so motion is full until the app (or a
// test) says otherwise; every screen asks this one object.
class APP_EXPORT MotionPreference : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)

public:
    // No default: QML must take the app's own through create().
    explicit MotionPreference(QObject* parent) : QObject(parent) {}

    // The app's own.
    static MotionPreference& instance();
    static MotionPreference* create(QQmlEngine*, QJSEngine*);

    bool reducedMotion() const { return m_reduced; }
    void setReducedMotion(bool reduced);
    // A transition's length: none while motion is reduced.
    int durationFor(int fullMs) const { return m_reduced ? 0 : fullMs; }

signals:
    void reducedMotionChanged();

private:
    bool m_reduced = false;
};
