#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

class LocaleProvider;
class CurrentDeviceSource;
class DeviceDiscoveryControl;
class QJSEngine;
class QQmlEngine;

// Feeds DeviceConnectingDialog: re-evaluates its line on every notification
// of the device session and on a language change, so one open dialog
// follows restoring -> reconnecting -> connecting without closing.
class APP_EXPORT DeviceConnectingStatus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    DeviceConnectingStatus(CurrentDeviceSource& session, DeviceDiscoveryControl& discovery, LocaleProvider& locale,
                           QObject* parent = nullptr);
    static DeviceConnectingStatus* create(QQmlEngine*, QJSEngine*);

    QString message() const { return m_message; }

signals:
    void messageChanged();

private:
    void refresh();

    CurrentDeviceSource& m_session;
    DeviceDiscoveryControl& m_discovery;
    LocaleProvider& m_locale;
    QString m_message;
};
