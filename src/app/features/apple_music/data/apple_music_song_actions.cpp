#include "features/apple_music/data/apple_music_song_actions.h"
#include "data/models/library/music_model.h"
#include "data/models/library/music_model_display.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_reply_words.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <exception>

QCoro::Task<Outcome<>> AppleMusicSongActions::login() { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<bool>> AppleMusicSongActions::addSongToLibrary(QString) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<QString>> AppleMusicSongActions::pickLibraryPlaylist(QString, QString, QString) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<bool>> AppleMusicSongActions::addSongsToLibraryPlaylist(QString, QStringList) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<QJsonObject>> AppleMusicSongActions::addToCurrentPlaylistFromTrack(AppleMusicQueueTrack) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<QList<QJsonObject>>> AppleMusicSongActions::searchCatalogAlbums(QString, int) {
    co_return StreamingUnavailable::failure();
}
QCoro::Task<Outcome<>> AppleMusicSongActions::openArtist(QJsonObject) { co_return StreamingUnavailable::failure(); }
QCoro::Task<Outcome<>> AppleMusicSongActions::openAlbum(QJsonObject) { co_return StreamingUnavailable::failure(); }

namespace {
QString jsonText(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toVariant().toString().trimmed();
}

// The path segments of an address and where "album" sits among them; -1 when absent.
std::pair<QStringList, int> albumSegments(const QString& url) {
    const QUrl parsed(url.trimmed());
    const QStringList segments = parsed.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    return {segments, int(segments.indexOf(QStringLiteral("album")))};
}
}  // namespace

QStringList AppleSongSheetEntries::optionKeys(bool showFavoriteAction, bool offersRemove) {
    QStringList keys;
    if (showFavoriteAction) keys << QStringLiteral("add_to_library");
    keys << QStringLiteral("add_to_playlist") << QStringLiteral("add_to_queue") << QStringLiteral("artist")
         << QStringLiteral("album");
    if (offersRemove) keys << QStringLiteral("remove");
    return keys;
}

AppleMusicQueueTrack AppleSongSheetEntries::track(const MusicModel& song, const QString& mediaId) {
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

QString AppleSongSheetEntries::extractAlbumId(const QString& url) {
    const auto [segments, at] = albumSegments(url);
    if (at < 0) return {};
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (int i = int(segments.size()) - 1; i > at; --i) {
        const QString segment = segments.at(i).trimmed();
        if (digits.match(segment).hasMatch()) return segment;
    }
    return {};
}

QString AppleSongSheetEntries::albumTitle(const QString& url, const QString& albumName) {
    const auto [segments, at] = albumSegments(url);
    if (at >= 0 && at + 1 < segments.size()) {
        const QString title = QUrl::fromPercentEncoding(segments.at(at + 1).toUtf8()).replace(u'-', u' ').trimmed();
        if (!title.isEmpty()) return title;
    }
    if (!albumName.trimmed().isEmpty()) return albumName.trimmed();
    return QStringLiteral("专辑");
}

QString AppleSongSheetEntries::artistId(const QString& name, const QString& trackId) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QStringLiteral("artist_") + name.trimmed().toLower().replace(blanks, QStringLiteral("_")) + u'_' + trackId;
}

std::optional<QJsonObject> AppleSongSheetEntries::bestAlbum(const QList<QJsonObject>& albums, const QString& name,
                                                            const QString& artist) {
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

QString AppleSongSheetEntries::label(const QString& key) {
    static const QHash<QString, QString> labels{
        {"add_to_library", QStringLiteral("添加到资料库")},
        {"add_to_playlist", QStringLiteral("添加到我的歌单")},
        {"add_to_queue", QStringLiteral("添加到当前播放列表")},
        {"artist", QStringLiteral("查看艺人")},
        {"album", QStringLiteral("查看专辑")},
    };
    return labels.value(key);
}

QVariantList AppleSongSheetEntries::options(const QStringList& keys) {
    QVariantList out;
    for (const QString& key : keys) out.append(QVariantMap{{"key", key}, {"label", label(key)}});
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
            if (!picked.ok()) co_return StreamingSongActionTexts::kUnsupported;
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
            const QString message = StreamingReplyWords::shown(jsonText(body, "message"));
            co_return !message.isEmpty() ? message
                      : success          ? QStringLiteral("已添加到当前播放列表")
                                         : QStringLiteral("添加到当前播放列表失败");
        } catch (const std::exception&) {
            co_return QStringLiteral("添加到当前播放列表失败");
        }
    }
    co_return QString();
}
