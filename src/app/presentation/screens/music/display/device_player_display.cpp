/*
 * Gives the display sheets the player's commands and the bundled VU previews, which are loaded
 * once at construction, and passes on the session's device notifications.
 */
#include "presentation/screens/music/display/device_player_display.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"
#include "core/log/log_categories.h"
#include <QDebug>

DevicePlayerDisplay::DevicePlayerDisplay(PlayerDisplayCommands& commands, DeviceCommandTransport& transport,
                                         CurrentDeviceSource& session, QObject* parent)
    : QObject(parent), m_commands(commands), m_transport(transport) {
    QString error;
    // A failed load is not fatal: the list stays empty and the reason is logged.
    if (auto styles = VuDisplayStyle::load(&error))
        m_appVuStyles = *styles;
    else
        qCWarning(lcUi).noquote() << "[PlayerDisplay] VU previews not loaded:" << error;
    // Emitted without comparing devices, so listeners must check for themselves whether theirs is
    // still current.
    session.observeCurrentDevice(this, [this] { emit deviceChanged(); });
}

DevicePlayerDisplay* DevicePlayerDisplay::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::playerDisplay);
}

bool DevicePlayerDisplay::isReachable() const {
    return m_transport.isPrimaryControlAvailable() || m_transport.isWebSocketConnected();
}
#include "moc_device_player_display.cpp"
