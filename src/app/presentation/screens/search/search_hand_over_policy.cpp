/*
 * Decides, without keeping state, how a search hit is handed to the player and how its answer is
 * logged and shown.
 */
#include "presentation/screens/search/search_hand_over_policy.h"
#include "core/log/log_redactor.h"
#include "domain/search/search_hit_rules.h"

QString SearchHandOverPolicy::replyForLog(const QJsonObject& reply) {
    // Redaction runs on the whole reply, before the cut, so it works on complete JSON.
    const QString text = LogRedactor::redactSensitiveJson(reply);
    return text.size() <= kLoggedReplyChars ? text : text.left(kLoggedReplyChars) + QStringLiteral("…");
}

std::optional<SearchHandOverPolicy::PlayNextRequest> SearchHandOverPolicy::playNextRequest(const QString& source,
                                                                                         const QString& songId,
                                                                                         const MusicModel& hit) {
    // Without both a source and a song id there is no request to send.
    if (source.isEmpty() || songId.isEmpty()) return std::nullopt;
    return PlayNextRequest{source, SearchHitRules::playItem(hit, songId, {{QStringLiteral("songId"), songId}})};
}

// One half of the pair is filled: first a catalogue key, second the player's own text. A refusal
// with the message "Queue full" gives an empty key and that text.
std::pair<QString, QString> SearchHandOverPolicy::playNextFeedback(const SearchPlayResult& result) {
    if (result.accepted) return {QStringLiteral("playNextSuccess"), QString()};
    // A refusal without words says no more than "unsupported" does.
    if (result.isUnsupported() || result.message.trimmed().isEmpty()) return {QStringLiteral("playNextFailed"), QString()};
    return {QString(), result.message};
}
