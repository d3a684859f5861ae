/*
 * Runs the song sheet and the playlist picker: both can act on the chosen entry themselves or hand
 * the choice to an awaiting caller. An open sheet leads through choose() to run(), which adds,
 * queues or opens a page and reports by snack; the playlist entry goes on to preparePicker(),
 * loadPlaylists(), pickPlaylist() and addToPlaylist(). askEntry() and askPlaylist() instead wait
 * on a signal, and an empty string tells them nothing was picked. attach() has to come first, as
 * entries need the actions and the picker needs its loader. The coroutines hold a QPointer to the
 * controller and test it after suspending, before touching members.
 */
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include <QCoroSignal>
#include <QJsonObject>
#include <QSet>
#include <exception>

namespace {
const QString kNothingToAdd = QStringLiteral("当前内容暂无可添加曲目");
const QString kPlaylistAdded = QStringLiteral("已添加到我的歌单");
const QString kPlaylistFailed = QStringLiteral("添加到我的歌单失败");

// The shared sheet entries hand back only a text, so success is read from its wording: a text
// ending in 失败, or one of the two fixed messages, counts as failure. Rewording those texts changes
// both the snack's state and whether a warning is logged.
bool isFailureText(const QString& text) {
    return text.endsWith(QStringLiteral("失败")) || text == kNothingToAdd ||
           text == StreamingSongActionTexts::kUnsupported;
}
}  // namespace

AppleMusicSongActionsController::AppleMusicSongActionsController(QObject* parent) : QObject(parent) {}
AppleMusicSongActionsController::~AppleMusicSongActionsController() = default;

// Keeps the address of `actions` without owning it, so it must outlive its use here, including by
// coroutines still running. Until this is called, chosen entries only close the sheet and the
// picker reports playlists as unsupported.
void AppleMusicSongActionsController::attach(AppleMusicSongActions& actions, PlaylistLoader playlists) {
    m_actions = &actions;
    m_loadPlaylists = std::move(playlists);
}

void AppleMusicSongActionsController::setOptions(Options options) {
    m_options = std::move(options);
    emit sheetChanged();
}

// Trims, drops blanks and keeps the first of each duplicate in the order given: " 12", "12", "",
// "7" becomes "12", "7".
QStringList AppleMusicSongActionsController::uniqueIds(const QStringList& ids) {
    QStringList out;
    QSet<QString> seen;
    for (const QString& raw : ids) {
        const QString id = raw.trimmed();
        if (id.isEmpty() || seen.contains(id)) continue;
        seen.insert(id);
        out << id;
    }
    return out;
}

QString AppleMusicSongActionsController::coverLetterOf(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("S") : t.left(1);
}

// Anything but an http or https address yields an empty string. The prefix test is case-sensitive
// and runs after trimming.
QString AppleMusicSongActionsController::artworkUrl() const {
    const QString url = m_track.artworkUrl.trimmed();
    return url.startsWith(u"https://") || url.startsWith(u"http://") ? url : QString();
}

// An asked sheet shows exactly the caller's keys; otherwise the options decide. With offersLibrary
// off and offersArtistAndAlbum on, the result is add_to_playlist, add_to_queue, artist, album.
// optionLabels() follows the same order, so a label's index is its key's index.
QStringList AppleMusicSongActionsController::keys() const {
    if (m_askedKeys) return *m_askedKeys;
    QStringList keys;
    if (m_options.offersLibrary) keys << QStringLiteral("add_to_library");
    keys << QStringLiteral("add_to_playlist") << QStringLiteral("add_to_queue");
    if (m_options.offersArtistAndAlbum) keys << QStringLiteral("artist") << QStringLiteral("album");
    return keys;
}

QStringList AppleMusicSongActionsController::optionLabels() const {
    QStringList out;
    for (const QString& key : keys()) out << AppleSongSheetEntries::label(key);
    return out;
}

