#include "presentation/screens/library/recently_added_list_controller.h"
#include "core/async/detached_task.h"
#include "presentation/screens/library/library_rows.h"

RecentlyAddedListController::RecentlyAddedListController(QObject* parent) : QObject(parent) {}

void RecentlyAddedListController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void RecentlyAddedListController::setKind(Kind kind) {
    if (kind == m_kind) return;
    m_kind = kind;
    emit kindChanged();
}

void RecentlyAddedListController::setSource(const QVariantList& source) {
    m_rows = source.mid(0, kMaxRows);
    emit rowsChanged();
}

void RecentlyAddedListController::refresh() {
    if (!m_services) return;
    const quint64 request = ++m_latestRequest;
    if (!m_refreshing) {
        m_refreshing = true;
        emit refreshingChanged();
    }
    Async::startDetached(performRefresh(request), "recently added refresh");
}

void RecentlyAddedListController::playRow(int index) {
    if (m_kind != Kind::Songs || index < 0 || index >= m_rows.size() || !m_services) return;
    const std::optional<MusicModel> song = LibraryRows::recentSongRecord(m_rows.at(index).toMap());
    if (!song) return;
    if (!m_services->isPrimaryControlAvailable()) {
        emit messageRequested(QStringLiteral("deviceNotConnectedError"));
        return;
    }
    const int requestId = ++m_playRequestId;
    m_pendingPlayIdentity = song->playbackIdentity();
    emit playbackChanged();
    Async::startDetached(performPlay(*song, requestId), "recently added song play");
}

QCoro::Task<> RecentlyAddedListController::performPlay(MusicModel song, int requestId) {
    const QPointer<RecentlyAddedListController> self(this);
    const Outcome<> played = co_await m_services->playSong(std::move(song));
    // Only the newest tap speaks.
    if (!self || requestId != m_playRequestId) co_return;
    if (const QString key = LibraryPageServices::playSongFailureKey(played); !key.isEmpty()) emit messageRequested(key);
    m_pendingPlayIdentity.clear();
    emit playbackChanged();
}

QCoro::Task<> RecentlyAddedListController::performRefresh(quint64 request) {
    const QPointer<RecentlyAddedListController> self(this);
    const auto reply = co_await m_services->libraryOverview();
    // Only the newest request's answer counts, whatever order the answers come in.
    if (!self || request != m_latestRequest) co_return;
    m_refreshing = false;
    emit refreshingChanged();
    if (!reply.ok() || (reply->code != 1 && reply->code != 200)) {
        emit toastRequested(reply.ok() ? reply->message : reply.error.message);
        co_return;
    }
    const MusicLibraryOverviewPayload& data = reply->data;
    switch (m_kind) {
    case Kind::Songs: m_rows = LibraryRows::firstRows(data.recentSongs, kMaxRows, LibraryRows::recentSong); break;
    case Kind::Albums: m_rows = LibraryRows::firstRows(data.recentAlbums, kMaxRows, LibraryRows::album); break;
    case Kind::Artists: m_rows = LibraryRows::firstRows(data.newArtists, kMaxRows, LibraryRows::artist); break;
    }
    emit rowsChanged();
}
