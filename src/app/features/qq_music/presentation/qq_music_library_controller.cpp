/*
 * Runs the user's QQ Music library pages: a controller shows one kind of list, such as liked or
 * purchased, with one page source per tab. Setting the kind builds the sources and the list page
 * over them; start then asks for the first page, and tabs, reloads and further pages go through
 * that list. A tap plays the item or emits a route for the page to open. Creating or deleting an
 * own playlist goes to the client and then reloads the shown list. Coroutines that use members
 * after a wait first check a guarded pointer, as the controller may be gone by then.
 */
#include "features/qq_music/presentation/qq_music_library_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "features/qq_music/qq_music_service.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroSignal>
#include <QLocale>

namespace {
using QqLibraryReply = QqMusicListingSource::Reply;
using QqLibraryLoader = QqMusicListingSource::Loader;
using QqLibraryPaging = QqMusicListingSource::Paging;
using QqLibraryMerged = QqMusicListingSource::MergedPaging;

// Null while the page has no services or they have no service; the callers turn that into a
// NotConnected failure.
QqMusicClient* qqLibraryClient(QqMusicPageServices* s) { return s && s->service() ? s->service()->client() : nullptr; }
QqMusicDeviceControl* qqLibraryControl(QqMusicPageServices* s) {
    return s && s->service() ? s->service()->deviceControl() : nullptr;
}

// A client call that reads one page, as the list's loader.
template <class Call>
QqLibraryLoader qqLibraryLoader(QPointer<QqMusicPageServices>* services, Call call) {
    // Holds the address of the controller's pointer, not the services, so a loader built before
    // they are set finds them when it runs. The captures live in the lambda object and not in the
    // coroutine's frame, so they are read before the wait only; page and cursor are parameters by
    // value and stay alive through it.
    return [services, call](int page, QString cursor) -> QCoro::Task<Outcome<QqLibraryReply>> {
        QqMusicClient* client = qqLibraryClient(*services);
        if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
        const Outcome<QqMusicSearchPageData> read = co_await call(*client, page, cursor);
        if (!read.ok()) co_return read.failure();
        co_return QqLibraryReply{read.value(), {}};
    };
}

// A library item as the list's row: a song plays from its row (its identity the row's id),
// a card opens its page; an own playlist's row names its folder for the delete.
StreamingRow qqLibraryRow(const QqMusicItem& item) {
    StreamingRow row = QqMusicRows::songRow(item, item.isPlayable(), std::nullopt);
    // The variant gives out a copy of the record, so the folder id is set on that copy and the
    // whole record is put back.
    auto record = row.record.value<QqMusicRowRecord>();
    record.folderId = QqMusicSongSheetController::playlistFolderId(item);
    row.record = QVariant::fromValue(record);
    return row;
}

std::unique_ptr<QqMusicListingSource> qqLibrarySource(QqLibraryLoader loader, QqMusicListingRules::ItemKey key) {
    return std::make_unique<QqMusicListingSource>(std::move(loader), std::move(key), qqLibraryRow);
}

struct QqLibraryTab {
    QString label, layout;
};
// The entries must stand in the order in which build makes its sources and tabKind lists its
// names, because the selected index reads all three. A kind with a single list has one entry with
// an empty label, which tabs() leaves out.
QList<QqLibraryTab> qqLibraryTabs(const QString& kind) {
    if (kind == u"collected")
        return {{QStringLiteral("歌单"), QStringLiteral("grid2")},
                {QStringLiteral("专辑"), QStringLiteral("grid2")},
                {QStringLiteral("听书"), QStringLiteral("grid3")}};
    if (kind == u"purchased")
        return {{QStringLiteral("单曲"), QStringLiteral("songs")},
                {QStringLiteral("专辑"), QStringLiteral("grid2")},
                {QStringLiteral("听书"), QStringLiteral("grid3")}};
    if (kind == u"playlists") return {{{}, QStringLiteral("playlists")}};
    if (kind == u"audiobooks") return {{{}, QStringLiteral("grid3")}};
    if (kind == u"followed") return {{{}, QStringLiteral("artists")}};
    return {{{}, QStringLiteral("songs")}};  // liked, recent
}
}  // namespace

QqMusicLibraryController::QqMusicLibraryController(QObject* parent)
    : QqMusicLibraryController(AppClock::forPages(), parent) {}

