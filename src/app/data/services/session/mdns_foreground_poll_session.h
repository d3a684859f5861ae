#pragma once
#include <functional>
#include "app_export.h"
#include "data/services/session/foreground_poll_session.h"
#include <QObject>

class ApiService;
class DeviceSession;
class NowPlayingApi;

// The poll's view of the app's device session: state from the session and
// the client, reads through the now-playing family client at the current
// device's address.
class APP_EXPORT MdnsForegroundPollSession : public QObject, public ForegroundPollSession {
    Q_OBJECT
public:
    MdnsForegroundPollSession(DeviceSession& session, ApiService& api, NowPlayingApi& nowPlaying,
                              QObject* parent = nullptr);

    bool isPrimaryControlAvailable() const override;
    std::optional<ServiceInfo> currentDevice() const override;
    std::optional<ServiceCapabilities> serviceCapabilities() const override;
    bool isMusicListRequestActive() const override;
    // The DAC service's answer once the root wires it; none without it.
    bool isDacSessionActive() const override { return m_dacSessionActive && m_dacSessionActive(); }
    void setDacSessionActive(std::function<bool()> active) { m_dacSessionActive = std::move(active); }

    QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(bool skipIfCurrentPlaylistRequestActive) override;
    QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(bool skipIfCurrentPlaylistRequestActive) override;
    QCoro::Task<std::optional<MusicProgress>> getMusicProgress() override;
    QCoro::Task<bool> ensureHttpMainConnectionRegistration(QString reason, bool force) override;

private:
    DeviceSession& m_session;
    ApiService& m_api;
    NowPlayingApi& m_nowPlaying;
    std::function<bool()> m_dacSessionActive;
    // Newest snapshot per service instance: a reply with a lower revision is older than it.
};
