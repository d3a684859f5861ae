#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class Clock;
class QJSEngine;
class QQmlEngine;

// The app's clock for controllers that QML creates; tests hand them one over a fake clock.
class APP_EXPORT AppClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit AppClock(Clock& clock, QObject* parent = nullptr) : QObject(parent), m_clock(clock) {}
    static AppClock* create(QQmlEngine*, QJSEngine*);
    Clock& clock() const { return m_clock; }
    // The clock a page that QML makes is built on: the app root's, the one this singleton hands
    // out, read as the page is constructed so it never waits on another. With no root (a test
    // that builds its page itself) the system's; such tests hand their clock to the constructor.
    static Clock& forPages();

private:
    Clock& m_clock;
};