QqMusicLibraryController::QqMusicLibraryController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_marks(new RegistryRowMarks(this)) {}

QqMusicLibraryController::~QqMusicLibraryController() = default;

void QqMusicLibraryController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    // The list's own pending play marks its row; the player's report ends it.
    QqMusicRows::followPlayer(*m_marks, services, false);
    // The kind may be set before the services, so a list that already exists is joined to the
    // player's pending play here; build does it for the other order.
    if (m_list) QqMusicRows::sharePendingPlay(*m_list, services);
    if (QqMusicScreens* screens = services && services->service() ? services->service()->screens() : nullptr)
        connect(screens, &QqMusicScreens::songFavoriteChanged, this, [this](const QVariantMap& song, bool liked) {
            // Only an unlike matters: a song liked elsewhere is not inserted here, and dropUnliked
            // ignores every kind but the liked list.
            if (!liked) dropUnliked(QqMusicItem::fromJson(QJsonObject::fromVariantMap(song)));
        });
    emit servicesChanged();
}

void QqMusicLibraryController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    if (m_list) m_list->setLocaleName(name);
    emit kindChanged();  // every text is in it
    emit tabChanged();
    emit titleChanged();
}

void QqMusicLibraryController::setKind(const QString& kind) {
    if (m_kind == kind) return;
    m_kind = kind;
    // Built before the signals go out, because the bindings they wake read the new list's title,
    // tabs and layout.
    build();
    emit kindChanged();
    emit tabChanged();
    emit titleChanged();
}

void QqMusicLibraryController::build() {
    // The sources were moved into the old list and m_sources holds bare pointers to them, so the
    // list and those pointers are dropped together before new ones are made.
    delete m_list;
    m_list = nullptr;
    m_sources.clear();
    using K = QqMusicListingRules::ItemKey;
    auto* s = &m_services;
    const K library = QqMusicListingRules::libraryItemKey, purchased = QqMusicListingRules::purchasedItemKey;
    std::vector<std::unique_ptr<QqMusicListingSource>> made;
    if (m_kind == u"collected") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getCollectedPlaylists(p); }), library));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getCollectedAlbums(p); }), library));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getCollectedAudiobooks(p); }), library));
    } else if (m_kind == u"purchased") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getPurchasedSongs(p); }), purchased));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getPurchasedAlbums(p); }), purchased));
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getPurchasedAudiobooks(p); }), purchased));
        for (auto& source : made) source->setMergedPaging(QqLibraryMerged::replyWithoutCursor);
    } else if (m_kind == u"playlists") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString&) { return c.getMinePlaylists(p, 20); }), library));
    } else if (m_kind == u"liked") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int p, const QString& cursor) {
                                           // The first page always asks with an empty cursor, so a
                                           // reload starts from the top even if a cursor of an
                                           // earlier load is handed in.
                                           return c.getLikedSongs(p == 0 ? QString() : cursor);
                                       }),
                                       QqMusicListingRules::songCollectionItemKey));
        made.front()->setPaging(QqLibraryPaging::byCursor);
    } else if (m_kind == u"recent") {
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [](QqMusicClient& c, int, const QString&) { return c.getRecentSongs(); }),
                                       QqMusicListingRules::songCollectionItemKey));
        // The recent call takes neither a page nor a cursor, so there is no next page to ask for.
        made.front()->setPaging(QqLibraryPaging::onePage);
    } else if (m_kind == u"audiobooks") {
        // The listing kind and the ids are read when a load runs, not when the list is built, so
        // they may be set after the kind but must be there before start. The rank's call takes no
        // page number.
        made.push_back(qqLibrarySource(qqLibraryLoader(s, [this](QqMusicClient& c, int p, const QString&) {
                                           return m_listingKind == u"rank" ? c.getAudiobookRank(m_rankId)
                                                                           : c.getAudiobookCategory(m_categoryId, m_subCategoryId, p);
                                       }),
                                       QqMusicListingRules::audiobookListingKey));
        made.front()->setMergedPaging(QqLibraryMerged::countMerged);
    } else if (m_kind == u"followed") {
        made.push_back(qqLibrarySource(
            [s](int page, QString) -> QCoro::Task<Outcome<QqLibraryReply>> {
                QqMusicClient* client = qqLibraryClient(*s);
                if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("加载失败")};
                const Outcome<QqMusicFollowedArtistData> read = co_await client->getFollowedArtists(page);
                if (!read.ok()) co_return read.failure();
                const QqMusicFollowedArtistData& d = read.value();
                // Followed singers arrive in a type of their own. Each becomes an item and the
                // paging fields are copied over, so the same source, key and row code serves them
                // as it does the other lists.
                QqMusicSearchPageData out;
                out.page = d.page;
                out.pageSize = d.pageSize;
                out.totalCount = d.totalCount;
                out.hasMore = d.hasMore;
                out.nextPage = d.nextPage;
                for (const QqMusicArtist& a : d.items) out.items.append(QqMusicListingRules::artistAsItem(a));
                co_return QqLibraryReply{out, {}};
            },
            QqMusicListingRules::followedArtistKey));
    }
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    for (auto& source : made) {
        // The bare pointer is taken before the move, which leaves the unique_ptr null. Filling
        // both lists in one loop keeps m_sources and the list's tabs in the same order.
        m_sources << source.get();
        sources.push_back(std::move(source));
    }
    m_list = new StreamingListPage(m_clock, *this, std::move(sources), this);
    m_list->setLocaleName(m_localeName);
    QqMusicRows::sharePendingPlay(*m_list, m_services);
    m_list->useMarks(m_marks);
    connect(m_list, &StreamingListPage::said, this, &QqMusicLibraryController::toast);
    connect(m_list, &StreamingListPage::tabChanged, this, [this] {
        emit tabChanged();
        emit titleChanged();
    });
    // The title counts the shown list.
    for (int tab = 0; tab < m_list->tabCount(); ++tab) {
        StreamingRowModel* rows = m_list->rowsOf(tab);
        connect(rows->state(), &StreamingLoadState::changed, this, &QqMusicLibraryController::titleChanged);
        connect(rows, &StreamingRowModel::countChanged, this, &QqMusicLibraryController::titleChanged);
    }
}

