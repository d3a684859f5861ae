/*
 * Chooses a reconnection delay from the failure count and the age of the last good connection,
 * then applies it to the time since the last attempt. The attempt check and the strategy name both
 * take their delay from the same method, so they follow the same thresholds. Each decision is
 * written to the debug log.
 */
#include "domain/device/simple_connection_helper.h"
#include <QDebug>
#include "core/log/log_categories.h"

namespace {
QString ageText(std::optional<qint64> atMs, qint64 nowMs) {
    return atMs ? QStringLiteral("%1ms ago").arg(nowMs - *atMs) : QStringLiteral("null");
}
}  // namespace

qint64 SimpleConnectionHelper::getReconnectDelay(int failures, std::optional<qint64> lastConnectedAtMs, qint64 nowMs) {
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 计算重连延迟策略 - 最后连接时间: " + ageText(lastConnectedAtMs, nowMs)
                              + ", 失败次数: " + QString::number(failures);
    if (!lastConnectedAtMs) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 无连接历史，使用延迟重连(10秒)";
        return kSlowDelayMs;
    }
    const qint64 elapsed = nowMs - *lastConnectedAtMs;
    // Both conditions must hold. Two minutes after a good link, 2 failures give 1 s, 3 failures
    // fall through to 3 s, and 5 give 10 s.
    if (elapsed <= kFastWindowMs && failures < 3) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 满足快速重连条件 - 延迟1秒";
        return kFastDelayMs;
    }
    if (elapsed <= kStandardWindowMs && failures < 5) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 满足标准重连条件 - 延迟3秒";
        return kStandardDelayMs;
    }
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 使用延迟重连策略 - 延迟10秒";
    return kSlowDelayMs;
}

bool SimpleConnectionHelper::shouldAttemptReconnection(int failures, std::optional<qint64> lastAttemptAtMs,
                                                       std::optional<qint64> lastConnectedAtMs, qint64 nowMs) {
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 检查是否应该重连 - 失败次数: " + QString::number(failures)
                              + ", 最后尝试: " + ageText(lastAttemptAtMs, nowMs);
    // Tested before the attempt history, so too many failures stop reconnection even when no
    // attempt time is known.
    if (failures >= kGiveUpFailures) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 失败次数过多(" + QString::number(failures) + ")，停止重连";
        return false;
    }
    if (!lastAttemptAtMs) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 无尝试历史，可以重连";
        return true;
    }
    const qint64 since = nowMs - *lastAttemptAtMs;
    const qint64 delay = getReconnectDelay(failures, lastConnectedAtMs, nowMs);
    // The bound is inclusive: with a 1 s delay, 999 ms since the last attempt is too soon and 1000
    // ms is enough.
    const bool answer = since >= delay;
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 时间检查 - 距离上次: " + QString::number(since / 1000) + "秒, 需要等待: "
                              + QString::number(delay / 1000) + "秒, 可以重连: " + (answer ? "true" : "false");
    return answer;
}

QString SimpleConnectionHelper::getReconnectStrategyName(int failures, std::optional<qint64> lastConnectedAtMs,
                                                         qint64 nowMs) {
    // The name is derived from the delay itself, so the three delays must stay distinct. Asking
    // for the name also writes the delay's log lines.
    switch (getReconnectDelay(failures, lastConnectedAtMs, nowMs)) {
    case kFastDelayMs: return QStringLiteral("FAST");
    case kStandardDelayMs: return QStringLiteral("STANDARD");
    default: return QStringLiteral("SLOW");
    }
}
