#include "features/remote_screen/domain/receiver_video_stats.h"
#include "core/json/json_reader.h"
#include <algorithm>

namespace {

constexpr qint64 kRecentFrameMs = 6000;
constexpr qint64 kFreshStatsMs = 8000;

bool within(const std::optional<qint64>& at, qint64 nowMs, qint64 windowMs) {
    return at && nowMs - *at <= windowMs;
}

std::optional<qint64> asInt(const QJsonValue& v) {
    return JsonReader::wholeNumber(v, JsonReader::Fraction::Round);
}

// A number, or text that reads as one; text that does not is an error of the poll.
struct Real {
    std::optional<double> value;
    bool malformed = false;
};
Real asDouble(const QJsonValue& v) {
    if (v.isDouble()) return {v.toDouble(), false};
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? Real{d, false} : Real{std::nullopt, true};
    }
    return {};
}

QString lowerText(const QJsonValue& v) {
    return JsonReader::textForm(v).value_or(QString()).toLower();
}

bool isVideoKind(const QJsonValue& v) {
    return v.isUndefined() || v.isNull() || lowerText(v) == QLatin1String("video");
}

std::optional<qint64> delta(const std::optional<qint64>& now, const std::optional<qint64>& before) {
    if (!now || !before) return std::nullopt;
    return *now - *before;
}

bool firstAtLeastOne(const std::optional<qint64>& now, const std::optional<qint64>& before) {
    return !before && now && *now >= 1;
}

std::optional<double> maxNullable(const std::optional<double>& a, const std::optional<double>& b) {
    if (a && b) return std::max(*a, *b);
    return a ? a : b;
}

}  // namespace

std::optional<QJsonObject> ReceiverVideoStats::findInboundVideo(const QList<QJsonObject>& reports) {
    for (const QJsonObject& report : reports) {
        if (report.value(QLatin1String("type")).toString() == QLatin1String("inbound-rtp") &&
            isVideoKind(report.value(QLatin1String("mediaType"))))
            return report;
    }
    return std::nullopt;
}

ReceiverVideoStats::Poll ReceiverVideoStats::sample(const QList<QJsonObject>& reports, qint64 nowMs) {
    const auto found = findInboundVideo(reports);
    if (!found) return {Outcome::NoReport, {}, {}};
    const QJsonObject& report = *found;
    auto intOf = [&](const char* key) { return asInt(report.value(QLatin1String(key))); };

    Sample current;
    current.framesDecoded = intOf("framesDecoded");
    current.framesReceived = intOf("framesReceived");
    current.framesDropped = intOf("framesDropped");
    current.framesRendered = intOf("framesRendered");
    current.jitterBufferEmittedCount = intOf("jitterBufferEmittedCount");
    current.freezeCount = intOf("freezeCount");
    const Real fpsReported = asDouble(report.value(QLatin1String("framesPerSecond")));
    const Real bufferDelay = asDouble(report.value(QLatin1String("jitterBufferDelay")));
    const Real jitter = asDouble(report.value(QLatin1String("jitter")));
    if (fpsReported.malformed || bufferDelay.malformed || jitter.malformed)
        return {Outcome::Failed, {}, QStringLiteral("a statistics value is not a number")};
    current.jitterBufferDelay = bufferDelay.value;

    if (!current.framesRendered) {
        const QString trackId = JsonReader::textForm(report.value(QLatin1String("trackIdentifier"))).value_or(QString());
        for (const QJsonObject& track : reports) {
            if (track.value(QLatin1String("type")).toString() != QLatin1String("track")) continue;
            if (!isVideoKind(track.value(QLatin1String("kind")))) continue;
            const QString otherId =
                JsonReader::textForm(track.value(QLatin1String("trackIdentifier"))).value_or(QString());
            if (!trackId.isEmpty() && !otherId.isEmpty() && trackId != otherId) continue;
            if (auto rendered = asInt(track.value(QLatin1String("framesRendered")))) {
                current.framesRendered = rendered;
                break;
            }
        }
    }

    const Sample& before = m_previous;
    const auto decodedDelta = delta(current.framesDecoded, before.framesDecoded);
    const auto receivedDelta = delta(current.framesReceived, before.framesReceived);
    const auto renderedDelta = delta(current.framesRendered, before.framesRendered);
    const auto droppedDelta = delta(current.framesDropped, before.framesDropped);
    const auto freezeDelta = delta(current.freezeCount, before.freezeCount);
    const auto emittedDelta = delta(current.jitterBufferEmittedCount, before.jitterBufferEmittedCount);
    std::optional<double> bufferDelayDelta;
    if (current.jitterBufferDelay && before.jitterBufferDelay)
        bufferDelayDelta = *current.jitterBufferDelay - *before.jitterBufferDelay;

    if (current.framesDecoded) m_lastDecodedStatsAt = nowMs;
    if (current.framesRendered) m_lastRenderedStatsAt = nowMs;

    auto grew = [](const std::optional<qint64>& d) { return d && *d >= 1; };
    if (firstAtLeastOne(current.framesDecoded, before.framesDecoded) ||
        firstAtLeastOne(current.framesReceived, before.framesReceived) ||
        firstAtLeastOne(current.framesRendered, before.framesRendered) ||
        firstAtLeastOne(current.jitterBufferEmittedCount, before.jitterBufferEmittedCount) || grew(decodedDelta) ||
        grew(receivedDelta) || grew(renderedDelta) || (fpsReported.value && *fpsReported.value > 0))
        m_lastVideoFrameAt = nowMs;
    if (firstAtLeastOne(current.framesDecoded, before.framesDecoded) || grew(decodedDelta)) {
        m_decodedProgressSeen = true;
        m_lastDecodedProgressAt = nowMs;
    }
    if (firstAtLeastOne(current.framesRendered, before.framesRendered) || grew(renderedDelta)) {
        m_renderedProgressSeen = true;
        m_lastRenderedProgressAt = nowMs;
    }

    std::optional<double> fps = fpsReported.value;
    if (!fps && decodedDelta && before.atMs && nowMs - *before.atMs >= 1)
        fps = *decodedDelta * 1000.0 / double(nowMs - *before.atMs);

    std::optional<double> bufferDelayPerFrameMs;
    if (bufferDelayDelta && *bufferDelayDelta >= 0 && emittedDelta && *emittedDelta >= 1)
        bufferDelayPerFrameMs = *bufferDelayDelta * 1000.0 / double(*emittedDelta);
    else if (current.jitterBufferDelay && current.jitterBufferEmittedCount && *current.jitterBufferEmittedCount >= 1)
        bufferDelayPerFrameMs = *current.jitterBufferDelay * 1000.0 / double(*current.jitterBufferEmittedCount);
    const std::optional<double> jitterMs = jitter.value ? std::optional<double>(*jitter.value * 1000.0) : std::nullopt;
    const std::optional<double> frameDelayMs = maxNullable(jitterMs, bufferDelayPerFrameMs);

    current.atMs = nowMs;
    m_previous = current;

    RemoteScreenQualityInput input;
    input.sampledAtMs = nowMs;
    input.framesPerSecond = fps;
    input.jitterMs = frameDelayMs;
    input.droppedFrames = droppedDelta;
    input.freezeCount = freezeDelta;
    input.lastProgressAtMs = m_lastVideoFrameAt;
    return {Outcome::Sampled, input, {}};
}

