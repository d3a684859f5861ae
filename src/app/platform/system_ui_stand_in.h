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
    // Whether openAppSettings() has anything to open: a button that would do
    // nothing is hidden instead. Asked once per page, so a program installed
    // meanwhile shows up on the next visit.
    Q_INVOKABLE bool canOpenAppSettings() const { return m_canOpenSettings ? m_canOpenSettings() : false; }
    // Tests replace what opens the settings.
    void setSettingsOpener(std::function<bool()> open, std::function<bool()> available = [] { return true; }) {
        m_openSettings = std::move(open);
        m_canOpenSettings = std::move(available);
    }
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
    std::function<bool()> m_canOpenSettings;
};
