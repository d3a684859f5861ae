#pragma once
#include "app_export.h"
#include "domain/playback/hand_over_guards.h"
#include <QJsonObject>
#include <QString>
#include <optional>

struct ThirdPartyMusicInfo;

// Keeps a Kugou HiFi track the user just chose on screen while the device
// still reports the old state: a 4 s track-change window and a 15 s guard
// started by the device's own pending frames. Both run on the monotonic
// clock, so a wall-clock step cannot stretch them; both expire passively
// (checked when asked, no timer). The state lives in MusicProvider.
class APP_EXPORT KugouHandOverGuards {
public:
    static constexpr qint64 kTrackTransitionWindowMs = HandOverGuards::kTrackTransitionWindowMs;
    static constexpr qint64 kPendingConfirmationMs = HandOverGuards::kPendingConfirmationMs;
    static constexpr qint64 kTransientPausePositionLimitMs = HandOverGuards::kTransientPausePositionLimitMs;
    static inline const QString kPackage = QStringLiteral("com.vessany.kugouhifi");

    using Window = HandOverGuards::Window;
    // The window is active while now is not after its end and the current
    // track is the Kugou track waited for; `expired` tells the caller to clear it.
    static Window trackTransitionState(std::optional<qint64> untilMs, const std::optional<QString>& identifier,
                                       qint64 nowMs, bool currentIsKugou, const QString& currentIdentifier);
    // Pending and at most 15 s old (15 s still counts).
    static bool isAwaitingConfirmation(bool pending, std::optional<qint64> pendingAtMs, qint64 nowMs,
                                       bool currentIsKugou);

    // A device pause counts as transient while the window is active, the user
    // did not just ask for a pause, the report concerns Kugou HiFi and its
    // position (when given) is at most 1,500 ms.
    static bool isTransientPause(bool transitionActive, bool recentUserPause, const std::optional<QString>& source,
                                 bool currentIsKugou, const std::optional<QString>& activePackage,
                                 std::optional<qint64> currentMs);
    // The transport refuses a pause while the first play awaits confirmation.
    static bool shouldBlockPauseCommand(const QString& packageName, bool currentIsKugou, bool isPlaying,
                                        bool awaitingConfirmation);

    // A device-player frame of a Kugou HiFi description that says it is
    // still buffering.
    static bool isPendingFrame(const QJsonObject& frame, const ThirdPartyMusicInfo& description);
    static bool isTruthyJsonFlag(const QJsonObject& frame, const QString& key);
    static std::optional<QString> jsonString(const QJsonObject& frame, const QString& key);

};
