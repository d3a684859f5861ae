#include "features/netease_music/presentation/netease_playlist_tab_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/responsive_grid.h"
#include <QSet>

NetEasePlaylistTabController::NetEasePlaylistTabController(QObject* parent)
    : QObject(parent), m_rows(new StreamingRowModel(this)) {
    // Connected first, so the grid's rows are current before any view re-reads the tab.
    connect(this, &NetEasePlaylistTabController::changed, this, [this] {
        QList<StreamingRow> rows;
        rows.reserve(m_playlists.size());
        for (const QJsonObject& card : m_playlists) {
            StreamingRow row;
            row.id = card.value(u"id").toString();
            row.title = card.value(u"title").toString();
            row.cover = card.value(u"coverUrl").toString();
            rows.append(row);
        }
        m_rows->setRows(std::move(rows));
    });
}
NetEasePlaylistTabController::~NetEasePlaylistTabController() = default;

void NetEasePlaylistTabController::setScreens(NetEaseMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    m_square.reset();
    emit changed();
}

void NetEasePlaylistTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

NetEasePlaylistSquare* NetEasePlaylistTabController::square() {
    if (!m_square && m_screens && m_screens->client()) m_square = std::make_unique<NetEasePlaylistSquare>(*m_screens->client());
    return m_square.get();
}

QVariantMap NetEasePlaylistTabController::gridCell(double screenWidth) const {
    // Three squares at the phone's width; a wider window gets more columns, not larger squares.
    const double content = screenWidth > 40 ? screenWidth - 40 : 0;
    const int columns = ResponsiveGrid::columns(content, kMinTile, kMaxTile, kGap, 3);
    const double width = ResponsiveGrid::tileWidth(content, columns, kGap);
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("cellWidth"), width},
            {QStringLiteral("cellHeight"), width + 8 + 33.6 + 12}};
}

void NetEasePlaylistTabController::start() { Async::startDetached(loadInitialData(), "NetEase playlist square load"); }

QCoro::Task<> NetEasePlaylistTabController::loadInitialData() {
    QPointer<NetEasePlaylistTabController> self(this);
    m_loadingCategories = true;
    m_loadingPlaylists = m_loadingMore = m_hasMore = false;
    m_playlists.clear();
    m_message.clear();
    emit changed();
    QStringList names;
    if (NetEasePlaylistSquare* s = square()) {
        const auto got = co_await s->categories();
        if (!self) co_return;
        if (got) names = *got;
    }
    if (m_selected.isEmpty() || !names.contains(m_selected)) m_selected = names.isEmpty() ? QString() : names.first();
    m_categories = names;
    m_loadingCategories = false;
    m_message = names.isEmpty() ? NetEaseMusicScreens::textsFor(m_localeName).neteaseNoDisplayContentRetry() : QString();
    emit changed();
    if (!names.isEmpty()) co_await loadPlaylistsForSelected(true);
}

QCoro::Task<> NetEasePlaylistTabController::loadPlaylistsForSelected(bool forceRefresh) {
    QPointer<NetEasePlaylistTabController> self(this);
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const QString tag = m_selected.trimmed();
    if (tag.isEmpty()) {
        m_playlists.clear();
        m_message = s.neteaseCategoryEmpty();
        m_loadingPlaylists = m_loadingMore = m_hasMore = false;
        emit changed();
        co_return;
    }
    if (forceRefresh) m_cache.remove(tag);
    if (const auto it = m_cache.constFind(tag); it != m_cache.constEnd()) {
        m_playlists = it->playlists;
        m_hasMore = it->hasMore;
        m_loadingPlaylists = m_loadingMore = false;
        m_message.clear();
        emit changed();
        co_return;
    }
    const quint64 generation = ++m_generation;
    m_loadingPlaylists = true;
    m_loadingMore = false;
    m_message.clear();
    emit changed();  // the grid shown so far stays meanwhile
    NetEasePlaylistSquare* sq = square();
    if (!sq) co_return;
    const auto page = co_await sq->playlistsByTag(0, tag);
    if (!self || generation != m_generation) co_return;
    m_loadingPlaylists = m_loadingMore = false;
    if (!page) {
        m_playlists.clear();
        m_hasMore = false;
        m_message = s.neteasePlaylistLoadFailed(StreamingFailureText::message(page.failure(), m_localeName));
        emit changed();
        co_return;
    }
    m_cache.insert(tag, {*page, int(page->size()), page->size() >= kPageSize});
    m_playlists = *page;
    m_hasMore = page->size() >= kPageSize;
    m_message = page->isEmpty() ? s.neteaseNoContentForCurrentCategory() : QString();
    emit changed();
}

void NetEasePlaylistTabController::selectCategory(const QString& name) {
    if (name == m_selected) return;
    m_selected = name;
    emit changed();
    Async::startDetached(loadPlaylistsForSelected(false), "NetEase playlist tag load");
}

void NetEasePlaylistTabController::scrolled(double position, double maxExtent) {
    if (position >= maxExtent - kLoadMoreRoom) loadMore();
}

void NetEasePlaylistTabController::loadMore() {
    if (m_selected.trimmed().isEmpty() || m_loadingPlaylists || m_loadingMore || !m_hasMore || m_playlists.isEmpty()) return;
    Async::startDetached(loadMorePlaylists(), "NetEase playlist page load");
}

QCoro::Task<> NetEasePlaylistTabController::loadMorePlaylists() {
    QPointer<NetEasePlaylistTabController> self(this);
    const QString tag = m_selected.trimmed();
    const auto cached = m_cache.constFind(tag);
    const int offset = cached != m_cache.constEnd() ? cached->nextOffset : int(m_playlists.size());
    const quint64 generation = ++m_generation;
    m_loadingMore = true;
    m_message.clear();
    emit changed();
    NetEasePlaylistSquare* sq = square();
    if (!sq) co_return;
    const auto page = co_await sq->playlistsByTag(offset, tag);
    if (!self || generation != m_generation) co_return;
    m_loadingMore = false;
    if (!page) {
        // The cache stays: the next scroll to the end asks the same offset again.
        if (m_playlists.isEmpty())
            m_message = NetEaseMusicScreens::textsFor(m_localeName)
                            .neteasePlaylistLoadFailed(StreamingFailureText::message(page.failure(), m_localeName));
        emit changed();
        co_return;
    }
    const QList<QJsonObject> merged = mergePlaylists(m_playlists, *page);
    const bool more = page->size() >= kPageSize && merged.size() > m_playlists.size();
    m_cache.insert(tag, {merged, offset + int(page->size()), more});
    m_playlists = merged;
    m_hasMore = more;
    if (!merged.isEmpty()) m_message.clear();
    emit changed();
}

QList<QJsonObject> NetEasePlaylistTabController::mergePlaylists(const QList<QJsonObject>& existing,
                                                                const QList<QJsonObject>& incoming) {
    if (incoming.isEmpty()) return existing;
    QList<QJsonObject> out = existing;
    QSet<QString> seen;
    for (const QJsonObject& c : existing) seen.insert(c.value(u"id").toString());
    for (const QJsonObject& c : incoming) {
        const QString id = c.value(u"id").toString();
        if (seen.contains(id)) continue;
        seen.insert(id);
        out << c;
    }
    return out;
}

void NetEasePlaylistTabController::openPlaylist(int index) {
    if (index < 0 || index >= m_playlists.size()) return;
    emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"), {{QStringLiteral("card"), m_playlists.at(index).toVariantMap()}});
}
#include "moc_netease_playlist_tab_controller.cpp"
