#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"

namespace {
using FavR = KugouValueReaders;
enum FavoriteKind { albumKind = 0, playlistKind = 1, singerKind = 2 };
const QString kFavOperTag = QStringLiteral("[KugouMine][FavoriteOper] ");

struct FavoriteKindTexts {
    const char16_t* missingId;
    const char16_t* missingExtra;
    const char16_t* removeFailed;
    const char16_t* addFailed;
    const char* path;
    const char* idKey;
    const char* extraKey;
    const char* logName;
    const char* mediaType;
    QStringList replyExtraKeys;
};
FavoriteKindTexts favoriteKindTexts(int kind) {
    if (kind == albumKind)
        return {u"专辑信息缺失", u"收藏专辑信息缺失", u"取消收藏专辑失败", u"收藏专辑失败", "/favorite/oper/album",
                "album_id", "album_extra_id", "AlbumFavoriteOper", "album",
                {"album_extra_id", "albumExtraId", "extra_id", "extraId"}};
    return {u"歌单信息缺失", u"收藏歌单信息缺失", u"取消收藏歌单失败", u"收藏歌单失败", "/favorite/oper/playlist",
            "playlist_id", "playlist_extra_id", "PlaylistFavoriteOper", "playlist",
            {"playlist_extra_id", "playlistExtraId", "extra_id", "extraId"}};
}
}  // namespace

KugouFavoriteOperations::KugouFavoriteOperations(KugouPlatformClient& platform, KugouRuntimeConfig& config,
                                                 KugouAuthService& auth, KugouMusicHomeService& home,
                                                 KugouFavoriteSongOverrides& overrides, KugouBiReportService& reports)
    : m_platform(platform), m_config(config), m_auth(auth), m_home(home), m_overrides(overrides), m_reports(reports) {}

bool KugouFavoriteOperations::sameId(const QString& a, const QString& b) { return KugouFavoriteSongOverrides::sameId(a, b); }

std::optional<Failure> KugouFavoriteOperations::refuse(const QString& id, const QString& missing) const {
    if (id.isEmpty() || id == u"0") return Failure{OutcomeKind::Refused, missing};
    if (!m_config.hasUserAuth()) return Failure{OutcomeKind::Refused, kSignInFirst};
    return std::nullopt;
}

void KugouFavoriteOperations::reportFavor(const Report& r, bool state, const QString& id, const QString& mediaType) {
    KugouBiReportService::fireAndForget(m_reports.reportFavor(r.api, state, r.keyword, id, mediaType, r.page, r.requestId));
}

// ---------------------------------------------------------------- look-ups

QCoro::Task<KugouFavoriteOperations::Result<std::optional<KugouFavoriteSong>>>
KugouFavoriteOperations::findFavoriteSongById(QString songId) {
    using Answer = Result<std::optional<KugouFavoriteSong>>;
    songId = songId.trimmed();
    if (songId.isEmpty()) co_return Answer::success(std::nullopt);
    // The container is found once: asking it again before every page would double the requests.
    const auto container = co_await m_home.resolveFavoriteSongsPlaylist();
    if (!container) co_return Answer(container.failure());
    if (!*container || (*container)->playlistId.trimmed().isEmpty()) co_return Answer::success(std::nullopt);
    qint64 seen = 0;
    for (int page = 1; page <= kSongPages; ++page) {
        const auto read = co_await m_home.fetchFavoriteSongsIn(**container, page, kSongPageSize);
        if (!read) co_return Answer(read.failure());
        for (const KugouFavoriteSong& s : read->items)
            if (sameId(s.songId, songId)) co_return Answer::success(s);
        seen += read->items.size();
        if (read->items.size() < kSongPageSize || (read->total > 0 && seen >= read->total)) break;
    }
    co_return Answer::success(std::nullopt);
}

