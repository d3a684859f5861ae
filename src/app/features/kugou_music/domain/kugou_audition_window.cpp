/*
 * Shifts a preview's position from full-song time to a clock that starts at zero, and brings
 * preview payloads into one object form. The limit that limitSeconds derives is the value the two
 * position functions expect; with a limit of zero or less, or a song that is no preview, they
 * leave playback alone. Nothing is stored between calls.
 */
#include "features/kugou_music/domain/kugou_audition_window.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

std::optional<double> KugouAuditionWindow::limitSeconds(const std::optional<ThirdPartyMusicInfo>& current) {
    if (!current || !KugouTrackIdentity::isAudition(*current)) return std::nullopt;
    // A missing bound counts as 0, so an end of 60,000 ms with no start gives 60 s, while a start
    // with no end gives a negative span and no limit.
    const qint64 span = current->trialEndMs.value_or(0) - current->trialBeginMs.value_or(0);
    if (span <= 0) return std::nullopt;
    return span / 1000.0;
}

bool KugouAuditionWindow::isAtLimit(const std::optional<ThirdPartyMusicInfo>& current, double limit, double position) {
    if (!current || !KugouTrackIdentity::isAudition(*current) || limit <= 0) return false;
    return position >= limit - kEdgeToleranceSeconds;
}

double KugouAuditionWindow::normalizePositionSeconds(const std::optional<ThirdPartyMusicInfo>& current, double position,
                                                     double limit) {
    if (!current || !KugouTrackIdentity::isAudition(*current) || limit <= 0) return position;
    const double begin = current->trialBeginMs.value_or(0) / 1000.0;
    const double end = current->trialEndMs.value_or(0) / 1000.0;
    if (begin <= 0 || begin >= end) return position;
    // With a window of 60 to 120 s and a limit of 60, position 75 becomes 15, 59.9 is clamped to
    // 0, and 30 lies outside and stays 30.
    if (position < begin - kEdgeToleranceSeconds || position > end + kEdgeToleranceSeconds) return position;
    return std::clamp(position - begin, 0.0, limit);
}

QJsonObject KugouAuditionWindow::decodePayload(const QJsonValue& payload, QString* error) {
    if (payload.isObject()) return payload.toObject();
    QJsonValue flag = payload;
    if (payload.isString()) {
        const QString text = payload.toString().trimmed();
        flag = text;
        if (text.startsWith(u'{') && text.endsWith(u'}')) {
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
            if (parseError.error != QJsonParseError::NoError) {
                if (error) *error = parseError.errorString();
            } else if (doc.isObject()) {
                return doc.object();
            }
        }
    }
    // Broken JSON text lands here too, so a caller can get both an error and a usable object.
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("vsn_kugou_audition_info")},
                       {QStringLiteral("metadata_key_source"), QStringLiteral("com.vessany.kugouhifi")},
                       {QStringLiteral("isKugouAudition"), flag}};
}