void ReceiverVideoStats::markVideoFrameRendered(qint64 nowMs) {
    m_lastVideoFrameAt = nowMs;
    m_lastDecodedProgressAt = nowMs;
    m_lastRenderedProgressAt = nowMs;
}

void ReceiverVideoStats::resetTelemetry() {
    m_lastDecodedProgressAt.reset();
    m_lastRenderedProgressAt.reset();
    m_lastDecodedStatsAt.reset();
    m_lastRenderedStatsAt.reset();
    m_decodedProgressSeen = false;
    m_renderedProgressSeen = false;
}

void ReceiverVideoStats::clear() {
    resetTelemetry();
    forgetPreviousSample();
    m_lastVideoFrameAt.reset();
}

bool ReceiverVideoStats::hasRecentVideoFrame(qint64 nowMs) const {
    return within(m_lastVideoFrameAt, nowMs, kRecentFrameMs);
}

bool ReceiverVideoStats::hasReliableRuntimeVideoFrameStats(qint64 nowMs) const {
    return (m_renderedProgressSeen && within(m_lastRenderedStatsAt, nowMs, kFreshStatsMs)) ||
           (m_decodedProgressSeen && within(m_lastDecodedStatsAt, nowMs, kFreshStatsMs));
}

bool ReceiverVideoStats::hasRecentDecodedVideoFrame(qint64 nowMs) const {
    std::optional<qint64> reference;
    if (m_renderedProgressSeen && within(m_lastRenderedStatsAt, nowMs, kFreshStatsMs))
        reference = m_lastRenderedProgressAt;
    else if (m_decodedProgressSeen && within(m_lastDecodedStatsAt, nowMs, kFreshStatsMs))
        reference = m_lastDecodedProgressAt;
    return within(reference, nowMs, kRecentFrameMs);
}

bool ReceiverVideoStats::hasRecentEffectiveVideoFrame(qint64 nowMs) const {
    return hasReliableRuntimeVideoFrameStats(nowMs) ? hasRecentDecodedVideoFrame(nowMs) : hasRecentVideoFrame(nowMs);
}
