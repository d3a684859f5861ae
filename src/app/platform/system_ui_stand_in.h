#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Status-bar styling, the system settings page of the app and closing on
// request: a desktop window has no such bars or settings page, so the calls
// are only recorded (tests read them back).
class APP_EXPORT SystemUiStandIn : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemUi)
    QML_SINGLETON

public:
    // No default constructor: QML must take the root's instance from create().
    explicit SystemUiStandIn(QObject* parent) : QObject(parent) {}
    static SystemUiStandIn* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE void enterImmersiveSticky() { record(QStringLiteral("immersiveSticky")); }
    Q_INVOKABLE void enterEdgeToEdge() { record(QStringLiteral("edgeToEdge")); }
    // False: there is no settings page to open here.
    Q_INVOKABLE bool openAppSettings() {
        record(QStringLiteral("openAppSettings"));
        return false;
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
};
