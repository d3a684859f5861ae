/*
 * Reads the player's quality replies into enum values and turns a refusal into the message to
 * show. Most readers look in the reply's "data" object first and at its top level second, and
 * normalise text before comparing it, so spelling variants meet in one value. A reply of the wrong
 * shape reads as an empty object and ends in none, an empty list or the general failure. Names are
 * tied to qualities by position in one table, which both directions of the conversion use.
 */
#include "features/netease_music/domain/netease_playback_quality.h"
#include "core/json/json_reader.h"
#include "app_localizations.h"
#include <QJsonArray>
#include <QJsonObject>
#include <initializer_list>

namespace {



// Lookups on the empty object just find nothing, so the readers need no shape checks of their own.
QJsonObject playbackQualityMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

// The first value whose text, trimmed and lower-cased, is not empty, in that form.
QString playbackQualityFirstString(std::initializer_list<QJsonValue> values) {
    for (const QJsonValue& v : values)
        if (const QString t = JsonReader::textForm(v).value_or(QString()).trimmed().toLower(); !t.isEmpty()) return t;
    return {};
}

// Must follow the order of NetEasePlaybackQualityPreference entry for entry, as the index is cast
// to the enum and back: hires is 3 and so is "hires". An enum value added without its name here
// would make wireValue read past the end.
constexpr const char* kPlaybackQualityWire[] = {"standard", "exhigh", "lossless", "hires", "jyeffect",
                                 "sky",      "dolby",  "vivid",    "jymaster"};

struct PlaybackQualityFailureRow {
    // An initializer_list does not own its strings; the array behind it lives as long as the row
    // it was braced into, so rows are built in place in the static table.
    std::initializer_list<const char*> reasons;
    NetEasePlaybackQualityFailure failure;
};
}  // namespace

QString NetEasePlaybackQuality::wireValue(Preference p) { return QString::fromLatin1(kPlaybackQualityWire[int(p)]); }

std::optional<NetEasePlaybackQualityPreference> NetEasePlaybackQuality::fromWireValue(const QString& text) {
    // Dashes become underscores before the aliases are compared: " Hi-Res " turns into "hi_res"
    // and gives hires. The aliases are only read; "master" comes back out of wireValue as
    // "jymaster".
    const QString k = text.trimmed().toLower().replace(u'-', u'_');
    if (k == u"hi_res") return Preference::hires;
    if (k == u"dolby_first") return Preference::dolby;
    if (k == u"master_first" || k == u"master") return Preference::jymaster;
    for (int i = 0; i < int(std::size(kPlaybackQualityWire)); ++i)
        if (k == QLatin1String(kPlaybackQualityWire[i])) return Preference(i);
    return std::nullopt;
}

std::optional<NetEasePlaybackQualityPreference> NetEasePlaybackQuality::fromResponse(const QJsonValue& reply) {
    const QJsonObject r = playbackQualityMap(reply), data = playbackQualityMap(r.value(u"data"));
    QString key = playbackQualityFirstString({data.value(u"qualityKey"), r.value(u"qualityKey")});
    // "preference" counts only when both levels lack a "qualityKey". A key that is present but
    // unknown gives none and does not fall back to it.
    if (key.isEmpty()) key = playbackQualityFirstString({data.value(u"preference"), r.value(u"preference")});
    return fromWireValue(key);
}

QList<NetEasePlaybackQualityPreference> NetEasePlaybackQuality::supportedFromResponse(const QJsonValue& reply) {
    const QJsonObject r = playbackQualityMap(reply), data = playbackQualityMap(r.value(u"data"));
    // Absent or null in "data" moves on to the top level, but an empty list there is an answer and
    // stays empty.
    const QJsonValue list = data.contains(u"supportedQualities") && !data.value(u"supportedQualities").isNull()
                                ? data.value(u"supportedQualities")
                                : r.value(u"supportedQualities");
    QList<Preference> out;
    // Duplicates are judged after conversion, so "hires" and "hi-res" together give one entry;
    // unknown names are skipped.
    for (const QJsonValue& v : list.toArray())
        if (const auto p = fromWireValue(JsonReader::textForm(v).value_or(QString())); p && !out.contains(*p))
            out.append(*p);
    return out;
}

std::optional<NetEasePlaybackQualityPreference> NetEasePlaybackQuality::defaultFromResponse(const QJsonValue& reply) {
    const QJsonObject r = playbackQualityMap(reply), data = playbackQualityMap(r.value(u"data"));
    return fromWireValue(playbackQualityFirstString({data.value(u"defaultQualityKey"), r.value(u"defaultQualityKey")}));
}