QString QqMusicLibraryController::tabKind() const {
    // value() gives an empty string for an index outside the list, where at() would assert.
    if (m_kind == u"collected") return QStringList{"playlist", "album", "audiobook"}.value(selectedTab());
    if (m_kind == u"purchased") return QStringList{"song", "album", "audiobook"}.value(selectedTab());
    return m_kind;
}

QString QqMusicLibraryController::title() const {
    // Without a loaded page the count is 0. With 40 rows loaded and a reported total of 312 the
    // title says 312; with a reported total of 0 it says 40.
    const QqMusicListingSource* shown = shownSource();
    // The larger of the rows loaded and the total the player reports.
    const int count = shown && shown->page() ? int(qMax<qint64>(shown->page()->items.size(), shown->page()->totalCount)) : 0;
    if (m_kind == u"collected") return ui(QStringLiteral("我的收藏"));
    if (m_kind == u"purchased") return ui(QStringLiteral("已购内容"));
    if (m_kind == u"playlists") return ui(QStringLiteral("自建歌单"));
    if (m_kind == u"audiobooks") return m_listingTitle;  // as the player names it
    // The number goes in before the translation, so the lookup gets the finished text, such as
    // "关注歌手(12)", and not the pattern.
    if (m_kind == u"followed") return ui(QStringLiteral("关注歌手(%1)").arg(count));
    // The words of the mine tab's shortcut that opened the page, in the user's language.
    const QString name = m_kind == u"liked" ? message(QStringLiteral("qqMusicMineLiked")) : ui(QStringLiteral("最近播放"));
    // Chinese sets the bracket right against the name; the other languages get a space before it.
    const QString opening = m_localeName.startsWith(u"zh") ? QStringLiteral("(") : QStringLiteral(" (");
    return name + opening + QString::number(count) + u')';
}

QStringList QqMusicLibraryController::tabs() const {
    QStringList out;
    for (const QqLibraryTab& t : qqLibraryTabs(m_kind))
        if (!t.label.isEmpty()) out.append(ui(t.label));
    return out;
}

QString QqMusicLibraryController::layout() const { return qqLibraryTabs(m_kind).value(selectedTab()).layout; }

bool QqMusicLibraryController::cardSubtitles() const { return m_kind == u"collected"; }

