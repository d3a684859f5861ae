#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/music_progress.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class ForegroundPollSession;
class ForegroundPollSink;
class StreamingPlaybackHookSet;

// While the app is in front and the player is reachable over HTTP main, asks
// it every 2 s for pending remote input and for what it plays, and hands the
// playback half to the playback state. Answers that arrive after the current
// player changed are dropped.
class APP_EXPORT ForegroundDevicePoll : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kIntervalMs = 2'000;
    using RemoteInputHalf = std::function<QCoro::Task<>(QString reason)>;
    using UiReadyWait = std::function<QCoro::Task<>()>;

    ForegroundDevicePoll(ForegroundPollSession& session, Clock& clock, QObject* parent = nullptr);
    ~ForegroundDevicePoll() override;

    // Without a sink the playback half is skipped.
    void setSink(ForegroundPollSink* sink) { m_sink = sink; }
    void setRemoteInputHalf(RemoteInputHalf half) { m_remoteInputHalf = std::move(half); }
    void setUiReadyWait(UiReadyWait wait) { m_uiReadyWait = std::move(wait); }
    // The streaming services' say over the now-playing sample (the registry's
    // set, which outlives the poll); without it no service asks for more.
    void setPlaybackHooks(const StreamingPlaybackHookSet& hooks) { m_playbackHooks = &hooks; }

    // "sn:" + trimmed serial, else "address:" + address + ":" + port; none without a device.
    static std::optional<QString> deviceKeyFor(const std::optional<ServiceInfo>& device);
    std::optional<QString> currentDmpDeviceKey() const;

    bool isRunning() const { return m_timer != nullptr; }
    bool isAppResumed() const { return m_isAppResumed; }
    void setAppResumed(bool resumed) { m_isAppResumed = resumed; }
    bool shouldPollForegroundDeviceState() const;
    bool shouldRefreshPlaybackViaHttp() const;
    bool isCurrentDmpDevice(const std::optional<QString>& key) const;

    // One cycle: the remote input half and (without a DAC session) the
    // playback half side by side.
    QCoro::Task<> pollForegroundDeviceState(QString reason);

public slots:
    // Callers: resume ("app_resumed"), regained primary control
    // ("provider_state_connected") and every new HTTP main connection.
    void startCurrentPlayingHttpPolling(const QString& reason);
    void stopCurrentPlayingHttpPolling(const QString& reason);

private:
    QCoro::Task<> refreshCurrentPlayingViaHttp(QString reason);
    QCoro::Task<> runCurrentPlayingRefresh(QString reason, QString key);
    QCoro::Task<> refreshPlaybackProgressViaHttp(std::optional<MusicModel> model, QString reason, QString key,
                                                 std::optional<MusicProgress> preloadedProgress,
                                                 qint64 clientRequestStartedAtElapsedMs);
    void syncHttpCurrentMetadataIfSourceMatches(const std::optional<MusicModel>& model,
                                                qint64 clientRequestStartedAtElapsedMs,
                                                const std::optional<QString>& sourcePackage, const QString& reason);
    void onTick();

    ForegroundPollSession& m_session;
    Clock& m_clock;
    ForegroundPollSink* m_sink = nullptr;
    const StreamingPlaybackHookSet* m_playbackHooks = nullptr;
    RemoteInputHalf m_remoteInputHalf;
    UiReadyWait m_uiReadyWait;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_isAppResumed = true;
    bool m_isNowPlayingSyncRunning = false;
};