void AppleMusicSongActionsController::open(AppleMusicQueueTrack track) {
    // A caller still waiting on the previous sheet gets its empty answer before the track is
    // replaced; the new sheet then starts from the options' keys.
    dropAskedEntry();
    m_track = std::move(track);
    m_sheetOpen = true;
    emit sheetChanged();
}

QCoro::Task<QString> AppleMusicSongActionsController::askEntry(AppleMusicQueueTrack track, QStringList keys) {
    open(std::move(track));
    m_askedKeys = std::move(keys);
    // open() already announced the sheet with the options' keys, so it is announced again now that
    // the asked keys apply.
    emit sheetChanged();
    const QString key = co_await qCoro(this, &AppleMusicSongActionsController::entryAnswered);
    co_return key;
}

void AppleMusicSongActionsController::dropAskedEntry() {
    if (!m_askedKeys) return;
    // Cleared before the signal, so a handler that gets back here finds nothing pending and the
    // question is answered once.
    m_askedKeys.reset();
    emit entryAnswered(QString());
}

// Closing an asked sheet without a choice counts as an empty answer, sent after the sheet is
// marked closed. A second close does nothing.
void AppleMusicSongActionsController::closeSheet() {
    if (!m_sheetOpen) return;
    m_sheetOpen = false;
    emit sheetChanged();
    dropAskedEntry();
}

void AppleMusicSongActionsController::choose(const QString& key) {
    if (m_askedKeys) {
        // The asking caller runs the entry, once the sheet is gone.
        const QString chosen = m_askedKeys->contains(key) ? key : QString();
        // Cleared before closeSheet(), which would otherwise send the empty answer ahead of the
        // chosen key.
        m_askedKeys.reset();
        closeSheet();
        emit entryAnswered(chosen);
        return;
    }
    // The sheet is gone before the entry runs: a page or picker it opens stands alone.
    closeSheet();
    // A key the sheet does not offer is ignored, though the sheet has closed by then.
    if (!keys().contains(key) || !m_actions) return;
    AppleMusicQueueTrack track = m_track;
    // A song without its own address borrows its container's, which the album entry then searches
    // for an album id.
    if (track.targetUrl.trimmed().isEmpty()) track.targetUrl = m_options.containerUrl;
    Async::startDetached(run(key, std::move(track)), "apple music song action");
}

void AppleMusicSongActionsController::showSnack(bool success, const QString& text) {
    if (text.isEmpty()) return;
    m_snackText = text;
    m_snackSuccess = success;
    emit snackChanged();
}

