#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_notify.h"
#include "data/services/dac/dac_net_remote_target.h"
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_tunnel_snapshot.h"
#include "providers/dac_device_provider.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class ClockTimer;
class DacInputsProvider;
class DacNotifySession;
class DacVolumeProvider;
class QJSEngine;
class QQmlEngine;

// What the connected DAC plays: the full refresh and its polls, transport and
// seeking, and each notification batch applied to the shown state. Follows
// the link: polls while it is up.
class APP_EXPORT DacPlaybackProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qint64 kPlaybackPollMs = 5000;
    static constexpr qint64 kPositionPollMs = 1000;
    static constexpr qint64 kPositionReadTimeoutMs = 1200;
    static constexpr qint64 kDelayedRefreshMs = 800;
    static inline const QString kPlayControlNode = QStringLiteral("netRemote.play.control");
    static inline const QString kPlayPositionNode = QStringLiteral("netRemote.play.position");
    // The playback nodes of one full refresh, in reply order.
    static const QStringList& playbackNodes();

    DacPlaybackProvider(DacDeviceProvider& link, DacNotifySession& notifies, DacVolumeProvider& volume,
                        DacInputsProvider& inputs, QObject* parent = nullptr);
    ~DacPlaybackProvider() override;
    static DacPlaybackProvider* create(QQmlEngine*, QJSEngine*);

    // Transport: play-control 1 play, 2 pause, 3 next, 4 previous; a refused command answers false.
    QCoro::Task<bool> togglePlayPause();
    QCoro::Task<bool> nextTrack();
    QCoro::Task<bool> previousTrack();
    QCoro::Task<bool> seekToProgress(double fraction);
    QCoro::Task<bool> seekToPositionMs(qint64 ms);
    // The full playback refresh: the playback nodes first (shown at once),
    // then the tunnel's format, port, identity and volume; true when the final state was built.
    QCoro::Task<bool> refreshPlayback();
    QCoro::Task<bool> refreshPosition();
    bool playbackRefreshing() const { return m_playbackRefreshing; }
    bool playbackPolling() const { return m_playbackTimer != nullptr; }
    bool positionPolling() const { return m_positionTimer != nullptr; }
    // One batch of the notification long poll, applied to the shown state.
    void applyNetRemoteNotifies(const QList<DacNetRemoteNotify>& batch);

signals:
    void changed();

private:
    struct PlaybackNodeValues;
    void linkUp();
    void stopPolls();
    void forget();
    void dropReadsInFlight();
    void sessionRecovered();
    void startPlaybackPolling();
    void syncPositionPolling();
    void startPositionPolling();
    void stopPositionPolling();
    void requestImmediatePlaybackRefresh(const QString& reason);
    QCoro::Task<> runImmediatePlaybackRefresh(QString reason);
    QCoro::Task<> refreshPlaybackAfterDelay();
    void finishPlaybackRefresh(const DacDeviceProvider::ConnectionContext& context);
    bool isPlaybackRefreshSourceCurrent(int revisionAtStart, std::optional<qint64> pendingAtStart,
                                        std::optional<qint64> readId, const QString& stage) const;
    void logPlaybackValues(const QList<QVariant>& values);
    // Written only when what the DAC says of itself changed.
    void logIdentityValue(const std::optional<QString>& friendlyName, const std::optional<QString>& version,
                          const std::optional<DacDeviceIdentity>& identity);
    DacPlaybackState buildPlaybackState(const PlaybackNodeValues& v, std::optional<qint64> sourceId,
                                        std::optional<QString> sourceLabel, std::optional<DacDeviceIdentity> identity,
                                        const DacNetRemoteTarget& target) const;
    QCoro::Task<std::optional<DacTunnelSnapshot>> readTunnelSnapshots(DacNetRemoteTarget target, std::optional<qint64> sourceId,
                                                                      int sourceRevision, DacDeviceProvider::ConnectionContext context);
    QCoro::Task<bool> setPlaybackControl(int control);

    DacDeviceProvider& m_link;
    DacNotifySession& m_notifies;
    DacVolumeProvider& m_volume;
    DacInputsProvider& m_inputs;
    std::unique_ptr<ClockTimer> m_playbackTimer;
    std::unique_ptr<ClockTimer> m_positionTimer;
    bool m_playbackRefreshing = false;
    bool m_positionRefreshing = false;
    std::optional<QString> m_queuedRefreshReason;
    QString m_lastPlaybackValuesLine;
    QString m_lastIdentityLine;
    std::optional<DacDeviceProvider::ValueSource> m_identitySource;
};