NetEasePlaybackQualityFailure NetEasePlaybackQuality::failureFromResponse(const QJsonValue& reply) {
    const QJsonObject r = playbackQualityMap(reply), data = playbackQualityMap(r.value(u"data"));
    // The first text that is not blank decides, even if no row knows it: an unknown reason in
    // "data" hides a known "message", and the code is consulted next.
    const QString reason = playbackQualityFirstString({data.value(u"failureReason"), data.value(u"reason"), r.value(u"failureReason"),
                                        r.value(u"message")})
                               .replace(u'-', u'_');
    static const PlaybackQualityFailureRow rows[] = {
        {{"membership_required", "vip_required"}, Failure::requiresVip},
        {{"super_membership_required", "svip_required"}, Failure::requiresSuperVip},
        {{"device_permission_unavailable"}, Failure::devicePermissionUnavailable},
        {{"quality_unavailable_for_current_track", "quality_url_not_playable", "dolby_current_switch_unsupported",
          "current_song_unsupported", "quality_not_supported"},
         Failure::unsupportedForCurrentSong},
        {{"netease_login_required", "not_login", "not_logged_in"}, Failure::notLoggedIn},
        {{"no_active_netease_track", "current_track_identity_missing", "no_current_song"}, Failure::noCurrentSong},
        {{"current_track_changed", "track_changed"}, Failure::trackChanged},
        {{"quality_url_request_failed"}, Failure::playbackUrlRequestFailed},
        {{"quality_replay_failed", "quality_replay_not_confirmed"}, Failure::replayFailed},
        {{"requested_quality_not_confirmed", "switch_not_confirmed"}, Failure::switchNotConfirmed},
        {{"quality_set_timeout", "quality_switch_timeout"}, Failure::timeout},
        {{"invalid_playback_quality_preference", "invalid_preference", "invalid_quality"}, Failure::invalidRequest},
    };
    for (const PlaybackQualityFailureRow& row : rows)
        for (const char* text : row.reasons)
            if (reason == QLatin1String(text)) return row.failure;
    // The code speaks only when no reason matched: code 401 with the message "track-changed" is
    // trackChanged, while 401 alone is notLoggedIn.
    const QString code = JsonReader::textForm(r.value(u"code")).value_or(QString()).trimmed();
    if (code == u"400") return Failure::invalidRequest;
    if (code == u"401") return Failure::notLoggedIn;
    if (code == u"408") return Failure::timeout;
    return Failure::failed;
}

bool NetEasePlaybackQuality::isSuccessResponse(const QJsonValue& reply) {
    // Only the top-level code is read, so a reply without one is no success, whatever its "data"
    // holds.
    const QString code = JsonReader::textForm(playbackQualityMap(reply).value(u"code")).value_or(QString()).trimmed();
    return code == u"1" || code == u"200";
}

QString NetEasePlaybackQuality::failureMessage(Failure failure, const S& s) {
    // There is no default label; a value without a case of its own leaves the switch and gets the
    // general text, as `failed` does.
    switch (failure) {
    case Failure::unsupportedForCurrentSong:
    // An unconfirmed switch is shown to the user as a quality this song does not support.
    case Failure::switchNotConfirmed: return s.neteasePlaybackQualityUnsupportedForCurrentSong();
    case Failure::requiresVip: return s.neteasePlaybackQualityRequiresVip();
    case Failure::requiresSuperVip: return s.neteasePlaybackQualityRequiresSuperVip();
    case Failure::devicePermissionUnavailable: return s.neteasePlaybackQualityDolbyHdmiRequired();
    case Failure::notLoggedIn: return s.neteasePlaybackQualityNotLoggedIn();
    case Failure::noCurrentSong: return s.neteasePlaybackQualityNoCurrentSong();
    case Failure::trackChanged: return s.neteasePlaybackQualityTrackChanged();
    case Failure::playbackUrlRequestFailed: return s.neteasePlaybackQualityUrlRequestFailed();
    case Failure::replayFailed: return s.neteasePlaybackQualityReplayFailed();
    case Failure::timeout: return s.neteasePlaybackQualityTimeout();
    case Failure::invalidRequest: return s.neteasePlaybackQualityInvalidRequest();
    case Failure::failed: break;
    }
    return s.neteasePlaybackQualitySetFailed();
}
