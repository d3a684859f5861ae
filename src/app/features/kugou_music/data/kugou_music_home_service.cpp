#include "features/kugou_music/data/kugou_music_home_service.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_favorite_song_overrides.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace {
using R = KugouValueReaders;
using Platform = KugouPlatformClient;

StreamingFavoriteFailure favoriteFailure(const Failure& f) {
    const bool transport = f.kind == OutcomeKind::Connection || f.kind == OutcomeKind::Timeout;
    return {f.message, transport, f};
}

KugouFavoriteCollection collectionOfPlaylist(const KugouMinePlaylistDto& p) {
    KugouFavoriteCollection c;
    c.id = p.playlistId;
    c.extraId = p.playlistExtraId;
    c.name = p.name;
    c.image = p.coverUrl;
    c.intro = p.intro;
    c.songCount = p.songCount;
    return c;
}

QJsonArray playlistsLog(const QList<KugouMinePlaylistDto>& playlists) {
    QJsonArray out;
    for (const KugouMinePlaylistDto& p : playlists)
        out.append(QJsonObject{{"name", p.name}, {"playlist_id", p.playlistId},
                               {"playlist_extra_id", p.playlistExtraId}, {"song_count", p.songCount}});
    return out;
}
}  // namespace

KugouMusicHomeService::KugouMusicHomeService(KugouPlatformClient& platform, KugouRuntimeConfig& config,
                                             KugouAuthService& auth, KugouMusicDeviceControlService& device)
    : m_platform(platform), m_config(config), m_auth(auth), m_device(device) {}

QString KugouMusicHomeService::createSearchRequestId() {
    return QStringLiteral("gxmvmdran_zgcsetx0_") + QString::number(m_config.clock().now().toMSecsSinceEpoch()) +
           u'_' + Platform::buildNonce(8);
}

QCoro::Task<std::optional<KugouSearchService::LoginState>> KugouMusicHomeService::checkLogin(bool forceRefresh) {
    const KugouDeviceLoginState state = co_await m_device.checkLogin(forceRefresh);
    // The player's own login decides whether its results can be played.
    co_return LoginState{state.installed, state.isLoggedIn};
}

QCoro::Task<Outcome<KugouSearchService::Page>> KugouMusicHomeService::fetchSearch(
    Kind kind, QString keyword, int pageSize, int page, QString requestId) {
    using Answer = Outcome<Page>;
    keyword = keyword.trimmed();
    if (keyword.isEmpty()) co_return Answer::success({});
    co_await m_auth.restoreFromStorageIfNeeded();
    struct Lane {
        const char* path;
        const char* failure;
        QStringList keys;
    };
    const Lane lane = kind == Kind::Songs    ? Lane{"/search/song", "歌曲搜索失败", {"songs", "list", "song_list", "songList"}}
                      : kind == Kind::Albums ? Lane{"/search/album", "专辑搜索失败", {"albums", "list", "album_list", "albumList"}}
                                             : Lane{"/search/singer", "歌手搜索失败", {"singers", "list", "singer_list", "singerList"}};
    OrderedJson payload = m_platform.commonPayload();
    payload.set("page", page);
    payload.set("size", pageSize);
    payload.set("keyword", keyword);
    payload.set("hl_tag", QString());
    payload.set("requestid", requestId.trimmed().isEmpty() ? createSearchRequestId() : requestId.trimmed());
    const auto data = co_await m_platform.postWithSignature(QString::fromUtf8(lane.failure),
                                                            QString::fromLatin1(lane.path), payload);
    if (!data) co_return data.failure();
    const QList<QJsonObject> raw = R::extractFirstNonEmptyListOfMaps(*data, lane.keys);
    Page out;
    out.rawCount = int(raw.size());
    out.total = int(R::extractSearchTotal(*data, 0));
    for (const QJsonObject& item : raw) {
        if (kind == Kind::Songs) {
            const KugouPlaylistSongDto s = KugouSongRecords::parseSearchSong(item);
            if (s.songName.isEmpty()) continue;
            StreamingSearchTrack t;
            t.id = s.songId;
            t.title = s.songName;
            t.artist = s.singerName;
            t.album = s.albumName;
            t.coverUrl = s.coverUrl;
            t.qualityLabel = s.qualityLabel;
            t.durationMs = s.duration;
            out.songs.append(t);
            out.songRecords.append(s);
            continue;
        }
        const QJsonObject record =
            kind == Kind::Albums ? KugouSongRecords::parseSearchAlbum(item) : KugouSongRecords::parseSearchSinger(item);
        if (record.value(kind == Kind::Albums ? "albumName" : "singerName").toString().isEmpty()) continue;
        out.items.append(record);
    }
    co_return Answer::success(out);
}

