/*
 * Runs the action sheet of one album or artist collection. open() binds the collection and starts
 * read(), whose answer fills m_group and so enables the entries; execute() then starts run(),
 * which applies the action, reports it by signals, and either asks for the sheet to close or reads
 * the group again. An assignment pauses inside run() until playlistAnswered() delivers a choice.
 * The coroutines are detached and may resume after the controller is gone or bound to another
 * collection, so they check both before using a reply.
 */
#include "presentation/widgets/library/collection_actions_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include <functional>

namespace {
// The assignment's playlists come through the collection's own request, which
// refuses once another player is current.
class CollectionPlaylistSource final : public PlaylistListSource {
public:
    using Collection = std::function<CollectionActions*()>;
    // Takes a function instead of a pointer because open() replaces the controller's collection;
    // each request asks for the one held at that moment.
    CollectionPlaylistSource(Collection collection, QObject* parent)
        : PlaylistListSource(parent), m_collection(std::move(collection)) {}
    QCoro::Task<Reply> playlists(bool) override {
        const QPointer<PlaylistListSource> self(this);
        CollectionActions* collection = m_collection();
        if (!collection) co_return Reply{std::nullopt, QString()};
        const ApiResult<PlaylistResponse> reply = co_await collection->playlists();
        // The source may have been destroyed during the wait; no member is touched past this
        // point.
        if (!self) co_return Reply{};
        if (!reply.ok()) co_return Reply{std::nullopt, reply.error.message};
        co_return Reply{*reply, QString()};
    }

private:
    Collection m_collection;
};

// An unknown name gives nullopt, which execute() ignores.
std::optional<LocalAlbumAction> actionNamed(const QString& name) {
    if (name == u"append") return LocalAlbumAction::append;
    if (name == u"assign") return LocalAlbumAction::assign;
    if (name == u"favorite") return LocalAlbumAction::favorite;
    if (name == u"remove") return LocalAlbumAction::remove;
    return std::nullopt;
}
}  // namespace

CollectionActionsController::CollectionActionsController(QObject* parent)
    : QObject(parent),
      m_playlistSource(new CollectionPlaylistSource([this] { return m_collection.get(); }, this)) {}

CollectionActionsController::~CollectionActionsController() { m_waits.dropAll(); }

void CollectionActionsController::setActions(LibrarySongActions* actions) {
    if (m_actions == actions) return;
    m_actions = actions;
    emit changed();
}

// Needs a group that has been read, no action under way, and a collection that still serves.
bool CollectionActionsController::entriesEnabled() const { return !m_running && m_group && stillServes(); }

// A status not listed here gets the general failure message. Besides statuses from replies, run()
// passes in "PENDING", "DEVICE_CHANGED" and "UNSUPPORTED_VERSION" for cases it detects itself.
QString CollectionActionsController::statusMessageKey(const QString& status, bool artistScope) {
    if (status == u"UNSUPPORTED_VERSION")
        return artistScope ? QStringLiteral("artistActionUnsupported") : QStringLiteral("albumActionUnsupported");
    if (status == u"DEVICE_CHANGED") return QStringLiteral("localLibraryDeviceChanged");
    if (status == u"PLAYLIST_NOT_FOUND") return QStringLiteral("libraryBatchPlaylistMissing");
    if (status == u"STALE_PAGE" || status == u"STALE_ITEM" || status == u"STALE_REVISION")
        return QStringLiteral("libraryBatchRevisionChanged");
    if (status == u"PENDING") return QStringLiteral("albumActionPending");
    if (status == u"EMPTY")
        return artistScope ? QStringLiteral("artistMenuNoSongsToAdd") : QStringLiteral("albumMenuNoSongsToAdd");
    return QStringLiteral("operationFailedCheckConnection");
}

