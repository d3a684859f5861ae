/*
 * Fetches the tag names, then feeds one row list per tag from a paged source and tells the view
 * about each change through a single changed() signal. start() reloads the names, drops the lists
 * made so far and loads the selected tag; selectCategory() and scrolled() then drive further
 * loading. The lists live in a hash keyed by trimmed tag, and fetchPage() is the source behind
 * them. Coroutines guard against the controller's destruction with a QPointer, and a generation
 * counter discards the result of an outdated names load.
 */
#include "features/netease_music/presentation/netease_playlist_tab_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/responsive_grid.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QSet>

NetEasePlaylistTabController::NetEasePlaylistTabController(QObject* parent)
    : QObject(parent), m_categoriesState(new StreamingLoadState(this)), m_none(new StreamingRowModel(this)) {
    // Retry on the names' load state runs the same full start() as a refresh.
    connect(m_categoriesState, &StreamingLoadState::retryRequested, this, &NetEasePlaylistTabController::start);
    connect(m_categoriesState, &StreamingLoadState::changed, this, &NetEasePlaylistTabController::changed);
}
NetEasePlaylistTabController::~NetEasePlaylistTabController() = default;

void NetEasePlaylistTabController::setScreens(NetEaseMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    // The square was built from the previous screens' client, so it is dropped here and square()
    // builds another on the next request.
    m_square.reset();
    emit changed();
}

void NetEasePlaylistTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    m_categoriesState->setLocaleName(name);
    // Lists that already exist need the new locale pushed to them; a list made later takes it from
    // m_localeName in rowsOf().
    for (StreamingRowModel* rows : std::as_const(m_tags)) rows->state()->setLocaleName(name);
    emit changed();
}

// Does not return null: with no tag chosen, or a tag whose list is not made yet, the view gets the
// empty m_none. This const getter does not create lists; rowsOf() does that.
StreamingRowModel* NetEasePlaylistTabController::playlists() const {
    const QString tag = m_selected.trimmed();
    return tag.isEmpty() ? m_none : m_tags.value(tag, m_none);
}

StreamingRowModel* NetEasePlaylistTabController::rowsOf(const QString& tag) {
    if (StreamingRowModel* rows = m_tags.value(tag)) return rows;
    auto* rows = new StreamingRowModel(this);
    rows->setViewFetches(false);
    rows->state()->setLocaleName(m_localeName);
    // The ids listed so far, for the next page's repeats; a first page starts them afresh.
    auto seen = std::make_shared<QSet<QString>>();
    // The source asks for pages by index. The lambda holds `seen`, so one set serves the
    // successive pages of this list and no other tag's.
    rows->setSource(std::make_unique<NetEasePageSource>(kPageSize, [this, tag, seen](int index) { return fetchPage(tag, index, seen); }));
    connect(rows->state(), &StreamingLoadState::changed, this, &NetEasePlaylistTabController::changed);
    connect(rows, &StreamingRowModel::pagingChanged, this, &NetEasePlaylistTabController::changed);
    // The key must be the trimmed tag, because playlists() looks it up that way while m_selected
    // keeps the name as given.
    m_tags.insert(tag, rows);
    return rows;
}

// The checks run from the outside in: the names' load, an empty names list, a missing selection,
// then the selected list's own state. An empty result means there is nothing to say, either
// because something is loading or because rows can be shown.
QString NetEasePlaylistTabController::message() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_categoriesState->loading()) return {};
    if (m_categories.isEmpty()) return s.neteaseNoDisplayContentRetry();
    if (m_selected.trimmed().isEmpty()) return s.neteaseCategoryEmpty();
    const StreamingLoadState* state = playlists()->state();
    if (state->failed() || state->signedOut()) return s.neteasePlaylistLoadFailed(state->message());
    if (state->empty()) return s.neteaseNoContentForCurrentCategory();
    return {};
}

// Builds the square on first use. Returns null while there are no screens or they have no client,
// which both callers report as NotConnected.
NetEasePlaylistSquare* NetEasePlaylistTabController::square() {
    if (!m_square && m_screens && m_screens->client()) m_square = std::make_unique<NetEasePlaylistSquare>(*m_screens->client());
    return m_square.get();
}

QVariantMap NetEasePlaylistTabController::gridCell(double screenWidth) const {
    // Three squares at the phone's width; a wider window gets more columns, not larger squares.
    const double content = screenWidth > 40 ? screenWidth - 40 : 0;
    const int columns = ResponsiveGrid::columns(content, kMinTile, kMaxTile, kGap, 3);
    const double width = ResponsiveGrid::tileWidth(content, columns, kGap);
    // The cell height grows with the width plus a fixed 53.6, so a cell 112 wide is 165.6 tall.
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("cellWidth"), width},
            {QStringLiteral("cellHeight"), width + 8 + 33.6 + 12}};
}

void NetEasePlaylistTabController::start() { Async::startDetached(loadInitialData(), "NetEase playlist square load"); }

