/*
 * Turns the player's JSON replies about sound quality into a quality state or a failure reason,
 * and stores the quality key picked for each account. Both reply readers keep no state and accept
 * several layouts, trying the places a value may sit in a fixed order. Saving and loading build
 * their preference key through the same function, so they meet at one entry however the account is
 * cased or padded.
 */
#include "features/kugou_music/data/kugou_device_quality.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include "platform/preferences_plugin.h"
#include <QUrl>

namespace {
using QualityR = KugouValueReaders;

KugouMusicQualityOption qualityOptionOf(const QJsonValue& value) {
    const QJsonObject o = QualityR::asMap(value);
    return {QualityR::firstNonEmpty({o.value("key"), o.value("qualityKey"), o.value("quality")}),
            QualityR::firstNonEmpty({o.value("label"), o.value("title"), o.value("name")}),
            QualityR::asBool(o.value("selected"))};
}
}  // namespace

KugouMusicQualityState KugouMusicQualityState::parse(const QJsonObject& reply) {
    const QJsonObject data = QualityR::asMap(reply.value("data"));
    QJsonObject q = QualityR::asMap(reply.value("quality"));
    // A "quality" entry inside "data" wins over one at the top level; with neither, "data" itself
    // is read as the quality object, which covers flat replies.
    if (data.contains("quality")) q = QualityR::asMap(data.value("quality"));
    else if (q.isEmpty()) q = data;
    KugouMusicQualityState s;
    for (const QJsonValue& v : q.value("options").toArray()) {
        const KugouMusicQualityOption o = qualityOptionOf(v);
        // An option without a key is dropped, since the key is what identifies a quality.
        if (!o.key.isEmpty()) s.options.append(o);
    }
    const KugouMusicQualityOption current = qualityOptionOf(q.value("current"));
    // The current quality stands in for the default only when neither level names one.
    s.defaultQualityKey = QualityR::firstNonEmpty({q.value("defaultQualityKey"), data.value("defaultQualityKey"), current.key});
    s.defaultQualityLabel =
        QualityR::firstNonEmpty({q.value("defaultQualityLabel"), data.value("defaultQualityLabel"), current.label});
    if (!current.key.isEmpty()) s.current = current;
    return s;
}

// Text is matched before the numeric code, so a reply with code 400 and message "track_changed"
// yields trackChanged, not invalidRequest. The message serves as the reason only when both
// failureReason fields are blank.
KugouCurrentTrackQualityFailure kugouQualityFailureFromResponse(const QJsonObject& reply) {
    using F = KugouCurrentTrackQualityFailure;
    const QJsonValue data = reply.value("data");
    QString reason = data.isObject() ? QualityR::asString(data.toObject().value("failureReason")).trimmed() : QString();
    if (reason.isEmpty()) reason = QualityR::asString(reply.value("failureReason")).trimmed();
    if (reason.isEmpty()) reason = QualityR::asString(reply.value("message"));
    reason = reason.trimmed().toLower();
    if (reason == u"quality_not_supported") return F::unsupported;
    if (reason == u"no_current_song") return F::noCurrentSong;
    if (reason == u"track_changed") return F::trackChanged;
    for (const char16_t* r : {u"quality_switch_timeout", u"quality_playback_not_ready", u"quality_restore_conflict",
                              u"quality_switch_not_confirmed", u"设置音质超时"})
        if (reason == QStringView(r)) return F::resultUnconfirmed;
    if (reason == u"sdk_not_ready") return F::serviceNotReady;
    if (reason == u"invalid_quality") return F::invalidRequest;
    bool ok = false;
    // The code decides only when no known text matched; one that is not a number, or not listed
    // here, ends as unknown.
    const int code = QualityR::asString(reply.value("code")).trimmed().toInt(&ok);
    if (ok && code == 400) return F::invalidRequest;
    if (ok && code == 408) return F::resultUnconfirmed;
    if (ok && code == 503) return F::serviceNotReady;
    return F::unknown;
}

std::optional<QString> KugouVipQualityPolicy::accountPreferenceKey(const QString& account) {
    // The account " Ab@c " becomes "ab@c" and then "ab%40c", appended to kKeyPrefix.
    // Percent-encoding leaves plain ASCII, so the Latin-1 conversion loses nothing.
    const QString a = account.trimmed().toLower();
    if (a.isEmpty()) return std::nullopt;
    return kKeyPrefix + QString::fromLatin1(QUrl::toPercentEncoding(a));
}

void KugouVipQualityPolicy::saveManualQuality(const QString& qualityKey, const QString& account) {
    const auto key = accountPreferenceKey(account);
    // A blank quality is ignored rather than stored, so it can't erase an earlier pick.
    if (!key || qualityKey.trimmed().isEmpty()) return;
    m_preferences.setValue(*key, qualityKey.trimmed());
}

std::optional<QString> KugouVipQualityPolicy::loadManualQuality(const QString& account) const {
    const auto key = accountPreferenceKey(account);
    if (!key) return std::nullopt;
    const QString stored = m_preferences.value(*key).toString().trimmed();
    // A missing entry and a blank one both read as no pick.
    if (stored.isEmpty()) return std::nullopt;
    return stored;
}