// Takes its arguments by value because it outlives choose(), and m_track may be replaced by
// another open() while it is suspended. Expects m_actions to be set, which choose() checks.
QCoro::Task<> AppleMusicSongActionsController::run(QString key, AppleMusicQueueTrack track) {
    QPointer<QObject> self(this);
    if (key == u"add_to_playlist") {
        co_await preparePicker(track.artworkUrl, {track.resolvedSongId()}, track.artistName, track.title);
        co_return;
    }
    if (key == u"add_to_library" || key == u"add_to_queue") {
        const QString text = co_await AppleSongSheetEntries::run(self, *m_actions, key, track, {kNothingToAdd, kNothingToAdd});
        if (!self) co_return;
        if (isFailureText(text)) qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicSongActions] %1: %2").arg(key, text);
        showSnack(!isFailureText(text), text);
        co_return;
    }
    try {
        if (key == u"artist") {
            if (track.artistName.isEmpty()) co_return showSnack(true, StreamingSongActionTexts::kNoArtist);
            const QJsonObject item{{"id", AppleSongSheetEntries::artistId(track.artistName, track.id)},
                                   {"type", "artists"}, {"title", track.artistName}, {"subtitle", QStringLiteral("艺人")},
                                   {"artworkUrl", track.artworkUrl}, {"url", track.targetUrl},
                                   {"kindLabel", QStringLiteral("艺人")}};
            const Outcome<> opened = co_await m_actions->openArtist(item);
            if (self && !opened.ok()) showSnack(false, StreamingSongActionTexts::kUnsupported);
        } else if (key == u"album") {
            const QString albumId = AppleSongSheetEntries::extractAlbumId(track.targetUrl);
            if (albumId.isEmpty() && m_options.albumOfSong) {
                // Copied so that the callable survives a setOptions() call made during the lookup.
                const auto lookUp = m_options.albumOfSong;
                const std::optional<AppleMusicItem> album = co_await lookUp(track);
                if (!self) co_return;
                if (!album) co_return showSnack(false, StreamingSongActionTexts::kNoAlbum);
                const Outcome<> opened = co_await m_actions->openAlbum(album->toJson());
                if (self && !opened.ok()) showSnack(false, StreamingSongActionTexts::kUnsupported);
                co_return;
            }
            if (albumId.isEmpty()) co_return showSnack(true, StreamingSongActionTexts::kNoAlbum);
            const QJsonObject item{{"id", albumId}, {"type", "albums"},
                                   {"title", AppleSongSheetEntries::albumTitle(track.targetUrl, track.albumName)},
                                   {"subtitle", track.artistName}, {"artworkUrl", track.artworkUrl},
                                   {"url", track.targetUrl}, {"kindLabel", QStringLiteral("专辑")}};
            const Outcome<> opened = co_await m_actions->openAlbum(item);
            if (self && !opened.ok()) showSnack(false, StreamingSongActionTexts::kUnsupported);
        }
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicSongActions] %1 failed: %2").arg(key, QString::fromUtf8(e.what()));
        if (self) showSnack(false, StreamingSongActionTexts::kUnsupported);
    }
}

void AppleMusicSongActionsController::addSongIdsToMyPlaylist(QString cover, QStringList songIds, QString subtitle,
                                                             QString title) {
    if (!m_actions) return;
    Async::startDetached(preparePicker(std::move(cover), std::move(songIds), std::move(subtitle), std::move(title)),
                         "apple music playlist picker");
}

// Opens the picker for songs this controller adds itself. Blank and duplicate ids are removed
// first, and if none remain a snack is shown and the picker stays closed. Callers check m_actions
// beforehand.
QCoro::Task<> AppleMusicSongActionsController::preparePicker(QString cover, QStringList ids, QString subtitle,
                                                             QString title) {
    QPointer<QObject> self(this);
    ids = uniqueIds(ids);
    if (ids.isEmpty()) co_return showSnack(false, kNothingToAdd);
    try {
        (void)co_await m_actions->login();
    } catch (const std::exception&) {
        // The additions run with whatever tokens the refresh left.
    }
    if (!self) co_return;
    // Done after the login wait, so a question asked in the meantime is also answered, and
    // m_pickerAsked is false when the picker takes over these ids.
    dropAskedPlaylist();
    m_pickerIds = ids;
    m_pickerArtwork = cover.trimmed();
    m_pickerTitle = title;
    m_pickerSubtitle = subtitle.trimmed();
    m_pickerOpen = true;
    co_await loadPlaylists();
}

// Opens the same picker but only returns the picked id; the addition is left to the caller, hence
// the cleared m_pickerIds. Closing the picker, or another request taking it over, yields an empty
// string.
QCoro::Task<QString> AppleMusicSongActionsController::askPlaylist(QString artwork, QString subtitle, QString title) {
    dropAskedPlaylist();
    m_pickerIds.clear();
    m_pickerArtwork = artwork.trimmed();
    m_pickerTitle = title;
    m_pickerSubtitle = subtitle.trimmed();
    m_pickerOpen = true;
    m_pickerAsked = true;
    Async::startDetached(loadPlaylists(), "apple music playlists");
    const QString id = co_await qCoro(this, &AppleMusicSongActionsController::playlistAnswered);
    co_return id;
}