CollectionActionsController::Message CollectionActionsController::resultMessage(LocalAlbumAction action,
                                                                                const LocalAlbumActionResult& result,
                                                                                bool artistScope,
                                                                                const QString& artistName,
                                                                                const QString& playlistName) {
    if (!result.isSuccess()) {
        // Nothing done gives the reason for the failure; something done gives the partial message
        // with its counts, so 3 of 10 songs yields the arguments 3 and 10.
        if (result.completed < 1) return {statusMessageKey(result.status, artistScope), {}};
        return {QStringLiteral("albumActionPartial"), {result.completed, result.total}};
    }
    // A reply without a selected state counts as not selected, which matters for the favorite
    // messages alone.
    const bool selected = result.selected.value_or(false);
    switch (action) {
    case LocalAlbumAction::append:
        if (result.status == u"NO_CHANGE") return {QStringLiteral("albumActionNoChange"), {}};
        return {QStringLiteral("addedSongsToCurrentPlaylist"), {result.completed}};
    case LocalAlbumAction::assign:
        return {QStringLiteral("libraryBatchAssignPlaylistSuccess"), {playlistName, result.completed}};
    case LocalAlbumAction::favorite:
        if (artistScope)
            return selected ? Message{QStringLiteral("artistFollowed"), {}}
                            : Message{QStringLiteral("unfollowArtist"), {artistName}};
        return {selected ? QStringLiteral("favoriteAdded") : QStringLiteral("favoriteRemoved"), {}};
    case LocalAlbumAction::remove:
        return {QStringLiteral("albumMenuRemovedSongs"), {result.completed}};
    }
    return {};
}

void CollectionActionsController::open(bool artistScope, const QString& name, const QString& artist, int songCount) {
    if (!m_actions) return;
    m_artistScope = artistScope;
    m_name = name;
    // For an artist the collection's name is the artist, and the unfollow message takes it from
    // here.
    m_artist = artistScope ? name : artist;
    m_songCount = songCount;
    // Dropping the old group keeps the entries disabled until the new collection's read answers.
    m_group.reset();
    m_status.clear();
    m_running = false;
    // Bound to the player that is current now.
    m_collection = m_actions->collectionActions(artistScope ? LocalCollectionScope::artist : LocalCollectionScope::album);
    emit changed();
    Async::startDetached(read(), "collection read");
}

void CollectionActionsController::refresh() {
    // Does nothing before open() has bound a collection. Unlike open(), it keeps the present group
    // while the new read runs.
    if (!m_collection) return;
    m_status.clear();
    emit changed();
    Async::startDetached(read(), "collection read");
}

QCoro::Task<> CollectionActionsController::read() {
    const QPointer<CollectionActionsController> self(this);
    // Numbers this read so that a late reply can be told apart: with reads 4 and 5 both waiting,
    // the reply to 4 finds the counter at 5 and is dropped.
    const quint64 generation = ++m_readGeneration;
    CollectionActions* collection = m_collection.get();
    const ApiResult<LocalAlbumActionResult> reply = co_await collection->read(m_name);
    // A newer read, or a sheet opened for another collection, wins.
    if (!self || generation != m_readGeneration || collection != m_collection.get()) co_return;
    if (!reply.ok()) {
        // A failed call sets the status but leaves an earlier group in place; an answer that
        // carries no usable group clears it below.
        m_status = stillServes() ? QStringLiteral("UNAVAILABLE") : QStringLiteral("DEVICE_CHANGED");
    } else if (reply->isSuccess() && !reply->groupIdentity.isEmpty()) {
        // A success counts only with a group identity; without one it is handled like a refusal
        // and its status is kept.
        m_group = *reply;
        m_status.clear();
    } else {
        m_group.reset();
        m_status = reply->status;
    }
    emit changed();
}

void CollectionActionsController::execute(const QString& name) {
    const auto action = actionNamed(name);
    if (!action || m_running || !m_group) return;
    // Favorite needs the group to state whether it is selected now.
    if (*action == LocalAlbumAction::favorite && !m_group->selected) return;
    // Set before the coroutine starts, so a second execute() is refused while this one waits,
    // including the time the playlist picker is open.
    m_running = true;
    emit changed();
    Async::startDetached(run(*action), "collection action");
}

