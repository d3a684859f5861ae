#include "presentation/screens/recent/recent_music_action_sheet.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/models/library/music_model_display.h"
#include "domain/recent/recent_music_source_resolver.h"
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace {
AppleMusicSongActions& appleOf(const RecentSongActionServices& s) {
    static AppleMusicSongActions none;
    return s.appleMusic ? *s.appleMusic : none;
}
NetEaseSongActions& neteaseOf(const RecentSongActionServices& s) {
    static NetEaseSongActions none;
    return s.netease ? *s.netease : none;
}
KugouSongActions& kugouOf(const RecentSongActionServices& s) {
    static KugouSongActions none;
    return s.kugou ? *s.kugou : none;
}

QString jsonText(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toVariant().toString().trimmed();
}

const QString kNoArtist = QStringLiteral("暂无艺人信息");
const QString kNoAlbum = QStringLiteral("暂无专辑信息");
}  // namespace

namespace {
RecentSongActionServices g_published;
}  // namespace

RecentMusicActionSheet::Publication::Publication(RecentSongActionServices services) { g_published = services; }
RecentMusicActionSheet::Publication::~Publication() { g_published = {}; }

RecentMusicActionSheet::RecentMusicActionSheet(QObject* parent) : QObject(parent), m_services(g_published) {}

RecentMusicActionSheet::Type RecentMusicActionSheet::sheetType(const MusicModel& song) {
    switch (RecentMusicSourceResolver::resolve(song).origin) {
    case RecentMusicOrigin::local: return Type::Local;
    case RecentMusicOrigin::appleMusic: return Type::AppleMusic;
    case RecentMusicOrigin::netease: return Type::Netease;
    case RecentMusicOrigin::kugou: return Type::Kugou;
    case RecentMusicOrigin::unsupported: break;
    }
    return Type::Unsupported;
}

QStringList RecentMusicActionSheet::appleOptionKeys(bool showFavoriteAction, bool offersRemove) {
    QStringList keys;
    if (showFavoriteAction) keys << QStringLiteral("add_to_library");
    keys << QStringLiteral("add_to_playlist") << QStringLiteral("add_to_queue") << QStringLiteral("artist")
         << QStringLiteral("album");
    if (offersRemove) keys << QStringLiteral("remove");
    return keys;
}

AppleMusicQueueTrack RecentMusicActionSheet::appleTrack(const MusicModel& song, const QString& mediaId) {
    const QString artist = song.artist.value_or(QString()).trimmed().isEmpty() ? song.sourceSubtitle.trimmed()
                                                                               : song.artist->trimmed();
    const QString cover = song.coverArt.value_or(QString()).trimmed();
    return AppleMusicQueueTrack{.id = mediaId,
                                .title = song.displayTitle().trimmed(),
                                .subtitle = artist,
                                .artistName = artist,
                                .albumName = song.album.value_or(QString()).trimmed(),
                                .artworkUrl = cover.isEmpty() ? song.sourceCoverUrl.trimmed() : cover,
                                .targetUrl = song.platformUrl,
                                .durationText = MusicModelDisplay::formattedDuration(song),
                                .durationMs = song.duration.value_or(0),
                                .playableSongId = mediaId};
}

namespace {
// The path segments of an address and where "album" sits among them; -1 when absent.
std::pair<QStringList, int> albumSegments(const QString& url) {
    const QUrl parsed(url.trimmed());
    const QStringList segments = parsed.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    return {segments, int(segments.indexOf(QStringLiteral("album")))};
}
}  // namespace

QString RecentMusicActionSheet::extractAppleAlbumId(const QString& url) {
    const auto [segments, at] = albumSegments(url);
    if (at < 0) return {};
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (int i = int(segments.size()) - 1; i > at; --i) {
        const QString segment = segments.at(i).trimmed();
        if (digits.match(segment).hasMatch()) return segment;
    }
    return {};
}

