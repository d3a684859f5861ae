#include "presentation/screens/library/recently_added_list_controller.h"
#include "core/async/detached_task.h"
#include "presentation/screens/library/library_rows.h"

RecentlyAddedListController::RecentlyAddedListController(QObject* parent)
    : QObject(parent), m_songRows(new PagedListModel(LibraryRows::recentSongFields(), this)) {
    m_songRows->setViewMayFetch(false);
    connect(m_songRows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last) { onSongRowsChanged(first.row(), last.row()); });
}

void RecentlyAddedListController::setRows(const QVariantList& rows) {
    m_rows = rows;
    if (m_kind == Kind::Songs) {
        QList<QVariantMap> songs;
        for (const QVariant& row : rows) songs << row.toMap();
        m_showingSongs = true;
        LibraryRows::showRecentSongs(*m_songRows, songs);
        m_showingSongs = false;
    }
    emit rowsChanged();
}

void RecentlyAddedListController::onSongRowsChanged(int first, int last) {
    if (m_showingSongs) return;
    bool changed = false;
    for (int row = qMax(0, first); row <= last && row < m_rows.size(); ++row) {
        QVariantMap shown = m_rows.at(row).toMap();
        const QVariantMap now = m_songRows->rowAt(row);
        if (shown.value(QStringLiteral("identity")) != now.value(QStringLiteral("identity"))) continue;
        if (shown.value(QStringLiteral("isFavorite")) == now.value(QStringLiteral("isFavorite"))) continue;
        shown.insert(QStringLiteral("isFavorite"), now.value(QStringLiteral("isFavorite")));
        m_rows[row] = shown;
        changed = true;
    }
    if (changed) emit rowsChanged();
}

QVariantMap RecentlyAddedListController::songRecord(int index) const {
    if (m_kind != Kind::Songs || index < 0 || index >= m_rows.size()) return {};
    const QVariantMap row = m_rows.at(index).toMap();
    QVariantMap record = row.value(QStringLiteral("record")).toMap();
    if (record.isEmpty()) return {};
    const std::optional<qint64> favorite = LibraryRows::favoriteOf(row);
    record.insert(QStringLiteral("isFavorite"), favorite ? QVariant(*favorite) : QVariant());
    return record;
}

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

void RecentlyAddedListController::setSource(const QVariantList& source) { setRows(source.mid(0, kMaxRows)); }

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
    case Kind::Songs: setRows(LibraryRows::firstRows(data.recentSongs, kMaxRows, LibraryRows::recentSong)); break;
    case Kind::Albums: setRows(LibraryRows::firstRows(data.recentAlbums, kMaxRows, LibraryRows::album)); break;
    case Kind::Artists: setRows(LibraryRows::firstRows(data.newArtists, kMaxRows, LibraryRows::artist)); break;
    }
}
#include "moc_recently_added_list_controller.cpp"
