#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class MessageCatalogue;

enum class RemoteScreenQualityLevel { Unknown, Good, Fair, Poor };

// The dots the indicator lights, and the order of the upgrade rule.
APP_EXPORT int signalBars(RemoteScreenQualityLevel level);

// One statistics sample of the received video (times are monotonic ms).
struct RemoteScreenQualityInput {
    qint64 sampledAtMs = 0;
    std::optional<double> framesPerSecond;
    std::optional<double> jitterMs;  // the larger of jitter and jitter-buffer delay per frame
    std::optional<qint64> droppedFrames;  // since the previous sample
    std::optional<qint64> freezeCount;    // since the previous sample
    std::optional<qint64> lastProgressAtMs;
};

struct APP_EXPORT RemoteScreenQualitySnapshot {
    RemoteScreenQualityLevel level = RemoteScreenQualityLevel::Unknown;
    std::optional<double> framesPerSecond;
    std::optional<double> jitterMs;
    std::optional<qint64> droppedFrames;
    std::optional<qint64> freezeCount;
    bool stalled = false;

    static RemoteScreenQualitySnapshot unknown() { return {}; }
    // The indicator's tooltip, parts joined with " · ".
    QString localizedTooltip(const MessageCatalogue& texts) const;
    bool operator==(const RemoteScreenQualitySnapshot&) const = default;
};

// Classifies samples into a level; a worse level shows at once, a better one
// only after two samples in a row agree on it.
class APP_EXPORT RemoteScreenQualityEstimator {
public:
    explicit RemoteScreenQualityEstimator(qint64 stallThresholdMs = 6000) : m_stallThresholdMs(stallThresholdMs) {}

    RemoteScreenQualitySnapshot update(const RemoteScreenQualityInput& input);
    RemoteScreenQualitySnapshot reset();

    bool isStalled(const RemoteScreenQualityInput& input) const;
    RemoteScreenQualityLevel classify(const RemoteScreenQualityInput& input) const;

private:
    RemoteScreenQualityLevel applyUpgradeDebounce(RemoteScreenQualityLevel level);

    qint64 m_stallThresholdMs;
    RemoteScreenQualityLevel m_currentLevel = RemoteScreenQualityLevel::Unknown;
    std::optional<RemoteScreenQualityLevel> m_pendingUpgradeLevel;
    int m_pendingUpgradeCount = 0;
};
