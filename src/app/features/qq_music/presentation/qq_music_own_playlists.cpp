/*
 * Creates and deletes the user's own QQ Music playlists from the list that shows them. The
 * invokable calls check their input and set a busy mark at once, then start a detached coroutine
 * that asks the client, reports the result and reloads the list. Deleting takes two steps:
 * askDelete() stores the folder and title, and answerDelete() takes them out again. The busy marks
 * stay until the reload has settled, which keeps out a second creation or a second delete of the
 * same folder. Both editing coroutines watch this object through a QPointer and stop after a wait
 * if it is gone.
 */
#include "features/qq_music/presentation/qq_music_own_playlists.h"
#include "core/async/detached_task.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "features/qq_music/qq_music_service.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroSignal>
#include <QLocale>

namespace {
// Null without services or a running service; the coroutines turn that into a NotConnected
// failure.
QqMusicClient* ownPlaylistsClient(QqMusicPageServices* s) {
    return s && s->service() ? s->service()->client() : nullptr;
}
}  // namespace

// The controller becomes the QObject parent, so this object is destroyed along with it.
QqMusicOwnPlaylists::QqMusicOwnPlaylists(StreamingListPage& list, const StreamingListOpening& opening)
    : QObject(opening.owner), m_list(list), m_services(opening.servicesOf<QqMusicPageServices>()), m_page(opening.owner) {}

void QqMusicOwnPlaylists::tell(const QString& text) {
    if (m_page) m_page->tell(text);
}

QString QqMusicOwnPlaylists::message(const QString& key, const QVariantList& args) const {
    return MessageCatalogue::lookup(QLocale(m_page ? m_page->localeName() : QString())).message(key, args);
}

QString QqMusicOwnPlaylists::uiError(const QString& text) const {
    return localizeUiError(UiTextContext::forLocale(QLocale(m_page ? m_page->localeName() : QString())), text);
}

void QqMusicOwnPlaylists::askDelete(int row) {
    // The row number only means something to this source type; with another source in the list the
    // request is ignored.
    const auto* shown = dynamic_cast<const QqMusicListingSource*>(m_list.rows()->source());
    if (!shown) return;
    const QqMusicItem item = shown->itemAt(row);
    const QString folderId = QqMusicSongSheetController::playlistFolderId(item);
    // Items without a folder id and folders already being deleted raise no question.
    if (folderId.isEmpty() || m_deleting.contains(folderId)) return;
    m_deleteFolderId = folderId;
    m_deleteTitle = item.title;
    emit deleteQuestionChanged();
}

void QqMusicOwnPlaylists::answerDelete(bool yes) {
    // Both fields are emptied before the signal, so listeners already see the question closed, and
    // a second answer finds no folder and does nothing.
    const QString folderId = std::exchange(m_deleteFolderId, {});
    const QString title = std::exchange(m_deleteTitle, {});
    emit deleteQuestionChanged();
    if (!yes || folderId.isEmpty() || m_deleting.contains(folderId)) return;
    // Marked before the coroutine starts, since that may finish without ever waiting and must find
    // the mark to remove.
    m_deleting.insert(folderId);
    emit busyChanged();
    Async::startDetached(runDelete(folderId, title), "qq own playlist delete");
}

QCoro::Task<> QqMusicOwnPlaylists::runDelete(QString folderId, QString title) {
    QPointer<QqMusicOwnPlaylists> self(this);
    QqMusicClient* client = ownPlaylistsClient(m_services);
    const Outcome<> done = client ? co_await client->deleteMinePlaylist(folderId) : Outcome<>(Failure{OutcomeKind::NotConnected, {}});
    if (!self) co_return;
    if (done.ok()) {
        tell(message(QStringLiteral("playlistDeleted"), {title}));
        // The playlist leaves with the reload; its row spins until then.
        co_await reloadShown();
        if (!self) co_return;
    } else {
        tell(uiError(done.message()));
    }
    // Reached after a failure too, so the playlist can be tried again.
    m_deleting.remove(folderId);
    emit busyChanged();
}

bool QqMusicOwnPlaylists::createPlaylist(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        tell(message(QStringLiteral("enterPlaylistName")));
        return false;
    }
    // While one creation runs, a further call returns true but starts nothing.
    if (m_creating) return true;
    m_creating = true;
    emit busyChanged();
    // Cut after trimming, in UTF-16 units: a plain 34-character name is sent as its first 30, and
    // an emoji counts as two.
    Async::startDetached(runCreate(trimmed.left(30)), "qq own playlist create");
    return true;
}

QCoro::Task<> QqMusicOwnPlaylists::runCreate(QString name) {
    QPointer<QqMusicOwnPlaylists> self(this);
    QqMusicClient* client = ownPlaylistsClient(m_services);
    const Outcome<QString> made = client ? co_await client->createMinePlaylist(name) : Outcome<QString>(Failure{OutcomeKind::NotConnected, {}});
    if (!self) co_return;
    if (made.ok()) {
        tell(message(QStringLiteral("unifiedFavoritesPlaylistCreated")));
        co_await reloadShown();
        if (!self) co_return;
    } else {
        tell(uiError(made.message()));
    }
    m_creating = false;
    emit busyChanged();
}

QCoro::Task<> QqMusicOwnPlaylists::reloadShown() {
    QPointer<StreamingRowModel> shown = m_list.rows();
    if (!shown) co_return;
    // The state's signal can fire while the load is still going on, so the loop below asks
    // loading() again after each one.
    shown->reload();
    while (shown && shown->state()->loading()) co_await qCoro(shown->state(), &StreamingLoadState::changed);
}

#include "moc_qq_music_own_playlists.cpp"