QCoro::Task<> NetEasePlaylistTabController::loadInitialData() {
    QPointer<NetEasePlaylistTabController> self(this);
    // A second start() raises m_generation while the first still waits, so the first finds a
    // mismatch after its await and leaves without touching the lists.
    const quint64 generation = ++m_generation;
    m_categoriesState->begin();
    QStringList names;
    // This value stands if square() gives null, so settle() then reports NotConnected.
    Outcome<QStringList> got = Outcome<QStringList>::failure(OutcomeKind::NotConnected);
    if (NetEasePlaylistSquare* s = square()) got = co_await s->categories();
    if (!self || generation != m_generation) co_return;
    // On failure `names` stays empty, which clears the selection and the categories below while
    // settle() receives the reason.
    if (got) names = *got;
    // A refresh starts every tag afresh.
    for (StreamingRowModel* rows : std::as_const(m_tags)) rows->deleteLater();
    m_tags.clear();
    // A selection that survives the refresh is kept; otherwise the first name is taken, or none if
    // the list is empty. With "B" selected and names A, C, the selection becomes A.
    if (m_selected.isEmpty() || !names.contains(m_selected)) m_selected = names.isEmpty() ? QString() : names.first();
    m_categories = names;
    // Settled after the tags, selection and categories are replaced, because a changed signal from
    // this state is passed straight on and the view then reads those members.
    m_categoriesState->settle(got, int(names.size()));
    if (!m_selected.trimmed().isEmpty()) rowsOf(m_selected.trimmed())->reload();
    emit changed();
}

// The tag and the set are taken by value because the coroutine outlives the call that started it.
// The index counts pages, so index 2 asks the square for offset 40.
QCoro::Task<Outcome<StreamingPage>> NetEasePlaylistTabController::fetchPage(QString tag, int index,
                                                                            std::shared_ptr<QSet<QString>> seen) {
    QPointer<NetEasePlaylistTabController> self(this);
    NetEasePlaylistSquare* sq = square();
    if (!sq) co_return Outcome<StreamingPage>::failure(OutcomeKind::NotConnected);
    const auto got = co_await sq->playlistsByTag(index * kPageSize, tag);
    // The controller may have been destroyed during the await; its members must not be used after
    // that.
    if (!self) co_return Outcome<StreamingPage>::failure(OutcomeKind::Cancelled);
    if (!got) co_return got.failure();
    if (index == 0) seen->clear();
    StreamingPage page;
    for (const QJsonObject& card : unseenPlaylists(*got, *seen)) {
        StreamingRow row;
        row.id = card.value(u"id").toString();
        row.title = card.value(u"title").toString();
        row.cover = card.value(u"coverUrl").toString();
        row.record = QVariant::fromValue(NetEasePlaylistCardRecord{card.toVariantMap()});
        page.rows.append(row);
    }
    // A full page that adds nothing new ends the paging.
    page.hasMore = got->size() >= kPageSize && (index == 0 || !page.rows.isEmpty());
    co_return Outcome<StreamingPage>::success(page);
}

void NetEasePlaylistTabController::selectCategory(const QString& name) {
    if (name == m_selected) return;
    // Set before the list is asked to load, since a change it signals makes the view read
    // playlists() and message() for the new tag.
    m_selected = name;
    // A tag shown again keeps what it loaded (and its footer's retry); one that failed loads again.
    if (!name.trimmed().isEmpty()) rowsOf(name.trimmed())->revisit();
    emit changed();
}

void NetEasePlaylistTabController::scrolled(double position, double maxExtent) {
    // With an extent of 1000, loading starts from position 760. Repeated calls inside that range
    // are harmless because loadMore() filters them.
    if (position >= maxExtent - kLoadMoreRoom) loadMore();
}

void NetEasePlaylistTabController::loadMore() {
    StreamingRowModel* rows = playlists();
    if (rows == m_none || rows->loadingMore() || !rows->hasMore() || !rows->moreFailure().isEmpty()) return;
    // This extends a list that already shows rows; first pages come from reload() or revisit().
    if (rows->rowCount() == 0 || !rows->state()->loaded()) return;
    rows->loadMore();
}

// Also drops repeats inside `incoming` itself: with 1 already seen, the cards 1, 2, 2, 3 give 2,
// 3. QJsonValue::toString() yields an empty string for an id that is not a string, so of several
// such cards only the first is kept.
QList<QJsonObject> NetEasePlaylistTabController::unseenPlaylists(const QList<QJsonObject>& incoming, QSet<QString>& seen) {
    QList<QJsonObject> out;
    for (const QJsonObject& c : incoming) {
        const QString id = c.value(u"id").toString();
        if (seen.contains(id)) continue;
        seen.insert(id);
        out << c;
    }
    return out;
}

void NetEasePlaylistTabController::openPlaylist(int index) {
    const StreamingRow* row = playlists()->rowAt(index);
    // An index with no row behind it is ignored, so no route is opened.
    if (!row) return;
    emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"),
                   {{QStringLiteral("card"), row->record.value<NetEasePlaylistCardRecord>().card}});
}
#include "moc_netease_playlist_tab_controller.cpp"