QCoro::Task<StreamingFavoriteRead<bool>> KugouMusicHomeService::isLoggedIn() {
    co_return StreamingFavoriteRead<bool>::success(co_await m_auth.isLoggedIn());
}

QCoro::Task<Platform::Result<QJsonObject>> KugouMusicHomeService::postForms(QString fallback, QString path,
                                                                           QList<OrderedJson> forms) {
    Platform::Result<QJsonObject> last = Platform::Result<QJsonObject>(Failure{OutcomeKind::Refused, fallback});
    for (const OrderedJson& form : forms) {
        last = co_await m_platform.postWithSignature(fallback, path, form);
        // An expired login is final: the rest would go out anonymously.
        if (last || !Platform::mayTryAnotherForm(last.failure())) co_return last;
    }
    co_return last;
}

QCoro::Task<Platform::Result<KugouMusicHomeService::PlaylistPage>> KugouMusicHomeService::fetchMinePlaylists(
    bool self, int page, int size, bool includeFavoriteContainers) {
    using Result = Platform::Result<PlaylistPage>;
    co_await m_auth.restoreFromStorageIfNeeded();
    if (!m_config.hasUserAuth()) co_return Result::success({});
    const QString fallback = self ? QStringLiteral("自建歌单加载失败") : QStringLiteral("收藏歌单加载失败");
    OrderedJson first = m_platform.commonPayload();
    first.set("page", page);
    first.set("size", size);
    OrderedJson second = m_platform.commonPayload();
    second.set("page_index", page);
    second.set("page_size", size);
    const auto data = co_await postForms(fallback, self ? QStringLiteral("/favorite/self/list") : QStringLiteral("/favorite/other/list"),
                                         {first, second});
    if (!data) co_return Result(data.failure());
    const auto listValue = R::firstValue(*data, {"playlists", "list", "playlist_list", "playlistList"});
    QList<KugouMinePlaylistDto> parsed;
    for (const QJsonObject& item : R::asListOfMaps(listValue.value_or(QJsonValue())))
        parsed.append(KugouSongRecords::parseMinePlaylist(item));
    const qint64 reported = R::readInt(*data, {"total", "count"});
    PlaylistPage out;
    out.pageItemCount = int(parsed.size());
    if (self && !includeFavoriteContainers) {
        QStringList hidden;
        for (const KugouMinePlaylistDto& p : parsed) {
            if (KugouSongRecords::isHiddenSelfPlaylist(p)) hidden.append(p.name);
            else out.playlists.append(p);
        }
        out.playlists = co_await hydrateSelfPlaylistCovers(out.playlists);
        out.total = reported < 1 ? out.playlists.size() : std::max<qint64>(0, reported - hidden.size());
        qCInfo(lcData).noquote() << QStringLiteral("[KugouMine][SelfPlaylist] page=%1 size=%2 total=%3 count=%4 has_hidden_self_playlist=%5")
                                        .arg(page).arg(size).arg(out.total).arg(out.playlists.size())
                                        .arg(hidden.isEmpty() ? "false" : "true");
    } else {
        out.playlists = parsed;
        out.total = reported < 1 ? parsed.size() : reported;
    }
    co_return Result::success(out);
}

QCoro::Task<QString> KugouMusicHomeService::firstSelfPlaylistSongCover(QString playlistId) {
    for (const char* idKey : {"playlist_id", "playlistid"}) {
        OrderedJson form = m_platform.commonPayload();
        form.set(QString::fromLatin1(idKey), playlistId);
        form.set("type", "self");
        form.set("page", 1);
        form.set("size", 1);
        const auto data = co_await m_platform.postWithSignature(QStringLiteral("自建歌单封面加载失败"),
                                                                QStringLiteral("/favorite/song"), form);
        if (!data) continue;
        const auto songs = R::firstValue(*data, {"songs", "list", "song_list", "songList"});
        if (!songs || !songs->isArray() || songs->toArray().isEmpty()) continue;
        const QJsonObject song = R::flatten(R::asMap(songs->toArray().first()), {"base", "song"});
        const QString cover = R::normalizeImage(R::readString(song, {"album_img", "albumImg", "pic", "image", "img", "cover", "cover_img"}));
        if (!cover.isEmpty()) co_return cover;
    }
    co_return QString();
}

