/*
 * Builds typed records from the JSON object of a sound-processing reply. Each `fromJson` looks at
 * its keys one by one and checks the JSON type before using a value, so a key that is absent or of
 * the wrong type leaves its field unset or at the default instead of failing the whole record.
 */
#include "data/services/device_api/sound_processing_records.h"
#include "core/json/json_reader.h"
#include "data/models/sound/sound_reply_limits.h"
#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace {
// Cuts the fraction toward zero, so 250.9 gives 250. Text such as "250" is not converted and gives
// none.
std::optional<int> wholeMs(const QJsonValue& v) {
    if (v.isDouble() && std::isfinite(v.toDouble())) return int(std::trunc(v.toDouble()));
    return std::nullopt;
}
}  // namespace

SoundProcessingStatus SoundProcessingStatus::fromJson(const QJsonObject& o) {
    SoundProcessingStatus s;
    s.state = SoundProcessingState::fromJson(o);
    const QJsonValue profiles = o.value(QLatin1String("profiles"));
    if (profiles.isArray()) {
        QList<RoomCorrectionProfileSummary> list;
        for (const QJsonValue& p : profiles.toArray()) {
            // The cap counts accepted entries, since non-objects are skipped without being added.
            if (list.size() == SoundReplyLimits::kMaxProfiles) break;
            if (p.isObject()) list << RoomCorrectionProfileSummary::fromJson(p.toObject());
        }
        // An empty array still sets the field, which keeps "no profiles" apart from "not listed".
        s.profiles = list;
    }
    const QJsonValue available = o.value(QLatin1String("candidateAvailable"));
    if (available.isBool()) s.candidateAvailable = available.toBool();
    const QJsonValue candidate = o.value(QLatin1String("candidate"));
    // An unset optional does not equal true, so a described candidate is ignored unless the flag
    // was really sent as true.
    if (s.candidateAvailable == true && candidate.isObject())
        s.candidate = RoomCorrectionProfileSummary::fromJson(candidate.toObject());
    const QJsonValue limit = o.value(QLatin1String("maxProfiles"));
    // Clamping before the cast keeps a huge number within int: 2.7 gives 2, 5e9 gives 1000000, and
    // 0.5 stays unset.
    if (limit.isDouble() && limit.toDouble() >= 1.0) s.maxProfiles = int(std::min(limit.toDouble(), 1e6));
    const QJsonValue active = o.value(QLatin1String("roomMeasurementActive"));
    if (active.isBool()) {
        s.measurementInactive = !active.toBool();
    } else if (!active.isUndefined()) {
        // Text is trimmed and lowercased first, so " FALSE " counts as inactive. A missing key
        // never gets here and leaves the measurement not confirmed as inactive.
        const QString text = JsonReader::textForm(active).value_or(QString()).trimmed().toLower();
        s.measurementInactive = text == u"false" || text == u"0";
    }
    return s;
}

RoomCorrectionReportReply RoomCorrectionReportReply::fromJson(const QJsonObject& o) {
    RoomCorrectionReportReply r;
    const QJsonValue report = o.value(QLatin1String("report"));
    // The comparison is by JSON type as well as value: 1 or "true" does not make the report
    // available.
    if (o.value(QLatin1String("available")) == QJsonValue(true) && report.isObject()) r.report = report.toObject();
    return r;
}

RoomMeasurementStart RoomMeasurementStart::fromJson(const QJsonObject& o) {
    return {wholeMs(o.value(QLatin1String("startDelayMs"))), wholeMs(o.value(QLatin1String("tailSilenceMs")))};
}

RoomMeasurementStatus RoomMeasurementStatus::fromJson(const QJsonObject& o) {
    const QJsonValue v = o.value(QLatin1String("failureCode"));
    RoomMeasurementStatus s;
    // Numbers and booleans are turned into text so that callers compare one type; null, arrays and
    // objects leave the code empty.
    if (v.isString()) s.failureCode = v.toString();
    else if (v.isDouble()) s.failureCode = QString::number(v.toDouble());
    else if (v.isBool()) s.failureCode = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return s;
}
