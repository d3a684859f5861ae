#include "features/remote_screen/domain/remote_screen_quality.h"
#include "generated/l10n/message_catalogue.h"
#include <QStringList>
#include <cmath>

int signalBars(RemoteScreenQualityLevel level) {
    switch (level) {
    case RemoteScreenQualityLevel::Unknown: return 0;
    case RemoteScreenQualityLevel::Poor: return 1;
    case RemoteScreenQualityLevel::Fair: return 2;
    case RemoteScreenQualityLevel::Good: return 3;
    }
    return 0;
}

bool RemoteScreenQualityEstimator::isStalled(const RemoteScreenQualityInput& input) const {
    return input.lastProgressAtMs && input.sampledAtMs - *input.lastProgressAtMs > m_stallThresholdMs;
}

RemoteScreenQualityLevel RemoteScreenQualityEstimator::classify(const RemoteScreenQualityInput& input) const {
    using L = RemoteScreenQualityLevel;
    if (isStalled(input)) return L::Poor;
    const auto& fps = input.framesPerSecond;
    const auto& jitter = input.jitterMs;
    if (!fps && !jitter) return L::Unknown;
    const qint64 dropped = input.droppedFrames.value_or(0);
    const qint64 freezes = input.freezeCount.value_or(0);
    // Comparisons with NaN are false: NaN never counts as good, and the poor
    // tests are written so that it always counts as poor.
    const bool fpsGood = !fps || *fps >= 18.0;
    const bool jitterGood = !jitter || *jitter < 40.0;
    if (freezes == 0 && dropped <= 2 && fpsGood && jitterGood) return L::Good;
    const bool fpsPoor = fps && !(*fps >= 14.0);
    const bool jitterPoor = jitter && !(*jitter < 70.0);
    if (freezes > 1 || dropped > 8 || fpsPoor || jitterPoor) return L::Poor;
    return L::Fair;
}

RemoteScreenQualityLevel RemoteScreenQualityEstimator::applyUpgradeDebounce(RemoteScreenQualityLevel level) {
    using L = RemoteScreenQualityLevel;
    if (level != L::Poor && level != L::Unknown && signalBars(level) > signalBars(m_currentLevel)) {
        if (m_pendingUpgradeLevel == level)
            ++m_pendingUpgradeCount;
        else {
            m_pendingUpgradeLevel = level;
            m_pendingUpgradeCount = 1;
        }
        if (m_pendingUpgradeCount < 2) return m_currentLevel;
    }
    m_currentLevel = level;
    m_pendingUpgradeLevel.reset();
    m_pendingUpgradeCount = 0;
    return level;
}

RemoteScreenQualitySnapshot RemoteScreenQualityEstimator::update(const RemoteScreenQualityInput& input) {
    const RemoteScreenQualityLevel level = applyUpgradeDebounce(classify(input));
    return {level, input.framesPerSecond, input.jitterMs, input.droppedFrames, input.freezeCount, isStalled(input)};
}

RemoteScreenQualitySnapshot RemoteScreenQualityEstimator::reset() {
    m_currentLevel = RemoteScreenQualityLevel::Unknown;
    m_pendingUpgradeLevel.reset();
    m_pendingUpgradeCount = 0;
    return RemoteScreenQualitySnapshot::unknown();
}

QString RemoteScreenQualitySnapshot::localizedTooltip(const MessageCatalogue& texts) const {
    auto levelWord = [&] {
        switch (level) {
        case RemoteScreenQualityLevel::Good: return texts.message(QStringLiteral("remoteSignalGood"));
        case RemoteScreenQualityLevel::Fair: return texts.message(QStringLiteral("remoteSignalFair"));
        case RemoteScreenQualityLevel::Poor: return texts.message(QStringLiteral("remoteSignalPoor"));
        case RemoteScreenQualityLevel::Unknown: break;
        }
        return texts.message(QStringLiteral("remoteSignalChecking"));
    };
    QStringList parts{texts.message(QStringLiteral("remoteSignalTitle"), {levelWord()})};
    if (framesPerSecond) parts.append(QStringLiteral("FPS ") + QString::number(*framesPerSecond, 'f', 1));
    if (jitterMs)
        parts.append(texts.message(QStringLiteral("remoteSignalJitter"),
                                   {QString::number(static_cast<qint64>(std::round(*jitterMs)))}));
    if (droppedFrames) parts.append(texts.message(QStringLiteral("remoteSignalDropped"), {*droppedFrames}));
    if (freezeCount && *freezeCount > 0)
        parts.append(texts.message(QStringLiteral("remoteSignalFreezes"), {*freezeCount}));
    if (stalled) parts.append(texts.message(QStringLiteral("remoteSignalStalled")));
    return parts.join(QStringLiteral(" · "));
}