QCoro::Task<QList<KugouMinePlaylistDto>> KugouMusicHomeService::hydrateSelfPlaylistCovers(
    QList<KugouMinePlaylistDto> playlists) {
    // A few look-ups in flight, each slot taking the next list as it frees: a page of 50
    // lists would otherwise start 50 requests at once.
    int next = 0;
    auto slot = [](KugouMusicHomeService* self, QList<KugouMinePlaylistDto>* lists, int* next) -> QCoro::Task<> {
        while (*next < lists->size()) {
            const int i = (*next)++;
            const QString id = lists->at(i).playlistId.trimmed();
            if (id.isEmpty() || lists->at(i).songCount <= 0) continue;
            const QString cover = co_await self->firstSelfPlaylistSongCover(id);
            if (!cover.isEmpty()) (*lists)[i].coverUrl = cover;
        }
    };
    std::vector<QCoro::Task<>> lanes;
    for (int k = 0; k < kCoverLookupsInFlight; ++k) lanes.emplace_back(slot(this, &playlists, &next));
    for (QCoro::Task<>& t : lanes) co_await std::move(t);
    co_return playlists;
}

std::optional<KugouMinePlaylistDto> KugouMusicHomeService::findFavoriteSongsPlaylist(
    const QList<KugouMinePlaylistDto>& own, bool preferDefault) {
    using Test = bool (*)(const KugouMinePlaylistDto&);
    const Test liked = &KugouSongRecords::isLikedFavoriteSongsPlaylist;
    const Test defaults = &KugouSongRecords::isDefaultFavoritePlaylist;
    for (Test test : preferDefault ? std::array<Test, 2>{defaults, liked} : std::array<Test, 2>{liked, defaults})
        for (const KugouMinePlaylistDto& p : own)
            if (test(p)) return p;
    return std::nullopt;
}

QCoro::Task<Platform::Result<std::optional<KugouMinePlaylistDto>>> KugouMusicHomeService::resolveFavoriteSongsPlaylist() {
    using Result = Platform::Result<std::optional<KugouMinePlaylistDto>>;
    const auto own = co_await fetchMinePlaylists(true, 1, 50, true);
    if (!own) co_return Result(own.failure());
    if (own->playlists.isEmpty()) co_return Result::success(std::nullopt);
    const auto found = findFavoriteSongsPlaylist(own->playlists, m_config.pid().trimmed() != u"10005");
    if (found)
        qCInfo(lcData).noquote() << QStringLiteral("[KugouMine][FavoriteSongsPlaylist] selected name=") + found->name +
                                        QStringLiteral(" playlist_id=") + found->playlistId +
                                        QStringLiteral(" playlist_extra_id=") + found->playlistExtraId;
    else
        qCWarning(lcData).noquote() << QStringLiteral("[KugouMine][FavoriteSongsPlaylist] missing favorite container. playlists=") +
                                           QString::fromUtf8(QJsonDocument(playlistsLog(own->playlists)).toJson(QJsonDocument::Compact));
    co_return Result::success(found);
}

QCoro::Task<KugouFavoriteLibrary::Songs> KugouMusicHomeService::fetchMineFavoriteSongs(int page, int size) {
    co_await m_auth.restoreFromStorageIfNeeded();
    if (!m_config.hasUserAuth()) co_return Songs::success({});
    const auto container = co_await resolveFavoriteSongsPlaylist();
    if (!container) co_return Songs::failure(favoriteFailure(container.failure()));
    if (!*container || (*container)->playlistId.trimmed().isEmpty()) co_return Songs::success({});
    const auto read = co_await fetchFavoriteSongsIn(**container, page, size);
    if (!read) co_return Songs::failure(favoriteFailure(read.failure()));
    co_return Songs::success(*read);
}

QCoro::Task<Platform::Result<KugouMusicHomeService::SongsPage>> KugouMusicHomeService::fetchFavoriteSongsIn(
    KugouMinePlaylistDto list, int page, int size) {
    using Result = Platform::Result<SongsPage>;
    size = std::clamp(size, 1, 50);
    QList<OrderedJson> forms;
    for (const char* idKey : {"playlistid", "playlist_id"}) {
        OrderedJson form = m_platform.commonPayload();
        form.set(QString::fromLatin1(idKey), list.playlistId);
        form.set("type", "self");
        form.set("page", page);
        form.set("size", size);
        forms.append(form);
    }
    const auto data = co_await postForms(QStringLiteral("收藏歌曲加载失败"), QStringLiteral("/favorite/song"), forms);
    if (!data) co_return Result(data.failure());
    SongsPage out;
    const auto songs = R::firstValue(*data, {"songs", "list", "song_list", "songList"});
    for (const QJsonObject& item : R::asListOfMaps(songs.value_or(QJsonValue()))) {
        const KugouPlaylistSongDto s = KugouSongRecords::parseFavoriteSong(item);
        if (s.songId.trimmed().isEmpty() && s.songName.trimmed().isEmpty()) continue;
        out.items.append({s.songId, s.songName, s.singerName, s.albumName, s.coverUrl, s.qualityLabel, s.duration, s.extraId});
    }
    const qint64 reported = R::readInt(*data, {"total", "count"});
    out.total = reported >= 1 ? reported : list.songCount >= 1 ? list.songCount : out.items.size();
    if (m_overrides) {
        KugouFavoriteSongOverrides::Applied applied = m_overrides->apply(page, out.items, out.total);
        out.items = std::move(applied.songs);
        out.total = applied.total;
    }
    co_return Result::success(out);
}

