/*
 * Runs the menu commands of an album or artist page: add all songs to the queue, delete them, or
 * turn the favourite state. choose starts one detached coroutine for a command; the batches read
 * the complete song list through loadAll, then send one song at a time and report by toast. Delete
 * commands park on a dialog until answerDelete or answerContainer stores the choice and emits the
 * signal they wait for. m_running admits one working batch, while m_favoriteUpdating guards the
 * favourite on its own. After each co_await the coroutines test their QPointers before using a
 * member, since the page may have closed meanwhile.
 */
#include "presentation/screens/library/collection_menu_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/library/album_songs_controller.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
const QString kTag = QStringLiteral("[CollectionMenuController] ");
// Finished text, which toastNotConnected emits directly, while the names around it are keys handed
// to toastKey.
const QString kNotConnected = QStringLiteral("设备未连接，请先连接设备");
const QString kDeviceSwitched = QStringLiteral("albumMenuDeviceSwitched");
// A stop reason used inside the batches; albumStopKey turns it into kDeviceSwitched.
const QString kStopSwitched = QStringLiteral("device_switched");

// These two serve both as the error loadAll returns and as a text key, which is how errorArg tells
// them from a message of the player.
const QString kAlbumLimit = QStringLiteral("albumMenuSongsLimitExceeded");
const QString kArtistLimit = QStringLiteral("artistMenuSongsLimitExceeded");

// The song limit is our own text, in the user's language: a {key} argument.
QVariant errorArg(const QString& error) {
    if (error == kAlbumLimit || error == kArtistLimit) return QVariantMap{{QStringLiteral("key"), error}};
    return error;
}

// An absent number gives an empty string, so in a song key it stays distinct from 0.
QString number(const MusicModel::Int& value) { return value ? QString::number(*value) : QString(); }
}  // namespace

CollectionMenuController::CollectionMenuController(QObject* parent) : QObject(parent) {}

// A batch parked on a dialog of this page never resumes.
CollectionMenuController::~CollectionMenuController() { m_waits.dropAll(); }

void CollectionMenuController::setFavorite(bool favorite) {
    if (m_favorite == favorite) return;
    m_favorite = favorite;
    emit stateChanged();
}

// Follows another list, or none. The old list is disconnected first, or its later changes would
// still set the favourite state here.
void CollectionMenuController::setList(DetailSongListController* list) {
    if (m_list == list) return;
    if (m_list) disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    // What the list knows for itself wins over what its songs say. Once the user has changed the
    // state here, m_favoriteChosen keeps later list changes, which may rest on older song data,
    // from turning it back.
    const auto derive = [this] {
        if (!m_favoriteChosen && m_list)
            setFavorite(m_list->collectionFavorite().value_or(favoriteOf(m_list->songs(), m_isArtist)));
    };
    if (m_list) {
        connect(m_list, &DetailSongListController::stateChanged, this, derive);
        // At binding only a known state is taken; judging by songs waits for stateChanged, as a
        // list that has not loaded would read as not favourite.
        if (const auto known = m_list->collectionFavorite(); known && !m_favoriteChosen) setFavorite(*known);
    }
    emit subjectChanged();
}

// One marked song is enough; a song without the field counts as unmarked, and an empty list gives
// false.
bool CollectionMenuController::favoriteOf(const QList<MusicModel>& songs, bool artist) {
    return std::any_of(songs.begin(), songs.end(), [artist](const MusicModel& song) {
        return (artist ? song.isArtistFollowed : song.addalbum).value_or(0) == 1;
    });
}

void CollectionMenuController::setRunning(bool running) {
    if (m_running == running) return;
    m_running = running;
    emit stateChanged();
}

// Drops songs with a blank path and repeats, keeping the first of each in order. An album counts
// tracks within one file apart: path p with tracks 1 and 2 gives the keys p#1# and p#2# when no
// offset is set, so both stay. For an artist the path alone is the key, so one stays.
QList<MusicModel> CollectionMenuController::distinctSongs(const QList<MusicModel>& songs, bool artist) {
    QList<MusicModel> out;
    QSet<QString> seen;
    for (const MusicModel& song : songs) {
        const QString path = song.path.trimmed();
        if (path.isEmpty()) continue;
        const QString key = artist ? path : path + u'#' + number(song.trackId) + u'#' + number(song.startOffset);
        if (seen.contains(key)) continue;
        seen.insert(key);
        out << song;
    }
    return out;
}