QString QqMusicLibraryController::emptyText() const {
    if (m_kind == u"collected")
        return ui(QStringLiteral("暂无%1收藏").arg(qqLibraryTabs(m_kind).value(selectedTab()).label));
    if (m_kind == u"playlists") return ui(QStringLiteral("暂无自建歌单"));
    if (m_kind == u"audiobooks") return ui(QStringLiteral("暂时没有推荐内容，下拉刷新试试"));
    return {};  // a blank area that a pull reloads
}

void QqMusicLibraryController::start() {
    // Only the first call that finds a list with sources counts: one that comes before the kind is
    // set returns without using up the start. build loads nothing by itself, so the kind has to be
    // set first.
    if (m_started || !m_list || m_sources.isEmpty()) return;
    m_started = true;
    m_list->reload();
}

void QqMusicLibraryController::selectTab(int tab) {
    // A tab loaded once shows what it has; one that failed, or never loaded, asks again.
    if (m_list && tab != selectedTab()) m_list->setTab(tab);
}

void QqMusicLibraryController::reload() {
    // A pull during a running load is dropped, so repeated pulls do not start the shown list over.
    if (rows() && !rows()->state()->loading()) m_list->reload();
}

void QqMusicLibraryController::loadMore() {
    if (m_list) m_list->loadMore();
}

void QqMusicLibraryController::retryMore() {
    if (m_list) m_list->retryMore();
}

// Chooses by the page's kind first: songs play, singers and own playlists open their page, and
// what is left goes to openItem, which looks at the item's own type. The flags in the routes pass
// on what the list itself tells, so a followed singer opens as followed and a purchased album as
// collected.
void QqMusicLibraryController::activate(int row) {
    if (!shownSource()) return;
    const QqMusicItem item = shownSource()->itemAt(row);
    // The detail pages are opened with the raw map, so an item without one has nothing to hand
    // over and the tap is ignored.
    if (item.raw.isEmpty()) return;
    const QString kind = tabKind();
    // The purchased page's song tab is named only by tabKind, while liked and recent are kinds of
    // their own, so all three have to be tested.
    if (kind == u"song" || m_kind == u"liked" || m_kind == u"recent") {
        // Listed, but not started by a tap.
        if (item.isPlayable()) m_list->play(row);
        return;
    }
    if (m_kind == u"followed")
        return emit openRoute(QStringLiteral("QqMusicArtistDetailPage"),
                              {{"artist", QVariantMap{{"id", item.id}, {"name", item.title}, {"mid", item.singerMid},
                                                      {"artworkUrl", item.artworkUrl}, {"resourceId", item.resourceId}}},
                               {"initiallyFollowed", true}});
    if (m_kind == u"playlists")
        return emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                              {{"item", item.raw.toVariantMap()}, {"detailKind", "playlist"}, {"initiallyCollected", false}});
    if (m_kind == u"collected") return openItem(item, true);
    if (m_kind == u"purchased" && kind == u"album")
        return emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                              {{"item", item.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", true}});
    // Reached by the audiobook listing and by purchased audiobooks. The false only says that this
    // list does not know whether the item is collected; the detail page finds out from its own
    // data.
    openItem(item, false);
}

void QqMusicLibraryController::openItem(const QqMusicItem& item, bool collected) {
    // The type is compared trimmed and in lower case. An audiobook opens on the album page, so it
    // shares the album's detail kind.
    const QString type = item.resourceType.trimmed().toLower();
    QString detail;
    if (type == u"playlist") detail = QStringLiteral("playlist");
    else if (type == u"album" || type == u"audiobook") detail = QStringLiteral("album");
    else if (type == u"rank") detail = QStringLiteral("rank");
    if (!detail.isEmpty())
        return emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                              {{"item", item.raw.toVariantMap()}, {"detailKind", detail}, {"initiallyCollected", collected}});
    // The singer's own id goes first; the item's id serves only when that one is empty.
    if (type == u"artist")
        return emit openRoute(QStringLiteral("QqMusicArtistDetailPage"),
                              {{"artist", QVariantMap{{"id", item.singerId.isEmpty() ? item.id : item.singerId},
                                                      {"name", item.title}, {"mid", item.singerMid},
                                                      {"artworkUrl", item.artworkUrl}, {"resourceId", item.resourceId}}},
                               {"initiallyFollowed", false}});
    // A type without a page is played instead. The coroutine takes the item by value, because the
    // caller's reference may end before the play does.
    Async::startDetached(runPlayItem(item), "qq library open");
}

