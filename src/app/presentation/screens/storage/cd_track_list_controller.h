#pragma once
#include "app_export.h"
#include "data/models/playback/current_cd_payload.h"
#include "presentation/screens/storage/storage_browse_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The audio CD in the player's drive. The drive is read again on a schedule
// that follows its state (often while it reads, rarely once settled, never
// after an error), reading gives up after 60 s, one load runs at a time and
// calls meanwhile collapse into one. A tap plays a track by disc id and
// number and waits 18 s for the player's now playing to name it; the row the
// player names is marked.
class APP_EXPORT CdTrackListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StorageBrowseServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // The page polls only while it is on top and the app is in the foreground.
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY pollingChanged)
    Q_PROPERTY(bool inForeground READ inForeground WRITE setInForeground NOTIFY pollingChanged)
    // "reading", "ready", "noDisc", "unsupportedDisc" or "error".
    Q_PROPERTY(QString state READ state NOTIFY payloadChanged)
    // Rows {number, title, artist}.
    Q_PROPERTY(QVariantList tracks READ tracks NOTIFY payloadChanged)
    // Track numbers; 0 for none.
    Q_PROPERTY(int pendingTrack READ pendingTrack NOTIFY selectionChanged)
    Q_PROPERTY(int playingTrack READ playingTrack NOTIFY selectionChanged)
    Q_PROPERTY(bool devicePlaying READ devicePlaying NOTIFY selectionChanged)

public:
    explicit CdTrackListController(QObject* parent = nullptr);
    explicit CdTrackListController(Clock& clock, QObject* parent = nullptr);
    ~CdTrackListController() override;

    StorageBrowseServices* services() const { return m_services; }
    void setServices(StorageBrowseServices* services);
    bool routeCurrent() const { return m_routeCurrent; }
    void setRouteCurrent(bool current);
    bool inForeground() const { return m_inForeground; }
    void setInForeground(bool foreground);
    QString state() const;
    QVariantList tracks() const;
    int pendingTrack() const { return m_pendingTrack; }
    int playingTrack() const { return m_playingTrack; }
    bool devicePlaying() const { return m_devicePlaying; }
    const CurrentCdPayload& payload() const { return m_payload; }

    // The first read; a new reading limit starts.
    Q_INVOKABLE void start();
    // Retry and pull to refresh: a new reading limit.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void playTrack(int trackNumber);

signals:
    void servicesChanged();
    void pollingChanged();
    void payloadChanged();
    void selectionChanged();
    // A catalogue key for the snack bar, which replaces the one shown.
    void snackRequested(const QString& key);

private:
    bool canPoll() const { return m_started && m_routeCurrent && m_inForeground; }
    qint64 now() const;
    std::unique_ptr<ClockTimer> makeTimer(void (CdTrackListController::*slot)());
    void load(bool resetPollingCycle);
    QCoro::Task<> runLoad(bool resetPollingCycle);
    void applyPayload(CurrentCdPayload payload);
    void showPayload(const CurrentCdPayload& payload);
    void scheduleNextLoad(const CurrentCdPayload& payload);
    void armReadingTimeout();
    void onPollTimer();
    void onReadingTimeout();
    void onConfirmationTimeout();
    void syncPlaybackSelection();
    void invalidatePlaybackSelection();
    QCoro::Task<> runPlay(QString discId, int trackNumber);
    void handlePlayRejected(const QString& reason);
    void stopTimers();

    QPointer<StorageBrowseServices> m_services;
    Clock& m_clock;
    CurrentCdPayload m_payload;
    std::unique_ptr<ClockTimer> m_pollTimer;
    std::unique_ptr<ClockTimer> m_readingTimer;
    std::unique_ptr<ClockTimer> m_confirmTimer;
    std::optional<qint64> m_readingDeadline;
    std::optional<qint64> m_metadataPendingSince;
    quint64 m_loadGeneration = 0;
    quint64 m_playGeneration = 0;
    quint64 m_confirmGeneration = 0;
    int m_pendingTrack = 0;
    int m_playingTrack = 0;
    bool m_devicePlaying = false;
    bool m_loadInFlight = false;
    bool m_reloadRequested = false;
    bool m_reloadResetsCycle = false;
    bool m_started = false;
    bool m_routeCurrent = true;
    bool m_inForeground = true;
};