QCoro::Task<KugouFavoriteOperations::Result<std::optional<KugouFavoriteCollection>>>
KugouFavoriteOperations::findCollection(int kind, QString id) {
    using Answer = Result<std::optional<KugouFavoriteCollection>>;
    const int size = kind == albumKind ? 40 : 50;
    for (int page = 1; page <= 5; ++page) {
        KugouFavoritePage<KugouFavoriteCollection> items;
        if (kind == playlistKind) {
            const auto read = co_await m_home.fetchMinePlaylists(false, page, size, false);
            if (!read) co_return Answer(read.failure());
            for (const KugouMinePlaylistDto& p : read->playlists)
                items.items.append({p.playlistId, p.playlistExtraId, p.name, {}, {}, p.coverUrl, p.intro, {}, {}, p.songCount});
            items.total = read->total;
        } else {
            const auto read = co_await (kind == albumKind ? m_home.fetchMineFavoriteAlbumList(page, size)
                                                          : m_home.fetchMineFavoriteSingerList(page, size));
            if (!read) co_return Answer(Failure{read.error().transport ? OutcomeKind::Connection : OutcomeKind::Refused, read.error().message});
            items = *read;
        }
        for (const KugouFavoriteCollection& c : items.items)
            if (sameId(c.id, id)) co_return Answer::success(c);
        if (items.items.size() < size || (items.total > 0 && qint64(page) * size >= items.total)) break;
    }
    co_return Answer::success(std::nullopt);
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::fetchSongFavoriteState(
    QString songId) {
    songId = songId.trimmed();
    if (songId.isEmpty() || !m_config.hasUserAuth()) co_return Result<KugouFavoriteState>::success({});
    if (const auto live = m_overrides.liveFor(songId))
        co_return Result<KugouFavoriteState>::success({live->isFavorite, live->extraId});
    const auto found = co_await findFavoriteSongById(songId);
    if (!found) co_return Result<KugouFavoriteState>(found.failure());
    if (!*found) co_return Result<KugouFavoriteState>::success({});
    co_return Result<KugouFavoriteState>::success({true, (*found)->extraId.trimmed()});
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::collectionState(int kind,
                                                                                                      QString id) {
    using Answer = Result<KugouFavoriteState>;
    id = id.trimmed();
    if (id.isEmpty() || !m_config.hasUserAuth()) co_return Answer::success({});
    const auto found = co_await findCollection(kind, id);
    if (!found) co_return Answer(found.failure());
    if (!*found) co_return Answer::success({});
    // Following a singer has no entry to remove by.
    co_return Answer::success({true, kind == singerKind ? QString() : (*found)->extraId.trimmed()});
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::fetchAlbumFavoriteState(
    QString albumId) {
    return collectionState(albumKind, std::move(albumId));
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::fetchPlaylistFavoriteState(
    QString playlistId) {
    return collectionState(playlistKind, std::move(playlistId));
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::fetchSingerFavoriteState(
    QString singerId) {
    return collectionState(singerKind, std::move(singerId));
}

// ---------------------------------------------------------------- changes

QCoro::Task<KugouFavoriteOperations::Result<QJsonObject>> KugouFavoriteOperations::postFavoriteOperation(
    QString failure, QString path, OrderedJson payload) {
    using Answer = Result<QJsonObject>;
    const auto sent = co_await m_platform.postSigned(path, std::move(payload), KugouPlatformClient::kTimeoutMs);
    if (!sent) co_return Answer(sent.failure());
    const KugouPlatformClient::Raw& raw = *sent;
    const qint64 code = FavR::readInt(raw.body, {"error_code", "code"});
    const QString message = FavR::readString(raw.body, {"error_msg", "msg", "message"});
    auto expiredOr = [&](Failure refusal) -> QCoro::Task<Answer> {
        if (refusal.kind == OutcomeKind::LoginExpired) {
            qCWarning(lcStreaming).noquote() << kFavOperTag + QStringLiteral("login no longer valid; stored login cleared");
            co_await m_auth.clearAuth();
        }
        co_return refusal;
    };
    if (raw.transportFailed) {
        qCWarning(lcStreaming).noquote() << kFavOperTag + QStringLiteral("client error status=") + QString::number(raw.status);
        co_return co_await expiredOr(KugouPlatformClient::httpFailureOf(raw, failure));
    }
    qCInfo(lcData).noquote() << kFavOperTag + QStringLiteral("response code=") + QString::number(code) +
                                    QStringLiteral(" status=") + FavR::asString(raw.body.value("status")) +
                                    QStringLiteral(" message=") + message;
    if (code != 0) co_return co_await expiredOr(KugouPlatformClient::refusalOf(code, message, failure));
    const QJsonValue data = raw.body.value("data");
    if (data.isArray()) co_return Answer::success(QJsonObject{{"list", data}});
    if (data.isString()) co_return Answer::success(QJsonObject{{"value", data}});
    co_return Answer::success(FavR::asMap(data));
}

QCoro::Task<KugouFavoriteOperations::Result<QJsonObject>> KugouFavoriteOperations::operateSong(
    int cmd, QString failure, QString playlistId, QString songExtraId, QString songId) {
    OrderedJson payload = m_platform.commonPayload();
    payload.set("cmd", cmd);
    payload.set("playlist_id", playlistId);
    payload.set("song_id", songId);
    payload.set("song_extra_id", songExtraId);
    qCInfo(lcData).noquote() << QStringLiteral("[KugouMine][SongFavoriteOper] cmd=%1 playlist_id=%2 song_id=%3 song_extra_id=%4")
                                    .arg(cmd).arg(playlistId, songId, songExtraId);
    co_return co_await postFavoriteOperation(failure, QStringLiteral("/favorite/oper/song"), payload);
}

QCoro::Task<KugouFavoriteOperations::Result<bool>> KugouFavoriteOperations::addSongToMineFavorite(QString songExtraId,
                                                                                                QString songId) {
    songId = songId.trimmed();
    if (auto refused = refuse(songId, QStringLiteral("歌曲信息缺失"))) co_return Result<bool>(*refused);
    const auto container = co_await m_home.resolveFavoriteSongsPlaylist();
    if (!container) co_return Result<bool>(container.failure());
    if (!*container || (*container)->playlistId.trimmed().isEmpty()) co_return Result<bool>(Failure{OutcomeKind::Refused, kNoContainer});
    const QString extra = songExtraId.trimmed().isEmpty() ? songId : songExtraId.trimmed();
    const auto sent = co_await operateSong(1, QStringLiteral("收藏歌曲失败"), (*container)->playlistId.trimmed(), extra, songId);
    if (!sent) co_return Result<bool>(sent.failure());
    m_overrides.record(true, extra, songId);
    co_return Result<bool>::success(true);
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::setSongFavorite(
    bool wanted, QString songExtraId, QString songId) {
    using Answer = Result<KugouFavoriteState>;
    songId = songId.trimmed();
    if (auto refused = refuse(songId, QStringLiteral("歌曲信息缺失"))) co_return Answer(*refused);
    const Report report{QStringLiteral("/favorite/song")};
    if (wanted) {
        const auto added = co_await addSongToMineFavorite(songExtraId, songId);
        if (added) {
            reportFavor(report, true, songId, QStringLiteral("song"));
            co_return Answer::success({true, songExtraId.trimmed().isEmpty() ? songId : songExtraId.trimmed()});
        }
        // The platform may have taken it after all.
        const auto state = co_await fetchSongFavoriteState(songId);
        if (state && state->isFavorite) {
            reportFavor(report, true, songId, QStringLiteral("song"));
            co_return Answer::success(*state);
        }
        co_return Answer(added.failure());
    }
    const auto container = co_await m_home.resolveFavoriteSongsPlaylist();
    if (!container) co_return Answer(container.failure());
    if (!*container || (*container)->playlistId.trimmed().isEmpty()) co_return Answer(Failure{OutcomeKind::Refused, kNoContainer});
    QString extra = songExtraId.trimmed();
    if (extra.isEmpty()) {
        const auto found = co_await findFavoriteSongById(songId);
        if (!found) co_return Answer(found.failure());
        if (!*found) {
            // Not listed: nothing to remove on the platform.
            m_overrides.record(false, {}, songId);
            reportFavor(report, false, songId, QStringLiteral("song"));
            co_return Answer::success({});
        }
        extra = (*found)->extraId.trimmed().isEmpty() ? songId : (*found)->extraId.trimmed();
    }
    const auto sent = co_await operateSong(2, QStringLiteral("取消收藏歌曲失败"), (*container)->playlistId.trimmed(), extra, songId);
    if (!sent) co_return Answer(sent.failure());
    m_overrides.record(false, extra, songId);
    reportFavor(report, false, songId, QStringLiteral("song"));
    co_return Answer::success({});
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::setCollection(
    int kind, QString id, bool wanted, QString extraId, Report report) {
    using Answer = Result<KugouFavoriteState>;
    const FavoriteKindTexts t = favoriteKindTexts(kind);
    id = id.trimmed();
    if (auto refused = refuse(id, QString::fromUtf16(t.missingId))) co_return Answer(*refused);
    QString extra = extraId.trimmed();
    auto operate = [&](int cmd, QString failure, QString extraIdSent) -> QCoro::Task<Result<QJsonObject>> {
        OrderedJson payload = m_platform.commonPayload();
        payload.set("cmd", cmd);
        payload.set(QString::fromLatin1(t.idKey), id);
        payload.set(QString::fromLatin1(t.extraKey), extraIdSent);
        qCInfo(lcData).noquote() << QStringLiteral("[KugouMine][%1] cmd=%2 %3=%4 %5=%6")
                                        .arg(QString::fromLatin1(t.logName)).arg(cmd)
                                        .arg(QString::fromLatin1(t.idKey), id, QString::fromLatin1(t.extraKey), extraIdSent);
        co_return co_await postFavoriteOperation(failure, QString::fromLatin1(t.path), payload);
    };
    if (!wanted) {
        if (extra.isEmpty()) {
            const auto found = co_await findCollection(kind, id);
            if (!found) co_return Answer(found.failure());
            if (*found) extra = (*found)->extraId.trimmed();
        }
        if (extra.isEmpty()) co_return Answer(Failure{OutcomeKind::Refused, QString::fromUtf16(t.missingExtra)});
        const auto sent = co_await operate(2, QString::fromUtf16(t.removeFailed), extra);
        if (!sent) co_return Answer(sent.failure());
        reportFavor(report, false, id, QString::fromLatin1(t.mediaType));
        co_return Answer::success({});
    }
    const auto sent = co_await operate(1, QString::fromUtf16(t.addFailed), extra.isEmpty() ? id : extra);
    if (sent) {
        reportFavor(report, true, id, QString::fromLatin1(t.mediaType));
        co_return Answer::success({true, FavR::readString(*sent, t.replyExtraKeys)});
    }
    const auto state = co_await (kind == albumKind ? fetchAlbumFavoriteState(id) : fetchPlaylistFavoriteState(id));
    if (state && state->isFavorite) {
        reportFavor(report, true, id, QString::fromLatin1(t.mediaType));
        co_return Answer::success(*state);
    }
    co_return Answer(sent.failure());
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::setAlbumFavorite(
    QString albumId, bool wanted, QString albumExtraId, Report report) {
    return setCollection(albumKind, std::move(albumId), wanted, std::move(albumExtraId), std::move(report));
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::setPlaylistFavorite(
    Report report, bool wanted, QString playlistExtraId, QString playlistId) {
    return setCollection(playlistKind, std::move(playlistId), wanted, std::move(playlistExtraId), std::move(report));
}

QCoro::Task<KugouFavoriteOperations::Result<KugouFavoriteState>> KugouFavoriteOperations::setSingerFavorite(
    bool wanted, QString singerId) {
    using Answer = Result<KugouFavoriteState>;
    singerId = singerId.trimmed();
    if (auto refused = refuse(singerId, QStringLiteral("歌手信息缺失"))) co_return Answer(*refused);
    OrderedJson payload = m_platform.commonPayload();
    const int cmd = wanted ? 1 : 2;
    payload.set("cmd", cmd);
    payload.set("singer_id", singerId);
    qCInfo(lcData).noquote() << QStringLiteral("[KugouMine][SingerFavoriteOper] cmd=%1 singer_id=%2").arg(cmd).arg(singerId);
    const auto sent = co_await postFavoriteOperation(wanted ? QStringLiteral("关注歌手失败") : QStringLiteral("取消关注歌手失败"),
                                                     QStringLiteral("/favorite/oper/singer"), payload);
    if (!sent) co_return Answer(sent.failure());
    co_return Answer::success({wanted, {}});
}
