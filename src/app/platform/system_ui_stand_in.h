#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <functional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Status-bar styling, the system settings and closing on request. A desktop
// window has no such bars, so those calls are only recorded (tests read them
// back); the settings open the desktop's network settings where it has them.
class APP_EXPORT SystemUiStandIn : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemUi)
    QML_SINGLETON

public:
    // No default constructor: QML must take the root's instance from create().
    explicit SystemUiStandIn(QObject* parent);
    static SystemUiStandIn* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void enterImmersiveSticky() { record(QStringLiteral("immersiveSticky")); }
    Q_INVOKABLE void enterEdgeToEdge() { record(QStringLiteral("edgeToEdge")); }
    // False when the desktop has no network settings to open.
    Q_INVOKABLE bool openAppSettings() {
        record(QStringLiteral("openAppSettings"));
        return m_openSettings ? m_openSettings() : false;
    }
    // Tests replace what opens the settings.
    void setSettingsOpener(std::function<bool()> open) { m_openSettings = std::move(open); }
    Q_INVOKABLE void closeApp();

    QStringList calls() const { return m_calls; }

signals:
    void called(const QString& what);

private:
    void record(const QString& what) {
        m_calls << what;
        emit called(what);
    }
    QStringList m_calls;
    std::function<bool()> m_openSettings;
};