QString RecentMusicActionSheet::appleAlbumTitle(const QString& url, const QString& albumName) {
    const auto [segments, at] = albumSegments(url);
    if (at >= 0 && at + 1 < segments.size()) {
        const QString title = QUrl::fromPercentEncoding(segments.at(at + 1).toUtf8()).replace(u'-', u' ').trimmed();
        if (!title.isEmpty()) return title;
    }
    if (!albumName.trimmed().isEmpty()) return albumName.trimmed();
    return QStringLiteral("专辑");
}

QString RecentMusicActionSheet::appleArtistId(const QString& name, const QString& trackId) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QStringLiteral("artist_") + name.trimmed().toLower().replace(blanks, QStringLiteral("_")) + u'_' + trackId;
}

std::optional<QJsonObject> RecentMusicActionSheet::bestAppleAlbum(const QList<QJsonObject>& albums,
                                                                  const QString& name, const QString& artist) {
    if (albums.isEmpty()) return std::nullopt;
    const QString wanted = name.trimmed().toLower();
    const QString by = artist.trimmed().toLower();
    std::optional<QJsonObject> sameTitle;
    for (const QJsonObject& album : albums) {
        if (jsonText(album, "title").toLower() != wanted) continue;
        if (by.isEmpty() || jsonText(album, "subtitle").toLower().contains(by)) return album;
        if (!sameTitle) sameTitle = album;
    }
    return sameTitle ? sameTitle : albums.first();
}

QString RecentMusicActionSheet::title() const { return m_song.displayTitle().trimmed(); }
QString RecentMusicActionSheet::artist() const {
    const QString a = m_song.artist.value_or(QString()).trimmed();
    return a.isEmpty() ? m_song.sourceSubtitle.trimmed() : a;
}
QString RecentMusicActionSheet::album() const { return m_song.album.value_or(QString()).trimmed(); }
QString RecentMusicActionSheet::artwork() const {
    const QString c = m_song.coverArt.value_or(QString()).trimmed();
    return c.isEmpty() ? m_song.sourceCoverUrl.trimmed() : c;
}

void RecentMusicActionSheet::open(const QVariantMap& record, bool offersRemove) {
    m_song = MusicModel::tryFromJson(QJsonObject::fromVariantMap(record)).value_or(MusicModel{});
    m_identity = RecentMusicSourceResolver::resolve(m_song);
    m_offersRemove = offersRemove;
    switch (sheetType(m_song)) {
    case Type::Local:
        emit localRequested(record);
        return;
    case Type::Unsupported:
        emit toast(kUnsupported);
        return;
    case Type::AppleMusic:
        emit optionsRequested(AppleSongSheetEntries::options(appleOptionKeys(m_showFavoriteAction, offersRemove)));
        return;
    case Type::Netease:
    case Type::Kugou:
        Async::startDetached(showServiceSheet(sheetType(m_song)), "recent song sheet");
        return;
    }
}

void RecentMusicActionSheet::offerRemoveOnly() {
    if (m_offersRemove) emit optionsRequested({QVariantMap{{"key", "remove"}, {"label", QString()}}});
    else emit toast(kUnsupported);
}

QCoro::Task<> RecentMusicActionSheet::showServiceSheet(Type type) {
    const StreamingSongSheetRequest request{.songId = m_identity.mediaId,
                                            .title = title(),
                                            .artist = artist(),
                                            .album = album(),
                                            .artwork = artwork(),
                                            .isFavorite = m_song.isFavorite.value_or(0) == 1,
                                            .showFavoriteAction = m_showFavoriteAction,
                                            // Kugou's sheet offers artist and album only with a name to look up.
                                            .offersArtist = type == Type::Netease || !artist().isEmpty(),
                                            .offersAlbum = type == Type::Netease || !album().isEmpty(),
                                            .offersRemove = m_offersRemove};
    QPointer<RecentMusicActionSheet> self(this);
    const Outcome<QString> chosen = type == Type::Netease ? co_await neteaseOf(m_services).showSongActionSheet(request)
                                                          : co_await kugouOf(m_services).showSongActionSheet(request);
    if (!self) co_return;
    if (!chosen.ok()) {
        // The service's own sheet is not there yet: what the page can do without it.
        offerRemoveOnly();
        co_return;
    }
    if (chosen.value() == StreamingSongSheetChoice::kRemove) emit removeRequested();
    else if (type == Type::Netease) co_await openNetease(chosen.value());
    else co_await openKugou(chosen.value());
}