// For deleting files: several tracks may share a file, and a second delete would find it gone. The
// place of the first song is kept but the last one fills it, so songs A(p), B(q), C(p) become C,
// B.
QList<MusicModel> CollectionMenuController::onePerFile(const QList<MusicModel>& songs) {
    QList<MusicModel> out;
    QHash<QString, qsizetype> at;
    for (const MusicModel& song : songs) {
        if (const auto it = at.constFind(song.path); it != at.constEnd()) {
            out[*it] = song;
            continue;
        }
        at.insert(song.path, out.size());
        out << song;
    }
    return out;
}

// Maps a stop reason to the toast's text key. An empty reason gives an empty key; runAlbumBatch
// handles that case itself, with the real counts.
QString CollectionMenuController::albumStopKey(const QString& reason) {
    if (reason.isEmpty()) return {};
    if (reason == "unsupported" || reason == "unsupported_file_delete" || reason == "unsupported_file_manager_version" ||
        reason == "unsupported_file_delete_source")
        return QStringLiteral("albumMenuDeleteUnsupported");
    if (reason == "file_delete_failed") return QStringLiteral("albumMenuFileDeleteFailed");
    if (reason == "media_center_delete_failed") return QStringLiteral("albumMenuRecordDeleteFailed");
    if (reason == "file_delete_pending") return QStringLiteral("albumMenuFileDeletePending");
    if (reason == "file_changed") return QStringLiteral("albumMenuFileChanged");
    if (reason == "file_delete_timeout" || reason == "operation_outcome_unknown")
        return QStringLiteral("albumMenuFileDeleteOutcomeUnknown");
    if (reason == "container_confirmation_declined") return QStringLiteral("albumMenuContainerDeleteCancelled");
    if (reason == kStopSwitched) return kDeviceSwitched;
    // Any other reason reads as "0 of 1", whatever was done before it.
    return QStringLiteral("albumMenuDeletedSongsPartial");
}

bool CollectionMenuController::ready() const { return m_actions && m_actions->isPrimaryControlAvailable(); }

// An empty serial never matches, so a player that names none cannot pass for the one a batch began
// with. Control must be available too.
bool CollectionMenuController::sameDevice(const QString& sn) const {
    return !sn.isEmpty() && ready() && m_actions->currentDeviceSn().value_or(QString()) == sn;
}

void CollectionMenuController::toastNotConnected() { emit toastRequested(kNotConnected, {}, false); }

// The favourite is handled before the m_running test, so it can be changed while a batch works.
// Unknown actions do nothing.
void CollectionMenuController::choose(const QString& action) {
    if (!m_services || !m_actions || !m_favorites) return;
    if (action == "favorite") {
        Async::startDetached(runFavorite(), "collection menu favourite");
        return;
    }
    if (m_running) return;
    if (action == "queue")
        Async::startDetached(m_isArtist ? runArtistQueue() : runAlbumBatch(false), "collection menu queue");
    else if (action == "delete")
        Async::startDetached(m_isArtist ? runArtistDelete() : runAlbumBatch(true), "collection menu delete");
}

// The choice is stored before the signal, since askDelete reads it once the signal wakes it. An
// invalid or null choice means the dialog was dismissed.
void CollectionMenuController::answerDelete(const QVariant& choice) {
    m_deleteAnswer = choice;
    emit deleteAnswered();
}

void CollectionMenuController::answerContainer(bool confirmed) {
    m_containerAnswer = confirmed;
    emit containerAnswered();
}

// Clears the last answer first, so an old choice cannot be taken for this dialog's. offerFiles
// tells the dialog whether deleting the files may be offered.
QCoro::Task<QVariant> CollectionMenuController::askDelete(bool offerFiles) {
    m_deleteAnswer = {};
    emit deleteConfirmationRequested(offerFiles);
    co_await QueuedSignalWait(this, &CollectionMenuController::deleteAnswered, &m_waits);
    co_return std::as_const(m_deleteAnswer);
}

