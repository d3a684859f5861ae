#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

class PlaybackRules;
struct MusicModel;

// An Apple Music song handed to the device shows at once, paused, until the
// device confirms it; without a confirmation within 30 s it fails with a
// message the user sees. Also applies the device's Apple Music state frames.
class APP_EXPORT AppleMusicPlaybackStaging {
public:
    static constexpr qint64 kConfirmationTimeoutMs = 30'000;
    static inline const QString kTimeoutMessage = QStringLiteral("Apple Music 播放确认超时");
    static inline const QString kPlaybackFailedMessage = QStringLiteral("Apple Music 播放失败");
    static inline const QString kPackage = QStringLiteral("com.vessany.vsnapplemusic");

    explicit AppleMusicPlaybackStaging(PlaybackRules& rules) : m_rules(rules) {}

    void stage(const MusicModel& track, const QString& songId, const std::optional<QString>& requestId);
    void deferFailure(const QString& songId, const QString& message, const std::optional<QString>& requestId);
    void markFailed(const QString& songId, const QString& message, const std::optional<QString>& requestId);
    bool matchesPending(const QString& songId, const std::optional<QString>& requestId);
    void clearPending();
    void handleStateFrame(const QJsonObject& frame);

private:
    PlaybackRules& m_rules;
};
