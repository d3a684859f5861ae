#include "features/qq_music/data/qq_music_quality.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include "core/json/ordered_json.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "features/qq_music/domain/qq_music_quality_badge_policy.h"
#include <QJsonArray>
#include <QJsonObject>

namespace {
QString qqQualityKeyNormalized(const QJsonValue& v) {
    const QString text = v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble()) : QString());
    return text.trimmed().toLower().replace(u'-', u'_');
}
QString qqTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }
}  // namespace

bool QqMusicQuality::isOwnTrack(const ThirdPartyMusicInfo& track) const { return QqMusicTrackIdentity::ownsTrack(track); }

std::optional<StreamingQualityBadge> QqMusicQuality::badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                           const QString& askedQuality) const {
    using P = QqMusicQualityBadgePolicy;
    const auto type =
        P::resolve({askedQuality, track.qualityLabel.value_or(QString()), track.format.value_or(QString()), word});
    if (!type) return std::nullopt;
    return StreamingQualityBadge{P::name(*type), P::label(*type)};
}

bool QqMusicQuality::qualityNeedsAsking(const ThirdPartyMusicInfo& track) const {
    return !QqMusicQualityBadgePolicy::resolve({track.qualityLabel.value_or(QString()), track.format.value_or(QString())});
}

QString QqMusicQuality::currentSongIdentity(const ThirdPartyMusicInfo& track) const { return trackIdentity(track); }

QString QqMusicQuality::trackIdentity(const ThirdPartyMusicInfo& track) {
    const QString own = qqTrimmed(QqMusicTrackIdentity::songIdentity(track));
    if (!own.isEmpty()) return own;
    const QString path = qqTrimmed(track.songPath);
    if (!path.isEmpty()) return path;
    QString artist = track.artist.value_or(QString());
    if (artist.isEmpty()) artist = track.albumArtist.value_or(QString());
    return track.title.value_or(QStringLiteral("未知歌曲")) + u'|' + artist;
}

QCoro::Task<Outcome<QString>> QqMusicQuality::currentSongQuality() {
    ApiService& api = m_api;  // lives as long as the root, like this object
    const OrderedJson body{{QStringLiteral("requestId"), QStringLiteral("quality_") + ApiCallHelpers::randomUuidV4()},
                           {QStringLiteral("scope"), QStringLiteral("current_song")}};
    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/qq/music/quality");
    request.body = body.toJson();
    request.receiveTimeoutMs = 35'000;
    const ApiReply reply = co_await api.send(request);
    const QJsonObject object = reply.json().toObject();
    const QJsonObject data = object.value(QLatin1String("data")).toObject();
    QString current = qqQualityKeyNormalized(data.value(QLatin1String("currentQualityKey")));
    if (!data.contains(QLatin1String("currentQualityKey")))
        current = qqQualityKeyNormalized(data.value(QLatin1String("qualityKey")));
    bool listed = false;
    for (const QJsonValue& option : data.value(QLatin1String("options")).toArray())
        listed = listed || (!current.isEmpty() &&
                            qqQualityKeyNormalized(option.toObject().value(QLatin1String("qualityKey"))) == current);
    if (reply.error.isError())
        co_return Failure{OutcomeKind::Connection, reply.error.toString()};
    if (!DeviceCommandTransport::isMusicCommandAccepted(object) || !listed)
        co_return Failure{OutcomeKind::Refused, QStringLiteral("设备未返回有效的QQ音乐音质列表")};
    co_return current;
}
