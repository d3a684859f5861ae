#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class Clock;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class DeviceDiscoveryControl;
class QJSEngine;
class QQmlEngine;

// What QML sees of the device session: the current device and its link, read
// through to the session, which owns them. The C++ controllers a page hands
// this façade read and ask through its interfaces; other C++ code is handed
// the interfaces themselves.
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
    MdnsDeviceProvider(CurrentDeviceSource& device, CurrentDeviceCommands& commands, DeviceDiscoveryControl& discovery,
                       Clock& clock, QObject* parent = nullptr);
    static MdnsDeviceProvider* create(QQmlEngine*, QJSEngine*);

    CurrentDeviceSource& device() const { return m_device; }
    CurrentDeviceCommands& commands() const { return m_commands; }
    DeviceDiscoveryControl& discovery() const { return m_discovery; }
    // The session's clock.
    Clock& clock() const { return m_clock; }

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
    CurrentDeviceSource& m_device;
    CurrentDeviceCommands& m_commands;
    DeviceDiscoveryControl& m_discovery;
    Clock& m_clock;
};