QCoro::Task<Outcome<>> QqMusicLibraryController::checkSignIn() { return QqMusicRows::checkSignIn(m_services); }

QCoro::Task<Outcome<>> QqMusicLibraryController::playRow(StreamingRow, int row) {
    QPointer<QqMusicLibraryController> self(this);
    QqMusicDeviceControl* control = qqLibraryControl(m_services);
    QqMusicListingSource* shown = shownSource();
    if (!control || !shown) co_return Failure{OutcomeKind::NotConnected, {}};
    QqMusicPageRules::PlayOptions options;
    QList<QqMusicItem> queue;
    // Recent songs are played by the item alone, with recentSource set and no queue. The other
    // lists hand over all loaded items and the tapped position: a tap on row 3 of 40 gives 40
    // items and selectedIndex 3.
    if (m_kind == u"recent") {
        options.recentSource = true;
    } else {
        queue = shown->items();
        options.selectedIndex = row;
    }
    Outcome<> answer = co_await QqMusicListingRules::play(*control, shown->itemAt(row), queue, options);
    // When the controller went away during the play, the answer is Cancelled, whatever the player
    // said.
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return answer;
}

// Always refuses, without a text: this controller has no play of a whole list to offer.
QCoro::Task<Outcome<>> QqMusicLibraryController::playList() { co_return Failure{OutcomeKind::Refused, {}}; }

// Plays an item outside the list's own play, so it takes the steps itself: the sign-in check on
// the feedback's clock, the play, and a toast for a failure. Success says nothing.
QCoro::Task<> QqMusicLibraryController::runPlayItem(QqMusicItem item) {
    QPointer<QqMusicLibraryController> self(this);
    const Outcome<> check = co_await StreamingListPage::signInWithin(QqMusicRows::checkSignIn(m_services), m_list->feedback()->clock());
    if (!self) co_return;
    if (!check.ok()) {
        // A cancelled check ends quietly; any other failure tells the user why the play did not
        // start.
        if (check.kind() == OutcomeKind::Cancelled) co_return;
        emit toast(StreamingFailureText::signInMessage(check.failure(), m_localeName));
        co_return;
    }
    // Looked up after the sign-in wait and not before, because the services may have changed or
    // gone in the meantime.
    QqMusicDeviceControl* control = qqLibraryControl(m_services);
    if (!control) co_return;
    const Outcome<> answer = co_await QqMusicListingRules::play(*control, item, {}, {});
    if (!self || answer) co_return;
    // A refusal brings its own message, which is put into the user's language; other failures get
    // the general text for their kind.
    emit toast(answer.kind() == OutcomeKind::Refused ? uiError(answer.message())
                                                     : StreamingFailureText::message(answer.failure(), m_localeName));
}


// Only stores the question; the delete starts in answerDelete. The folder id is kept and not the
// row, since a reload can move the rows while the question is open.
void QqMusicLibraryController::askDelete(int row) {
    if (m_kind != u"playlists" || !shownSource()) return;
    const QqMusicItem item = shownSource()->itemAt(row);
    const QString folderId = QqMusicSongSheetController::playlistFolderId(item);
    // A playlist without a folder id cannot be named to the client, and one whose delete is still
    // running is not asked about twice.
    if (folderId.isEmpty() || m_deleting.contains(folderId)) return;
    m_deleteFolderId = folderId;
    m_deleteTitle = item.title;
    emit deleteQuestionChanged();
}

void QqMusicLibraryController::answerDelete(bool yes) {
    // Taking the values out clears the question whatever the answer is, so a second answer finds
    // an empty id and does nothing.
    const QString folderId = std::exchange(m_deleteFolderId, {});
    const QString title = std::exchange(m_deleteTitle, {});
    emit deleteQuestionChanged();
    if (!yes || folderId.isEmpty() || m_deleting.contains(folderId)) return;
    // Marked before the coroutine starts: without a client runDelete reaches its remove without
    // any wait, and an insert after that would leave the row busy for good.
    m_deleting.insert(folderId);
    emit busyChanged();
    Async::startDetached(runDelete(folderId, title), "qq own playlist delete");
}

