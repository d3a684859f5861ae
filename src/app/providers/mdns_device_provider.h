#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class DeviceSession;
class QJSEngine;
class QQmlEngine;

// What QML sees of the device session: the current device and its link, read
// through to the session (data/services/session/device_session.h), which owns
// them. C++ code uses the session itself.
class APP_EXPORT MdnsDeviceProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY changed)
    Q_PROPERTY(bool isHttpMainOnline READ isHttpMainOnline NOTIFY changed)
    Q_PROPERTY(bool isReachable READ isReachable NOTIFY changed)
    Q_PROPERTY(bool hasCurrentDevice READ hasCurrentDevice NOTIFY changed)
    Q_PROPERTY(QString currentDeviceName READ currentDeviceName NOTIFY changed)
    Q_PROPERTY(QString currentDeviceAddress READ currentDeviceAddress NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString connectionDiagnosticMessage READ connectionDiagnosticMessage NOTIFY changed)
    Q_PROPERTY(bool isWebSocketConnected READ isWebSocketConnected NOTIFY changed)

public:
    explicit MdnsDeviceProvider(DeviceSession& session, QObject* parent = nullptr);
    static MdnsDeviceProvider* create(QQmlEngine*, QJSEngine*);

    DeviceSession& session() const { return m_session; }

    bool isConnecting() const;
    bool isHttpMainOnline() const;
    bool isReachable() const;
    bool hasCurrentDevice() const;
    QString currentDeviceName() const;
    QString currentDeviceAddress() const;
    QString errorMessage() const;
    QString connectionDiagnosticMessage() const;
    bool isWebSocketConnected() const;
    // Renames the current player in the session and the saved devices.
    Q_INVOKABLE void updateCurrentDeviceName(const QString& name);

signals:
    void changed();

private:
    DeviceSession& m_session;
};