// Reads the pages from 0 until the last one and returns the distinct songs, or an error and no
// songs. Name and kind are copied at the start, so a change of subject during a request does not
// mix two collections.
QCoro::Task<CollectionMenuController::Loaded> CollectionMenuController::loadAll() {
    const QPointer<CollectionMenuController> self(this);
    const QPointer<LibraryDetailServices> services(m_services);
    const bool artist = m_isArtist;
    const QString name = m_name;
    const int pageSize = artist ? kArtistPageSize
                                : (m_favoritesList ? AlbumSongsController::kFavoritePageSize : AlbumSongsController::kPageSize);
    QList<MusicModel> collected;
    for (int page = 0;; ++page) {
        // Reaching the page limit gives up everything collected, so a batch never works on a
        // cut-off list as if it were whole.
        if (page >= kMaxPages)
            co_return Loaded{{}, artist ? kArtistLimit : kAlbumLimit};
        const ApiResult<CollectListResponse> reply =
            artist ? co_await services->artistSongsPage(name, page)
                   : (m_favoritesList ? co_await services->favoriteSongsPage(name, page, pageSize)
                                      : co_await services->albumSongsPage(name, page, pageSize));
        if (!self || !services) co_return Loaded{};
        if (!reply.ok()) co_return Loaded{{}, reply.error.message.isEmpty() ? QStringLiteral("error") : reply.error.message};
        if (reply->code != 1 && reply->code != 200) co_return Loaded{{}, reply->message};
        const int count = int(reply->data.size());
        collected << reply->data;
        // An artist's list ends at an empty page, a short page, or when the total is reached. With
        // 200 a page and a total of 400, the second page ends it, saving a request for an empty
        // third. A total of 0 is taken as not given.
        const bool more = artist ? count > 0 && !(reply->total > 0 && collected.size() >= reply->total) && count >= pageSize
                                 : AlbumSongsController::mayFollow(count, pageSize, reply->total, m_songCount,
                                                                   int(collected.size()));
        if (!more) break;
    }
    // Repeats are dropped only now: collected.size() is compared with the player's total, which a
    // list thinned out earlier might never reach.
    co_return Loaded{distinctSongs(collected, artist), {}};
}

// Queues or deletes an album's songs on the player that was current at the start. The serial taken
// here is compared again after the dialog, after loading and before each song, because the user
// may switch players during any wait.
QCoro::Task<> CollectionMenuController::runAlbumBatch(bool deleting) {
    const QPointer<CollectionMenuController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    if (!ready()) {
        toastNotConnected();
        co_return;
    }
    const QString expectedSn = actions->currentDeviceSn().value_or(QString());
    if (expectedSn.isEmpty()) {
        toastKey(kDeviceSwitched);
        co_return;
    }
    bool withFiles = false;
    if (deleting) {
        const auto caps = co_await actions->probeCapabilities();
        if (!self || !actions) co_return;
        // Without a capability reply the files are not offered. Of the answers, true deletes files
        // too, false removes only the library entries, and none ends the command silently.
        const QVariant choice = co_await askDelete(caps && caps->deleteFile);
        if (!self || !actions || !choice.isValid() || choice.isNull()) co_return;
        withFiles = choice.toBool();
    }
    if (!sameDevice(expectedSn)) {
        toastKey(kDeviceSwitched);
        co_return;
    }
    // Set only after the dialog, so a dismissed one leaves no busy state to undo.
    setRunning(true);
    toastKey(deleting ? QStringLiteral("albumMenuDeletingSongs") : QStringLiteral("albumMenuAddingSongs"));
    const Loaded loaded = co_await loadAll();
    if (!self || !actions) co_return;
    int count = 0;
    bool finished = false;
    if (!loaded.error.isEmpty()) {
        qCWarning(lcUi).noquote() << kTag + "album songs not read:" << loaded.error;
        toastKey(QStringLiteral("albumMenuActionFailed"), {errorArg(loaded.error)});
    } else if (!sameDevice(expectedSn)) {
        toastKey(kDeviceSwitched);
    } else {
        const QList<MusicModel> songs = deleting && withFiles ? onePerFile(loaded.songs) : loaded.songs;
        if (songs.isEmpty()) {
            toastKey(deleting ? QStringLiteral("albumMenuNoSongsToDelete") : QStringLiteral("albumMenuNoSongsToAdd"));
            // This return skips the end of the method, so the running state has to be cleared
            // here.
            setRunning(false);
            co_return;
        }
        QString reason;
        // stopped with an empty reason means a plain refusal, which is reported with counts; a
        // named reason goes through albumStopKey.
        bool stopped = false;
        for (const MusicModel& song : songs) {
            if (!sameDevice(expectedSn)) {
                reason = kStopSwitched;
                stopped = true;
                break;
            }
            if (!deleting) {
                const bool added = co_await actions->addToQueue(song);
                if (!self || !actions) co_return;
                // The first refusal ends the batch: if the 4th of 10 songs is refused, count is 3
                // and the toast gets {3, 10}.
                if (!added) {
                    stopped = true;
                    break;
                }
                ++count;
                continue;
            }
            LocalLibraryActionResult result = co_await actions->removeSong(song, expectedSn, withFiles, {}, false);
            if (!self || !actions) co_return;
            // The player wants consent before it deletes a file that holds more tracks. Without a
            // command id the request could not be continued, so such a reply falls through to the
            // failure below.
            if (!result.success && result.reason == "container_confirmation_required" &&
                result.requiresContainerConfirmation && !result.clientCommandId.isEmpty()) {
                // Starts as declined, so an earlier consent cannot carry over to this file.
                m_containerAnswer = false;
                emit containerConfirmationRequested(int(result.affectedTracks));
                co_await QueuedSignalWait(this, &CollectionMenuController::containerAnswered, &m_waits);
                if (!self || !actions) co_return;
                if (!m_containerAnswer) {
                    reason = QStringLiteral("container_confirmation_declined");
                    stopped = true;
                    break;
                }
                // The container dialog may have stood open for long, so the player is compared
                // once more before the confirmed delete.
                if (!sameDevice(expectedSn)) {
                    reason = kStopSwitched;
                    stopped = true;
                    break;
                }
                // Repeats the removal with the command id of the first reply, which ties the
                // consent to the request that asked for it.
                result = co_await actions->removeSong(song, expectedSn, true, result.clientCommandId, true);
                if (!self || !actions) co_return;
            }
            if (!result.success) {
                reason = result.reason;
                stopped = true;
                break;
            }
            ++count;
        }
        const int total = int(songs.size());
        if (!stopped) {
            finished = true;
            if (!deleting) toastKey(QStringLiteral("addedSongsToCurrentPlaylist"), {count});
            else if (withFiles) toastKey(QStringLiteral("albumMenuDeletedFiles"), {count});
            else toastKey(QStringLiteral("albumMenuRemovedSongs"), {count});
        } else if (reason.isEmpty()) {
            toastKey(deleting ? QStringLiteral("albumMenuDeletedSongsPartial") : QStringLiteral("albumMenuAddedSongsPartial"),
                     {count, total});
        } else {
            const QString key = albumStopKey(reason);
            if (key == "albumMenuDeletedSongsPartial") toastKey(key, {0, 1});
            else toastKey(key);
        }
    }
    // A finished delete closes the page. Running stays set on this way out, so choose takes no
    // further batch while the page goes away.
    if (deleting && finished) {
        emit closeRequested();
        co_return;
    }
    // After a partial delete the page stays open, and its list still shows the songs already
    // removed.
    if (deleting && count > 0) emit refreshRequested();
    setRunning(false);
}