QCoro::Task<> RecentMusicActionSheet::openNetease(QString choice) {
    QPointer<RecentMusicActionSheet> self(this);
    if (choice == StreamingSongSheetChoice::kArtist) {
        if (artist().isEmpty()) {
            emit toast(kNoArtist);
            co_return;
        }
        const NetEaseQueueCard card{.id = artist(), .title = artist(), .subtitle = QStringLiteral("艺人"),
                                    .coverUrl = artwork(), .kind = QStringLiteral("artist"), .artistName = artist()};
        const Outcome<> opened = co_await neteaseOf(m_services).openArtist(card);
        if (self && !opened.ok()) emit toast(kUnsupported);
    } else if (choice == StreamingSongSheetChoice::kAlbum) {
        if (album().isEmpty()) {
            emit toast(kNoAlbum);
            co_return;
        }
        const NetEaseQueueCard card{.title = album(), .subtitle = artist(), .coverUrl = artwork(),
                                    .kind = QStringLiteral("album"), .artistName = artist()};
        const Outcome<> opened = co_await neteaseOf(m_services).openAlbum(card);
        if (self && !opened.ok()) emit toast(kUnsupported);
    }
}

QCoro::Task<> RecentMusicActionSheet::openKugou(QString choice) {
    QPointer<RecentMusicActionSheet> self(this);
    Outcome<> opened;
    if (choice == StreamingSongSheetChoice::kArtist && !artist().isEmpty())
        opened = co_await kugouOf(m_services).openSinger(m_identity.mediaId, title(), artist());
    else if (choice == StreamingSongSheetChoice::kAlbum && !album().isEmpty())
        opened = co_await kugouOf(m_services).openAlbum(m_identity.mediaId, title(), album(), artist());
    else
        co_return;
    if (self && !opened.ok()) emit toast(kUnsupported);
}

void RecentMusicActionSheet::choose(const QString& key) {
    qCDebug(lcUi).noquote() << QStringLiteral("[RecentMusicActionSheet] %1 for a %2 record")
                                   .arg(key, sheetType(m_song) == Type::AppleMusic ? u"Apple Music"_qs : u"other"_qs);
    if (key == u"remove") {
        emit removeRequested();
        return;
    }
    if (sheetType(m_song) == Type::AppleMusic) Async::startDetached(runApple(key), "recent apple music action");
}

QVariantList AppleSongSheetEntries::options(const QStringList& keys) {
    static const QHash<QString, QString> labels{
        {"add_to_library", QStringLiteral("添加到资料库")},
        {"add_to_playlist", QStringLiteral("添加到我的歌单")},
        {"add_to_queue", QStringLiteral("添加到当前播放列表")},
        {"artist", QStringLiteral("查看艺人")},
        {"album", QStringLiteral("查看专辑")},
    };
    QVariantList out;
    for (const QString& key : keys) out.append(QVariantMap{{"key", key}, {"label", labels.value(key)}});
    return out;
}

