#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;

// The Apple Music song handed to the device and not yet confirmed, the one
// it confirmed, and the 30 s confirmation timer between them.
class APP_EXPORT AppleMusicPlaybackStaging : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kConfirmationTimeoutMs = 30'000;
    static inline const QString kTimeoutMessage = QStringLiteral("Apple Music 播放确认超时");
    static inline const QString kPlaybackFailedMessage = QStringLiteral("Apple Music 播放失败");
    static inline const QString kPackage = QStringLiteral("com.vessany.vsnapplemusic");

    enum class State { preparing, playing, paused, stopped, failed, unknown };
    static State parseState(const QString& text);

    // What a device state frame may do, decided before anything changes.
    struct FrameVerdict {
        bool apply = false;
        QString logLine;  // set when the frame is refused with a reason worth logging
    };

    explicit AppleMusicPlaybackStaging(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicPlaybackStaging() override;

    // Makes the song pending and (re)starts the 30 s; false for a blank id.
    bool stage(const QString& songId, const std::optional<QString>& requestId);
    // Keeps the request pending but remembers what to say if it times out.
    bool defer(const QString& songId, const QString& message, const std::optional<QString>& requestId);
    bool matchesPending(const QString& songId, const std::optional<QString>& requestId) const;
    void clearPending();

    FrameVerdict assessStateFrame(const QString& stateText, const QString& songId, const QString& requestId) const;
    // State changes of an accepted frame.
    void onPreparing(const QString& songId, const QString& requestId);
    void onPlaying(const QString& songId, const QString& requestId);
    void onError(const QString& songId);
    void onStopped();
    // The real-time progress confirmed the acknowledged pending song.
    void confirmPending();
    void acknowledge() { m_acknowledged = true; }

    bool isPreparing() const { return m_pendingSongId.has_value(); }
    std::optional<QString> pendingSongId() const { return m_pendingSongId; }
    std::optional<QString> pendingRequestId() const { return m_pendingRequestId; }
    bool isAcknowledged() const { return m_acknowledged; }
    QString failureMessage() const { return m_failureMessage; }
    std::optional<QString> confirmedSongId() const { return m_confirmedSongId; }
    std::optional<QString> confirmedRequestId() const { return m_confirmedRequestId; }
    bool isTimerRunning() const;

signals:
    // The pending song was not confirmed within 30 s.
    void confirmationTimedOut(const QString& songId, const QString& message, const std::optional<QString>& requestId);

private:
    void stopTimer();

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::optional<QString> m_pendingSongId;
    std::optional<QString> m_pendingRequestId;
    bool m_acknowledged = false;
    QString m_failureMessage = kTimeoutMessage;
    std::optional<QString> m_confirmedSongId;
    std::optional<QString> m_confirmedRequestId;
};
