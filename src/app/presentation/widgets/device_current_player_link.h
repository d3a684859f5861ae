/*
 * Declares the QML singleton that serves the player-link interface from five services it borrows
 * and does not own.
 */
#pragma once
#include "app_export.h"
#include "presentation/widgets/current_player_link.h"

class ApiService;
class DeviceCommandTransport;
class CurrentDeviceSource;
class NowPlayingCommands;
class QJSEngine;
class QQmlEngine;
class ShellServices;

// The app's link to the current player: the root builds one over the
// session, the command transport and the shell's readiness.
class APP_EXPORT DeviceCurrentPlayerLink : public CurrentPlayerLink {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    DeviceCurrentPlayerLink(CurrentDeviceSource& session, DeviceCommandTransport& transport, ApiService& api,
                            NowPlayingCommands& nowPlaying, ShellServices& shell, QObject* parent = nullptr);
    // The constructor needs arguments QML cannot supply, so the engine obtains the singleton
    // through this function, found by its exact name and signature.
    static DeviceCurrentPlayerLink* create(QQmlEngine*, QJSEngine*);

    bool isPrimaryControlAvailable() const override;
    bool isWebSocketConnected() const override;
    bool isDeviceReady() const override;
    QString deviceBaseUrl() const override;
    std::optional<NowPlayingSnapshot> nowPlayingSnapshot() const override;
    bool supportsNowPlayingV2() const override;
    QCoro::Task<std::optional<NowPlayingSnapshot>> readNowPlayingV2() override;

private:
    // Held by reference: these five cannot be null or replaced, and they have to outlive this
    // object.
    CurrentDeviceSource& m_session;
    DeviceCommandTransport& m_transport;
    ApiService& m_api;
    NowPlayingCommands& m_nowPlaying;
    ShellServices& m_shell;
};