void AppleMusicSongActionsController::dropAskedPlaylist() {
    if (!m_pickerAsked) return;
    m_pickerAsked = false;
    emit playlistAnswered(QString());
}

void AppleMusicSongActionsController::reloadPlaylists() {
    if (m_pickerOpen) Async::startDetached(loadPlaylists(), "apple music playlists");
}

QCoro::Task<> AppleMusicSongActionsController::loadPlaylists() {
    QPointer<QObject> self(this);
    // Each load takes a new number, and only the latest may show its result. If load 1 is still
    // running when a reload starts load 2, the reply of load 1 finds 2 in m_pickerGeneration and
    // is dropped.
    const int generation = ++m_pickerGeneration;
    m_pickerLoading = true;
    m_pickerError.clear();
    emit pickerChanged();
    if (!m_loadPlaylists) {
        m_pickerLoading = false;
        m_pickerError = QStringLiteral("加载我的歌单失败: ") + StreamingSongActionTexts::kUnsupported;
        emit pickerChanged();
        co_return;
    }
    const Playlists loaded = co_await m_loadPlaylists();
    // A picker closed (or reloaded) meanwhile keeps what it shows.
    if (!self || !m_pickerOpen || generation != m_pickerGeneration) co_return;
    m_pickerLoading = false;
    if (loaded.ok()) {
        QList<StreamingRow> rows;
        for (const AppleMusicItem& p : *loaded) {
            // pickPlaylist() refuses a blank id, so such a row could not be chosen.
            if (p.id.trimmed().isEmpty()) continue;
            StreamingRow row;
            row.id = p.id.trimmed();
            row.title = p.title.trimmed().isEmpty() ? row.id : p.title;
            row.subtitle = p.subtitle.trimmed();
            row.cover = p.artworkUrl.trimmed();
            rows << row;
        }
        m_playlistRows->setRows(rows);
    } else {
        // The rows of an earlier successful load are left in place; only the error text changes.
        m_pickerError = QStringLiteral("加载我的歌单失败: ") + StreamingFailureText::message(loaded.failure(), QLocale().name());
        qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicSongActions] playlists failed: ") + AppleMusicApiClient::describe(loaded.failure());
    }
    emit pickerChanged();
}

void AppleMusicSongActionsController::closePicker() {
    if (!m_pickerOpen) return;
    m_pickerOpen = false;
    // Outdates a load in flight, so its reply is dropped even if the picker has been opened again
    // by then.
    ++m_pickerGeneration;
    emit pickerChanged();
    dropAskedPlaylist();
}

void AppleMusicSongActionsController::pickPlaylist(const QString& id) {
    if (!m_pickerOpen || id.trimmed().isEmpty()) return;
    if (m_pickerAsked) {
        // Cleared before closePicker(), which would otherwise answer the caller with an empty
        // string first.
        m_pickerAsked = false;
        closePicker();
        emit playlistAnswered(id.trimmed());
        return;
    }
    // Copied before closing, since a handler of pickerChanged could open another picker with other
    // songs.
    const QStringList ids = m_pickerIds;
    closePicker();
    Async::startDetached(addToPlaylist(id.trimmed(), ids), "apple music playlist addition");
}

QCoro::Task<> AppleMusicSongActionsController::addToPlaylist(QString playlistId, QStringList ids) {
    QPointer<QObject> self(this);
    bool added = false;
    try {
        const Outcome<bool> reply = co_await m_actions->addSongsToLibraryPlaylist(playlistId, ids);
        // Counts as added only when the call succeeded and its value is true. A failed call, a
        // false value and an exception all end in the same failure snack.
        added = reply.ok() && reply.value();
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicSongActions] playlist addition failed: ") +
                                         QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    if (!added) qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicSongActions] playlist addition refused");
    showSnack(added, added ? kPlaylistAdded : kPlaylistFailed);
}
#include "moc_apple_music_song_actions_controller.cpp"