QCoro::Task<QString> AppleSongSheetEntries::run(QPointer<QObject> page, AppleMusicSongActions& apple, QString key,
                                                AppleMusicQueueTrack track, MissingIdTexts missing) {
    const QString songId = track.resolvedSongId();
    // A throwing service ends at its entry's failure text, not the program.
    if (key == u"add_to_library") {
        if (songId.isEmpty()) co_return missing.library;
        try {
            (void)co_await apple.login();
            if (!page) co_return QString();
            const Outcome<bool> added = co_await apple.addSongToLibrary(songId);
            co_return added.ok() && added.value() ? QStringLiteral("已添加到资料库") : QStringLiteral("添加到资料库失败");
        } catch (const std::exception&) {
            co_return QStringLiteral("添加到资料库失败");
        }
    }
    if (key == u"add_to_playlist") {
        if (songId.isEmpty()) co_return missing.playlist;
        try {
            (void)co_await apple.login();
            if (!page) co_return QString();
            const Outcome<QString> picked =
                co_await apple.pickLibraryPlaylist(track.artworkUrl, track.artistName, track.title);
            if (!page) co_return QString();
            if (!picked.ok()) co_return RecentMusicActionSheet::kUnsupported;
            if (picked.value().isEmpty()) co_return QString();
            const Outcome<bool> added = co_await apple.addSongsToLibraryPlaylist(picked.value(), {songId});
            co_return added.ok() && added.value() ? QStringLiteral("已添加到我的歌单") : QStringLiteral("添加到我的歌单失败");
        } catch (const std::exception&) {
            co_return QStringLiteral("添加到我的歌单失败");
        }
    }
    if (key == u"add_to_queue") {
        try {
            (void)co_await apple.login();
            if (!page) co_return QString();
            const Outcome<QJsonObject> reply =
                songId.isEmpty() ? Outcome<QJsonObject>(Failure{OutcomeKind::Failed, {}})
                                 : co_await apple.addToCurrentPlaylistFromTrack(track);
            const QJsonObject body = reply.ok() ? reply.value() : QJsonObject{};
            const QJsonValue code = body.value(QLatin1String("code"));
            const bool success = reply.ok() && ((code.isDouble() && (code.toInt() == 1 || code.toInt() == 200)) ||
                                                body.value(QLatin1String("success")).toBool());
            const QString message = jsonText(body, "message");
            co_return !message.isEmpty() ? message
                      : success          ? QStringLiteral("已添加到当前播放列表")
                                         : QStringLiteral("添加到当前播放列表失败");
        } catch (const std::exception&) {
            co_return QStringLiteral("添加到当前播放列表失败");
        }
    }
    co_return QString();
}

QCoro::Task<> RecentMusicActionSheet::runApple(QString key) {
    AppleMusicSongActions& apple = appleOf(m_services);
    const AppleMusicQueueTrack track = appleTrack(m_song, m_identity.mediaId);
    QPointer<RecentMusicActionSheet> self(this);
    if (key == u"add_to_library" || key == u"add_to_playlist" || key == u"add_to_queue") {
        const QString text = co_await AppleSongSheetEntries::run(
            this, apple, key, track, {QStringLiteral("歌曲信息缺失，暂时无法添加到资料库"), QStringLiteral("歌曲信息缺失，暂时无法添加到歌单")});
        if (self && !text.isEmpty()) emit toast(text);
    } else if (key == u"artist") {
        const QString name = track.artistName;
        if (name.isEmpty()) {
            emit toast(kNoArtist);
            co_return;
        }
        const QJsonObject item{{"id", appleArtistId(name, track.id)}, {"type", "artists"}, {"title", name},
                               {"subtitle", QStringLiteral("艺人")}, {"artworkUrl", track.artworkUrl},
                               {"url", track.targetUrl}, {"kindLabel", QStringLiteral("艺人")}};
        const Outcome<> opened = co_await apple.openArtist(item);
        if (self && !opened.ok()) emit toast(kUnsupported);
    } else if (key == u"album") {
        std::optional<QJsonObject> found;
        const QString albumId = extractAppleAlbumId(track.targetUrl);
        if (!albumId.isEmpty()) {
            found = QJsonObject{{"id", albumId}, {"type", "albums"}, {"title", appleAlbumTitle(track.targetUrl, track.albumName)},
                                {"subtitle", track.artistName}, {"artworkUrl", track.artworkUrl}, {"url", track.targetUrl},
                                {"kindLabel", QStringLiteral("专辑")}};
        } else if (!track.albumName.isEmpty()) {
            // A failed search leaves no album.
            const auto albums = co_await apple.searchCatalogAlbums(track.albumName, 10);
            if (!self) co_return;
            if (albums.ok()) found = bestAppleAlbum(albums.value(), track.albumName, track.artistName);
        }
        if (!found) {
            emit toast(kNoAlbum);
            co_return;
        }
        const Outcome<> opened = co_await apple.openAlbum(*found);
        if (self && !opened.ok()) emit toast(kUnsupported);
    }
}
