#pragma once
#include "app_export.h"
#include "data/models/playback/vu_display_style.h"
#include <QObject>
#include <qqmlregistration.h>

class DeviceCommandTransport;
class CurrentDeviceSource;
class PlayerDisplayCommands;
class QJSEngine;
class QQmlEngine;

// What the display sheets use of the current player: its display commands,
// whether it can be reached at all, and the VU previews bundled with the app.
// The root builds one; sheets pass it to their controller.
class APP_EXPORT DevicePlayerDisplay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DevicePlayerDisplay(PlayerDisplayCommands& commands, DeviceCommandTransport& transport, CurrentDeviceSource& session,
                        QObject* parent = nullptr);
    static DevicePlayerDisplay* create(QQmlEngine*, QJSEngine*);

    PlayerDisplayCommands& commands() const { return m_commands; }
    // Over HTTP, or at least over the WebSocket.
    bool isReachable() const;
    const QList<VuDisplayStyle>& appVuStyles() const { return m_appVuStyles; }

signals:
    // The session's one change notification: the current device may be another.
    void deviceChanged();

private:
    PlayerDisplayCommands& m_commands;
    DeviceCommandTransport& m_transport;
    QList<VuDisplayStyle> m_appVuStyles;
};