// Adds the artist's songs in order until one is refused or control is lost. Both just leave the
// loop, and count against the list size tells the outcome: 4 of 12 gives the partial toast with
// {4, 12}.
QCoro::Task<> CollectionMenuController::runArtistQueue() {
    const QPointer<CollectionMenuController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    if (!ready()) {
        toastNotConnected();
        co_return;
    }
    setRunning(true);
    toastKey(QStringLiteral("artistMenuAddingSongs"));
    const Loaded loaded = co_await loadAll();
    if (!self || !actions) co_return;
    if (!loaded.error.isEmpty()) {
        toastKey(QStringLiteral("artistMenuAddSongsFailed"), {errorArg(loaded.error)});
    } else if (loaded.songs.isEmpty()) {
        toastKey(QStringLiteral("artistMenuNoSongsToAdd"));
    } else {
        int count = 0;
        for (const MusicModel& song : loaded.songs) {
            if (!ready()) break;
            const bool added = co_await actions->addToQueue(song);
            if (!self || !actions) co_return;
            if (!added) break;
            ++count;
        }
        if (count == loaded.songs.size()) toastKey(QStringLiteral("addedSongsToCurrentPlaylist"), {count});
        else toastKey(QStringLiteral("artistMenuAddedSongsPartial"), {count, int(loaded.songs.size())});
    }
    setRunning(false);
}