QCoro::Task<KugouFavoriteLibrary::Collections> KugouMusicHomeService::playlistCollections(
    bool self, int page, int size, bool includeFavoriteContainers) {
    const auto read = co_await fetchMinePlaylists(self, page, size, includeFavoriteContainers);
    if (!read) co_return Collections::failure(favoriteFailure(read.failure()));
    KugouFavoritePage<KugouFavoriteCollection> out;
    for (const KugouMinePlaylistDto& p : read->playlists) out.items.append(collectionOfPlaylist(p));
    out.total = read->total;
    out.sentCount = read->pageItemCount;
    co_return Collections::success(out);
}

QCoro::Task<KugouFavoriteLibrary::Collections> KugouMusicHomeService::fetchMineSelfPlaylists(int page, int size,
                                                                                             bool includeFavoriteContainers) {
    return playlistCollections(true, page, size, includeFavoriteContainers);
}

QCoro::Task<KugouFavoriteLibrary::Collections> KugouMusicHomeService::fetchMineFavoritePlaylists(int page, int size) {
    return playlistCollections(false, page, size, false);
}

QCoro::Task<Platform::Result<std::optional<QJsonObject>>> KugouMusicHomeService::signedInPage(QString fallback, QString path,
                                                                                            int page, int size) {
    using Result = Platform::Result<std::optional<QJsonObject>>;
    co_await m_auth.restoreFromStorageIfNeeded();
    if (!m_config.hasUserAuth()) co_return Result::success(std::nullopt);
    OrderedJson payload = m_platform.commonPayload();
    payload.set("page", page);
    payload.set("size", size);
    const auto data = co_await m_platform.postWithSignature(fallback, path, payload);
    if (!data) co_return Result(data.failure());
    co_return Result::success(*data);
}

QCoro::Task<KugouFavoriteLibrary::Collections> KugouMusicHomeService::fetchMineFavoriteAlbumList(int page, int size) {
    const auto data = co_await signedInPage(QStringLiteral("收藏专辑加载失败"), QStringLiteral("/favorite/album/list"), page, size);
    if (!data) co_return Collections::failure(favoriteFailure(data.failure()));
    if (!*data) co_return Collections::success({});
    KugouFavoritePage<KugouFavoriteCollection> out;
    for (const QJsonObject& item : R::extractFirstNonEmptyListOfMaps(**data, {"albums", "list", "album_list", "albumList"})) {
        const QJsonObject a = KugouSongRecords::parseMineFavoriteAlbum(item);
        KugouFavoriteCollection c;
        c.id = a.value("albumId").toString();
        c.extraId = a.value("albumExtraId").toString();
        c.name = a.value("albumName").toString();
        c.singerId = a.value("singerId").toString();
        c.singerNames = a.value("singerName").toString();
        c.image = a.value("coverUrl").toString();
        c.intro = a.value("intro").toString();
        c.qualityLabel = a.value("qualityLabel").toString();
        c.publishTime = a.value("publishTime").toString();
        c.songCount = a.value("songCount").toInteger();
        out.items.append(c);
    }
    const qint64 reported = R::readInt(**data, {"total", "count"});
    out.total = reported >= 1 ? reported : out.items.size();
    co_return Collections::success(out);
}

QCoro::Task<KugouFavoriteLibrary::Collections> KugouMusicHomeService::fetchMineFavoriteSingerList(int page, int size) {
    const auto data = co_await signedInPage(QStringLiteral("收藏歌手加载失败"), QStringLiteral("/favorite/singer/list"), page, size);
    if (!data) co_return Collections::failure(favoriteFailure(data.failure()));
    if (!*data) co_return Collections::success({});
    KugouFavoritePage<KugouFavoriteCollection> out;
    for (const QJsonObject& item : R::extractFirstNonEmptyListOfMaps(**data, {"singers", "list", "singer_list", "singerList"})) {
        const QJsonObject s = KugouSongRecords::parseMineFavoriteSinger(item);
        if (s.value("singerId").toString().isEmpty() && s.value("singerName").toString().isEmpty()) continue;
        KugouFavoriteCollection c;
        c.id = s.value("singerId").toString();
        c.name = s.value("singerName").toString();
        c.image = s.value("coverUrl").toString();
        out.items.append(c);
    }
    out.total = R::extractSearchTotal(**data, out.items.size());
    co_return Collections::success(out);
}