QCoro::Task<> QqMusicLibraryController::runDelete(QString folderId, QString title) {
    QPointer<QqMusicLibraryController> self(this);
    QqMusicClient* client = qqLibraryClient(m_services);
    const Outcome<> done = client ? co_await client->deleteMinePlaylist(folderId)
                                  : Outcome<>(Failure{OutcomeKind::NotConnected, {}});
    if (!self) co_return;
    if (done.ok()) {
        emit toast(message(QStringLiteral("playlistDeleted"), {title}));
        // The playlist leaves with the reload; its row spins until then.
        co_await reloadShown();
        if (!self) co_return;
    } else {
        emit toast(uiError(done.message()));
    }
    // Reached after a failure too, so the playlist can be deleted in another try.
    m_deleting.remove(folderId);
    emit busyChanged();
}

// Returns false for a blank name only, so the caller can let the user type again. True does not
// mean that the playlist exists: a request while another runs, or on another kind of page, is
// dropped, and the real outcome comes later as a toast.
bool QqMusicLibraryController::createPlaylist(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        emit toast(message(QStringLiteral("enterPlaylistName")));
        return false;
    }
    if (m_creating || m_kind != u"playlists") return true;
    m_creating = true;
    emit busyChanged();
    // Trimmed first and then cut, so outer spaces do not use up the 30. The cut counts UTF-16
    // units, so an emoji outside the basic plane takes two.
    Async::startDetached(runCreate(trimmed.left(30)), "qq own playlist create");
    return true;
}

QCoro::Task<> QqMusicLibraryController::runCreate(QString name) {
    QPointer<QqMusicLibraryController> self(this);
    QqMusicClient* client = qqLibraryClient(m_services);
    const Outcome<QString> made = client ? co_await client->createMinePlaylist(name)
                                         : Outcome<QString>(Failure{OutcomeKind::NotConnected, {}});
    if (!self) co_return;
    if (made.ok()) {
        emit toast(message(QStringLiteral("unifiedFavoritesPlaylistCreated")));
        // The creating mark stays on through the reload, so no second playlist can be started
        // until the shown list has been read again.
        co_await reloadShown();
        if (!self) co_return;
    } else {
        emit toast(uiError(made.message()));
    }
    m_creating = false;
    emit busyChanged();
}

QCoro::Task<> QqMusicLibraryController::reloadShown() {
    // Guarded because a new kind deletes the list while this waits; the loop then ends without
    // touching the rows.
    QPointer<StreamingRowModel> shown = rows();
    if (!shown) co_return;
    // The wait relies on the loading state being set when reload returns. It is a loop because the
    // state's changed signal can also come while the load still runs.
    shown->reload();
    while (shown && shown->state()->loading()) co_await qCoro(shown->state(), &StreamingLoadState::changed);
}

QString QqMusicLibraryController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

QString QqMusicLibraryController::uiError(const QString& text) const {
    return localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

// Takes a catalogue key, unlike ui and uiError, which take the text itself; args fill the
// message's places, such as the title of a deleted playlist.
QString QqMusicLibraryController::message(const QString& key, const QVariantList& args) const {
    return MessageCatalogue::lookup(QLocale(m_localeName)).message(key, args);
}
StreamingSongActions* QqMusicLibraryController::songActions() const { return QqMusicRows::songActions(m_services); }

StreamingRow QqMusicLibraryController::sheetRow(StreamingRow row) const {
    // A song is in this list because it is liked, so its sheet opens with the like set whatever
    // the row says.
    if (m_kind == u"liked") row.favourite = true;
    return row;
}

QCoro::Task<> QqMusicLibraryController::sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) {
    // Only an answer that turns the like off takes the row away; other answers leave the list as
    // it is.
    if (answer.favourite == false) dropUnliked(QqMusicItem::fromJson(row.record.value<QqMusicRowRecord>().item));
    co_return;
}

// An unliked song leaves the liked list at once; a later pull shows what the player says.
void QqMusicLibraryController::dropUnliked(const QqMusicItem& song) {
    if (m_kind != u"liked" || m_sources.isEmpty() || !m_list) return;
    // The song leaves the source and the row model together, because itemAt finds a tapped row's
    // item by the same index. Each removal shifts the rows below it, so the order in which
    // removeKey names them matters. The liked page has a single tab, hence the first source and
    // tab 0.
    for (int row : m_sources.first()->removeKey(QqMusicListingRules::songCollectionItemKey(song)))
        m_list->rowsOf(0)->removeRow(row);
    emit titleChanged();
}

#include "moc_qq_music_library_controller.cpp"
