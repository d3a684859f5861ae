#pragma once
#include "app_export.h"
#include "features/remote_screen/domain/remote_screen_quality.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// Reads the receiver's statistics reports (the WebRTC statistics model:
// "inbound-rtp" and the older "track" reports) into a quality sample, and
// remembers when frames were last seen to progress, for the watchdogs.
// Times are monotonic ms, passed in by the caller.
class APP_EXPORT ReceiverVideoStats {
public:
    enum class Outcome { Sampled, NoReport, Failed };
    struct Poll {
        Outcome outcome = Outcome::NoReport;
        RemoteScreenQualityInput input;
        QString error;
    };

    // The first "inbound-rtp" report of video (or of no stated kind).
    static std::optional<QJsonObject> findInboundVideo(const QList<QJsonObject>& reports);

    // One poll over the report list in which the inbound report was found.
    Poll sample(const QList<QJsonObject>& reports, qint64 nowMs);

    // The screen drew a frame.
    void markVideoFrameRendered(qint64 nowMs);
    // The four progress times and two flags (a new track, the end of polling).
    void resetTelemetry();
    // Forgets the previous poll (polling stops).
    void forgetPreviousSample() { m_previous = {}; }
    // Also forgets the last frame time (clean-up).
    void clear();

    bool hasRecentVideoFrame(qint64 nowMs) const;
    bool hasReliableRuntimeVideoFrameStats(qint64 nowMs) const;
    bool hasRecentDecodedVideoFrame(qint64 nowMs) const;
    bool hasRecentEffectiveVideoFrame(qint64 nowMs) const;
    std::optional<qint64> lastVideoFrameAtMs() const { return m_lastVideoFrameAt; }

private:
    struct Sample {
        std::optional<qint64> framesDecoded, framesReceived, framesRendered, framesDropped;
        std::optional<qint64> jitterBufferEmittedCount, freezeCount;
        std::optional<double> jitterBufferDelay;
        std::optional<qint64> atMs;
    };

    Sample m_previous;
    std::optional<qint64> m_lastVideoFrameAt;
    std::optional<qint64> m_lastDecodedProgressAt;
    std::optional<qint64> m_lastRenderedProgressAt;
    std::optional<qint64> m_lastDecodedStatsAt;
    std::optional<qint64> m_lastRenderedStatsAt;
    bool m_decodedProgressSeen = false;
    bool m_renderedProgressSeen = false;
};