void CollectionActionsController::playlistAnswered(const QVariantMap& playlist) {
    // Stored before the signal, because run() reads it once the signal wakes it. An empty map
    // means no playlist was chosen.
    m_chosenPlaylist = playlist;
    emit playlistChosen();
}

QCoro::Task<> CollectionActionsController::run(LocalAlbumAction action) {
    const QPointer<CollectionActionsController> self(this);
    CollectionActions* collection = m_collection.get();
    const auto finish = [&] {
        m_running = false;
        emit changed();
    };
    // Clears the group so that the entries stay disabled after finish() lifts m_running, until the
    // new read answers. It emits nothing itself; the finish() that follows announces both changes.
    const auto readAgain = [&] {
        m_group.reset();
        m_status.clear();
        Async::startDetached(read(), "collection read");
    };
    std::optional<PlaylistItem> playlist;
    if (action == LocalAlbumAction::assign) {
        // Cleared before asking, so the answer to an earlier picker cannot pass for this one.
        m_chosenPlaylist.clear();
        emit playlistPickerRequested(count());
        co_await QueuedSignalWait(this, &CollectionActionsController::playlistChosen, &m_waits);
        if (!self) co_return;
        if (m_chosenPlaylist.isEmpty()) {
            finish();
            co_return;
        }
        const QVariant revision = m_chosenPlaylist.value(QStringLiteral("catalogRevision"));
        // A missing, null, zero or negative revision ends the assignment before anything is sent.
        if (!revision.isValid() || revision.isNull() || revision.toLongLong() < 1) {
            // A player that cannot name its catalogue revision cannot take an assignment.
            emit toastRequested(statusMessageKey(QStringLiteral("UNSUPPORTED_VERSION"), m_artistScope), {});
            finish();
            co_return;
        }
        playlist = PlaylistItem{m_chosenPlaylist.value(QStringLiteral("playListId")).toLongLong(),
                                m_chosenPlaylist.value(QStringLiteral("playListName")).toString(), 0,
                                revision.toLongLong(), std::nullopt};
    }
    const ApiResult<LocalAlbumActionResult> reply = co_await collection->apply(action, *m_group, playlist);
    // With another collection bound, m_running is left alone: open() has already reset it, and it
    // now belongs to the new sheet.
    if (!self || collection != m_collection.get()) co_return;
    if (!reply.ok()) {
        // A failed call does not tell whether the player carried out the action, so with the same
        // player it is reported as pending and the group is read again.
        emit toastRequested(statusMessageKey(stillServes() ? QStringLiteral("PENDING") : QStringLiteral("DEVICE_CHANGED"),
                                             m_artistScope),
                            {});
        readAgain();
        finish();
        co_return;
    }
    // The reply came, but the player is no longer current: the controller is unlocked without a
    // message or a libraryChanged().
    if (!stillServes()) {
        finish();
        co_return;
    }
    const LocalAlbumActionResult& result = *reply;
    // Sent for failures too when the catalogue changed or the outcome is unknown, since lists
    // shown elsewhere may then be out of date. The second argument has meaning only if the first
    // is true.
    if (result.isSuccess() || result.catalogChanged || result.outcomeUnknown)
        emit libraryChanged(result.selected.has_value(), result.selected.value_or(false),
                            result.catalogChanged || result.outcomeUnknown);
    const Message message = resultMessage(action, result, m_artistScope, m_artist,
                                          playlist ? playlist->playListName : QString());
    emit toastRequested(message.key, message.args);
    // finish() goes first, so the controller is already idle when the sheet is asked to close. No
    // new read is needed, as the next open() makes its own.
    if (result.isSuccess()) {
        finish();
        emit closeRequested();
        co_return;
    }
    // After a failure the sheet stays open, and the group has to be read anew before another
    // action can start.
    readAgain();
    finish();
}
#include "moc_collection_actions_controller.cpp"