// Removes the artist's songs from the library and never asks for their files to be deleted: the
// dialog does not offer it and removeSong gets false.
QCoro::Task<> CollectionMenuController::runArtistDelete() {
    const QPointer<CollectionMenuController> self(this);
    const QPointer<LibrarySongActions> actions(m_actions);
    if (!ready()) {
        toastNotConnected();
        co_return;
    }
    const QString sn = actions->currentDeviceSn().value_or(QString());
    if (sn.isEmpty()) {
        toastKey(kDeviceSwitched);
        co_return;
    }
    const QVariant answer = co_await askDelete(false);
    // Here only true goes ahead. Unlike in the album's dialog, false is a refusal, and a dismissed
    // dialog also reads as false.
    if (!self || !actions || answer.toBool() != true) co_return;
    if (!sameDevice(sn)) {
        toastKey(kDeviceSwitched);
        co_return;
    }
    setRunning(true);
    toastKey(QStringLiteral("artistMenuDeletingSongs"));
    const Loaded loaded = co_await loadAll();
    if (!self || !actions) co_return;
    if (!loaded.error.isEmpty()) {
        toastKey(QStringLiteral("artistMenuDeleteFailed"), {errorArg(loaded.error)});
    } else if (!sameDevice(sn)) {
        toastKey(kDeviceSwitched);
    } else if (loaded.songs.isEmpty()) {
        toastKey(QStringLiteral("artistMenuNoSongsToDelete"));
    } else {
        int count = 0;
        QString reason;
        for (const MusicModel& song : loaded.songs) {
            if (!sameDevice(sn)) {
                reason = kStopSwitched;
                break;
            }
            const LocalLibraryActionResult result = co_await actions->removeSong(song, sn, false, {}, false);
            if (!self || !actions) co_return;
            if (!result.success) {
                // An empty reason means after the loop that all went well, so a failure that names
                // none must be given one.
                reason = result.reason.isEmpty() ? QStringLiteral("failed") : result.reason;
                break;
            }
            ++count;
        }
        if (reason.isEmpty()) {
            toastKey(QStringLiteral("artistMenuDeletedSongs"), {count});
            // As for an album, the page closes with the running state still set.
            emit closeRequested();
            co_return;
        }
        if (reason == "unsupported") toastKey(QStringLiteral("artistMenuDeleteUnsupported"));
        else toastKey(QStringLiteral("artistMenuDeletedSongsPartial"), {count, int(loaded.songs.size())});
        if (count > 0) emit refreshRequested();
    }
    setRunning(false);
}

// Sends the opposite of the present state. A second tap while a send is out is ignored, otherwise
// it would take its target from a state not yet settled.
QCoro::Task<> CollectionMenuController::runFavorite() {
    const QPointer<CollectionMenuController> self(this);
    const QPointer<LibraryPageServices> favorites(m_favorites);
    if (m_favoriteUpdating) co_return;
    if (!ready()) {
        if (m_isArtist) toastNotConnected();
        else toastKey(QStringLiteral("albumMenuFavoriteDisconnected"));
        co_return;
    }
    const bool previous = m_favorite;
    const bool target = !previous;
    m_favoriteUpdating = true;
    // The artist's heart turns at once and turns back on a refusal; the album's waits for the send.
    if (m_isArtist) m_favorite = target;
    emit stateChanged();
    const Outcome<> sent = m_isArtist ? co_await favorites->followArtist(m_name, target)
                                      : co_await favorites->favoriteAlbum(m_name, m_artist, target);
    if (!self || !favorites) co_return;
    if (m_isArtist) {
        if (sent) {
            // From here on the user's choice outranks what the list reports, see setList.
            m_favoriteChosen = true;
            toastKey(target ? QStringLiteral("artistMenuFollowed") : QStringLiteral("artistMenuUnfollowed"));
        } else {
            m_favorite = previous;
            // A refusal, or an error without text, gets the plain message; otherwise the error
            // text is shown with it.
            if (sent.kind() == OutcomeKind::Refused || sent.message().isEmpty()) toastKey(QStringLiteral("artistMenuFollowFailed"));
            else toastKey(QStringLiteral("artistMenuFollowFailedWithError"), {sent.message()});
        }
    } else if (sent) {
        // Only a successful send changes the album's state, so the failure branch has nothing to
        // turn back.
        m_favorite = target;
        m_favoriteChosen = true;
        toastKey(target ? QStringLiteral("albumMenuFavoriting") : QStringLiteral("albumMenuUnfavoriting"));
    } else {
        qCWarning(lcUi).noquote() << kTag + "album favourite not sent:" << sent.message();
        toastKey(QStringLiteral("albumMenuFavoriteSendFailed"));
    }
    // Both outcomes arrive here; without this reset runFavorite would ignore every later tap.
    m_favoriteUpdating = false;
    emit stateChanged();
}
#include "moc_collection_menu_controller.cpp"
