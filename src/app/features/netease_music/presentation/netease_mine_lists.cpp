/*
 * Turns one description of a listener's list into a working route for the kit's list page: `over`
 * fills the route with closures that hold their own copy of the description. Loading runs from
 * `sources` to `load`, which calls the list's `ask` function and turns the JSON cards into song
 * rows or grid rows. Playing goes the other way: the shown rows become songs again, `queueFrom`
 * reorders them around the tapped one, and `runPlay` hands the queue to the device control. The
 * page and the screens can go away while a coroutine waits, so they travel as `QPointer`s and are
 * tested before use.
 */
#include "features/netease_music/presentation/netease_mine_lists.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_favorite_library.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

namespace {
// Gives an empty string for a missing key and also for a value that is not a JSON string, such as
// a number, since `QJsonValue::toString` does not convert. The callers' fallbacks rest on that,
// and trimming makes a field of blanks count as empty too.
QString mineText(const QJsonObject& card, const char* key) { return card.value(QLatin1String(key)).toString().trimmed(); }
}  // namespace

QString NetEaseMineListRules::title(StreamingRowStyle::Value style, const QString& label, int knownCount, int loaded) {
    // The opener's count wins even where it differs from what is loaded: label "Liked", known 12,
    // loaded 9 gives "Liked(12)". The title therefore has its number before the first answer
    // arrives.
    if (knownCount >= 1) return label + u'(' + QString::number(knownCount) + u')';
    // Reached with a known count of 0 or less. A song list with nothing loaded gives "Liked(0)"; a
    // grid gets a number only from its first card on.
    if (loaded > 0 || style == StreamingRowStyle::Song) return label + u'(' + QString::number(loaded) + u')';
    return label;
}

QList<NetEaseSongRecord> NetEaseMineListRules::queueFrom(const QList<NetEaseSongRecord>& rows, int start) {
    QList<NetEaseSongRecord> out;
    // A start outside the rows gives an empty queue, not one from the top; an empty list ends here
    // as well, since 0 is not below its size.
    if (start < 0 || start >= rows.size()) return out;
    for (int i = 0; i < rows.size(); ++i) {
        // Wraps round so that each row is visited once: five rows and start 3 give 3, 4, 0, 1, 2.
        // If row 4 has no id the queue is 3, 0, 1, 2; if the start row itself has none, the queue
        // begins with the next row that does.
        const NetEaseSongRecord& row = rows.at((start + i) % rows.size());
        if (!row.id.trimmed().isEmpty()) out << row;
    }
    return out;
}

NetEaseSongRecord NetEaseMineListRules::songRow(const QJsonObject& card, bool liked) {
    // The order matters: a card's own `id` is taken only when neither song id field holds text, so
    // a card with `songId` "7" and `id` "90" becomes song 7.
    QString id = mineText(card, "songId");
    if (id.isEmpty()) id = mineText(card, "extSongId");
    if (id.isEmpty()) id = mineText(card, "id");
    QString artist = mineText(card, "artist");
    if (artist.isEmpty()) artist = mineText(card, "artistName");
    if (artist.isEmpty()) artist = mineText(card, "subtitle");
    // The liked mark comes from the list, not from the card. A card without a boolean
    // `vipPlayFlag` counts as not VIP.
    return {.id = id,
            .name = card.value(u"title").toString(),
            .artist = artist,
            .coverUrl = card.value(u"coverUrl").toString(),
            .isLiked = liked,
            .isVip = card.value(u"vipPlayFlag").toBool()};
}

namespace NetEaseMineLists {
namespace {
using Cards = NetEaseMineList::Cards;

NetEaseMusicScreens* screensOf(const StreamingListOpening& opening) { return opening.servicesOf<NetEaseMusicScreens>(); }
QString localeOf(const StreamingListOpening& opening) { return opening.owner ? opening.owner->localeName() : u"en"_qs; }
// `list.label` is a pointer to a member function, so the words are looked up anew in the given
// language at each call and no translated text is stored in the list.
QString labelOf(const NetEaseMineList& list, const QString& localeName) {
    return (NetEaseMusicScreens::textsFor(localeName).*list.label)();
}

// The library's cards as the lists' cards: the raw card, with the fields the grid reads filled in.
Cards fromLibrary(const NetEaseFavoriteLibrary::Cards& cards) {
    // Only the error's transport flag decides between a connection failure and a plain one; the
    // message is kept either way, for the page's error words.
    if (!cards) return Cards::failure(cards.error().transport ? OutcomeKind::Connection : OutcomeKind::Failed, cards.error().message);
    QList<QJsonObject> out;
    for (const NetEaseFavoriteCard& card : *cards) {
        QJsonObject raw = card.raw;
        // Fills gaps only. A key already in the raw card keeps its value, even an empty or null
        // one, because `contains` asks for the key and not for its content.
        for (const auto& [key, value] : {std::pair{u"id"_qs, card.id}, std::pair{u"title"_qs, card.title},
                                         std::pair{u"subtitle"_qs, card.subtitle}, std::pair{u"coverUrl"_qs, card.coverUrl}})
            if (!raw.contains(key)) raw.insert(key, value);
        out << raw;
    }
    return Cards::success(out);
}

// A read of the screens' mine data or library; a list whose screens are gone fails.
template <class Read>
QCoro::Task<Cards> askMine(QPointer<NetEaseMusicScreens> screens, Read read) {
    // Looked up when the question is asked, not when the route is built, so the pointer comes from
    // screens that still stand.
    NetEaseMineData* mine = screens ? screens->mineData() : nullptr;
    if (!mine) co_return Cards::failure(OutcomeKind::Failed);
    co_return co_await read(*mine);
}
template <class Read>
QCoro::Task<Cards> askLibrary(QPointer<NetEaseMusicScreens> screens, Read read) {
    NetEaseFavoriteLibrary* library = screens ? screens->library() : nullptr;
    if (!library) co_return Cards::failure(OutcomeKind::Failed);
    // After the wait only the answer is used, neither the library nor the screens.
    co_return fromLibrary(co_await read(*library));
}

// The list's one page; its values by value, as the page may go while it loads.
QCoro::Task<Outcome<StreamingPage>> load(QPointer<NetEaseMusicScreens> screens, QPointer<StreamingListController> page,
                                         NetEaseMineList list, StreamingRowStyle::Value style) {
    using R = Outcome<StreamingPage>;
    // Awaited before the cards are asked for; nothing is read from it, so the list is asked for
    // whichever way it ends.
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(screens);
    // The page is tested again after each wait, because it can be destroyed during one. The
    // language lookup further down uses it without a further test, which holds as nothing suspends
    // in between.
    if (!page) co_return R::failure(OutcomeKind::Cancelled);
    const Cards cards = co_await list.ask(screens);
    if (!page) co_return R::failure(OutcomeKind::Cancelled);
    if (!cards) co_return cards.failure();
    StreamingPage out;
    // The one answer is the whole list, so no further page may be requested.
    out.hasMore = false;
    for (const QJsonObject& card : *cards) {
        if (style == StreamingRowStyle::Song) {
            out.rows << NetEaseSongSource::rowOf(NetEaseMineListRules::songRow(card, list.liked));
            continue;
        }
        QString subtitle = mineText(card, "artist");
        // A playlist's card without its track count says it has none.
        if (subtitle.isEmpty() && style == StreamingRowStyle::Playlist)
            subtitle = NetEaseMusicScreens::textsFor(page->localeName()).songsCountShort(0);
        // The whole card is kept in the row's record, not just the shown fields: `openCard` takes
        // it back out to hand to the opened page.
        out.rows << StreamingRow{.id = mineText(card, "id"),
                                 .title = card.value(u"title").toString(),
                                 .subtitle = subtitle,
                                 .cover = card.value(u"coverUrl").toString(),
                                 .record = QVariant::fromValue(NetEaseMineCardRecord{card.toVariantMap()})};
    }
    co_return R::success(std::move(out));
}

std::vector<std::unique_ptr<StreamingPageSource>> sources(const NetEaseMineList& list, StreamingRowStyle::Value style,
                                                          const StreamingListOpening& opening) {
    std::vector<std::unique_ptr<StreamingPageSource>> pages;
    // The closure is not a coroutine itself. It passes its captures to `load`, which takes them by
    // value, so the running load does not depend on the closure staying alive. The int argument is
    // ignored because there is just one page.
    pages.push_back(std::make_unique<NetEasePageSource>(
        kWholeList, [screens = QPointer(screensOf(opening)), page = QPointer(opening.owner), list, style](int) {
            return load(screens, page, list, style);
        }));
    return pages;
}

QCoro::Task<Outcome<>> runPlay(QPointer<NetEaseMusicScreens> screens, QPointer<QObject> page, Clock* clock, QString category,
                               QString label, QList<NetEaseSongRecord> queue) {
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    // A queue left empty, for instance because no row had a song id, ends with the same result as
    // a missing device control. This test also makes `cards.first()` below valid.
    if (!control || queue.isEmpty()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QList<NetEaseQueueCard> cards;
    for (const NetEaseSongRecord& row : queue) {
        NetEaseQueueCard card = NetEaseDetailRows::songCard(row);
        card.category = category;
        cards << card;
    }
    // Copied out before the call: the cards are moved in the same argument list, and the order in
    // which arguments are evaluated is not fixed.
    const QString cover = cards.first().coverUrl;
    co_return co_await control->playCollectionFromSource(std::move(cards), {category, category, label, {}, cover},
                                                         NetEaseDetailSongSheet::playCheck(page, screens, *clock));
}

// The clock the page was built on (its list stands while a row can be tapped).
Clock* clockOf(const StreamingListOpening& opening) { return &opening.owner->list()->clock(); }

// The shown rows' songs: the page asks a play only while it stands.
QList<NetEaseSongRecord> shownSongs(const StreamingListOpening& opening) {
    const StreamingListPage* list = opening.owner ? opening.owner->list() : nullptr;
    return list ? NetEaseDetailList::records(*list->rows()) : QList<NetEaseSongRecord>();
}

// The list from `start` of these songs on.
QCoro::Task<Outcome<>> playFrom(const NetEaseMineList& list, const StreamingListOpening& opening, const QList<NetEaseSongRecord>& songs,
                                int start) {
    // Takes references but is no coroutine: the queue is built right here and `runPlay` receives
    // values, so nothing refers to the caller's songs once this returns.
    return runPlay(screensOf(opening), opening.owner, clockOf(opening), list.category, labelOf(list, localeOf(opening)),
                   NetEaseMineListRules::queueFrom(songs, start));
}

QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening) {
    return NetEaseDetailSongSheet::checkPlayerLogin(screensOf(opening));
}

// The player's marks and the service's one pending play over the list, its words as toasts, the rows' sheet.
StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening) {
    NetEaseMusicScreens* screens = screensOf(opening);
    NetEaseDetailList::followPlayer(list, screens);
    // The closures below can be called after the page is gone, so they hold a guarded pointer;
    // then the words fall back to English and a toast is dropped.
    QPointer<StreamingListController> page = opening.owner;
    NetEaseDetailList::speak(
        list, &list, [page] { return NetEaseMusicScreens::textsFor(page ? page->localeName() : u"en"_qs).neteaseAuthorizeOnDevice(); },
        [page](const QString& text) {
            if (page) page->tell(text);
        });
    // The service's song sheet lives as long as its screens, which outlive every page: not the page's to own.
    StreamingSongActions* actions = screens ? screens->rowSongActions() : nullptr;
    // The aliasing constructor with an empty owner gives a `shared_ptr` that points at the actions
    // but has no count and never deletes them. A plain `shared_ptr` around the raw pointer would
    // delete the service's object along with the page.
    return {nullptr, actions ? std::shared_ptr<StreamingSongActions>(std::shared_ptr<void>(), actions) : nullptr};
}

QString errorText(const NetEaseMineList& list, const StreamingListController& page) {
    const S s = NetEaseMusicScreens::textsFor(page.localeName());
    const QString error = page.list()->state()->message();
    // A list must set `failed` or `failedPrefix`, as one of the two is called through its member
    // pointer. With the prefix "Loading failed" and the error "timeout" the page reads "Loading
    // failed: timeout".
    return list.failed ? (s.*list.failed)(error) : (s.*list.failedPrefix)() + u": "_qs + error;
}

// A card opens its page; one without an id cannot.
void openCard(const NetEaseMineList& list, StreamingListController& page, const StreamingRow& row) {
    // A row whose variant holds some other type yields a default record with an empty card, and so
    // ends in the toast below instead of opening a page.
    const QVariantMap card = row.record.value<NetEaseMineCardRecord>().card;
    if (card.value(u"id"_qs).toString().trimmed().isEmpty()) {
        page.tell(NetEaseMusicScreens::textsFor(page.localeName()).loadFailed());
        return;
    }
    // A copy, since the list's own properties serve every card; the card goes in last and would
    // replace an entry of the same name.
    QVariantMap properties = list.cardProperties;
    properties.insert(u"card"_qs, card);
    page.openPage(list.cardPage, properties);
}

// The sheet over a song (its artists under its name), and its artist or album entry's page.
StreamingRow sheetRow(const StreamingListOpening&, StreamingRow row) { return NetEaseDetailSongSheet::sheetRow(std::move(row)); }

// Waits for nothing; the `co_return` is there to make it the coroutine that the route's task type
// asks for. A page is opened only if the answer leads to one and the list's page still stands.
QCoro::Task<> sheetAnswered(StreamingListOpening opening, StreamingRow row, StreamingSongSheetAnswer answer) {
    const NetEaseSongRecord song = NetEaseDetailList::recordOf(row);
    const auto open = NetEaseDetailSongSheet::chosenPage(localeOf(opening), row, answer, {song.name, song.artist.trimmed()}, {});
    if (open && opening.owner) opening.owner->openPage(open->route, open->properties);
    co_return;
}
}  // namespace

// The caller must have set the row style beforehand, as it is read once here and then fixed in the
// closures. Roads assigned below replace those the route brought along; `openRow` is left as it
// came when the list names no card page.
StreamingListRoute over(NetEaseMineList list, StreamingListRoute route) {
    const StreamingRowStyle::Value style = route.rowStyle;
    route.servicesType = &NetEaseMusicScreens::staticMetaObject;
    route.givenType = &NetEaseMineListGiven::staticMetaObject;
    // Captured by value, here and in the other closures, because `list` is a parameter that ends
    // with this call while the route lives on.
    route.sources = [list, style](const StreamingListOpening& opening) { return sources(list, style, opening); };
    route.signIn = checkSignIn;
    // A row's play takes the shown songs from the tapped one; the whole list's, from its first.
    route.playRow = [list](StreamingListOpening opening, StreamingRow row, int index) {
        // The tapped row is found again among the songs shown at this moment, and the start that
        // comes back is an index into those songs, not necessarily the row index passed in.
        auto [songs, start] = NetEaseDetailList::tappedIn(shownSongs(opening), row, index);
        return playFrom(list, opening, songs, start);
    };
    route.playList = [list](StreamingListOpening opening) { return playFrom(list, opening, shownSongs(opening), 0); };
    route.attach = attach;
    // Computed from the page at each call, so the number can change from the opener's or zero to
    // the loaded one without the route being rebuilt.
    route.title = [list, style](const StreamingListController& page) {
        return NetEaseMineListRules::title(style, labelOf(list, page.localeName()), page.opening()->values<NetEaseMineListGiven>().knownCount,
                                           page.count());
    };
    route.emptyText = [list](const StreamingListController& page) { return (NetEaseMusicScreens::textsFor(page.localeName()).*list.empty)(); };
    route.errorText = [list](const StreamingListController& page) { return errorText(list, page); };
    // A grid's card opens its page; a song's tap plays.
    if (!list.cardPage.isEmpty())
        route.openRow = [list](StreamingListController& page, const StreamingRow& row, int) { openCard(list, page, row); };
    route.sheetRow = sheetRow;
    route.sheetAnswered = sheetAnswered;
    return route;
}

QCoro::Task<NetEaseMineList::Cards> createdPlaylists(QPointer<NetEaseMusicScreens> screens) {
    return askMine(std::move(screens), [](NetEaseMineData& mine) { return mine.getMineCreatedPlaylists(100, 0); });
}
QCoro::Task<NetEaseMineList::Cards> collectedPlaylists(QPointer<NetEaseMusicScreens> screens) {
    return askMine(std::move(screens), [](NetEaseMineData& mine) { return mine.getMineCollectedPlaylists(100, 0); });
}
QCoro::Task<NetEaseMineList::Cards> recentSongs(QPointer<NetEaseMusicScreens> screens) {
    return askMine(std::move(screens), [](NetEaseMineData& mine) { return mine.getMineRecentPlaySongs(); });
}
QCoro::Task<NetEaseMineList::Cards> recommendedPlaylists(QPointer<NetEaseMusicScreens> screens) {
    if (!screens || !screens->client()) co_return Cards::failure(OutcomeKind::Failed);
    // Lives in the coroutine's frame, so it lasts until the awaited answer is in. Returning the
    // inner task without awaiting it would destroy the square while its request still runs.
    NetEasePlaylistSquare square(*screens->client());
    co_return co_await square.recommendPlaylistGridCards();
}
QCoro::Task<NetEaseMineList::Cards> collectedAlbums(QPointer<NetEaseMusicScreens> screens) {
    return askLibrary(std::move(screens), [](NetEaseFavoriteLibrary& library) { return library.getMineCollectedAlbums(100, 0); });
}
QCoro::Task<NetEaseMineList::Cards> followedArtists(QPointer<NetEaseMusicScreens> screens) {
    return askLibrary(std::move(screens), [](NetEaseFavoriteLibrary& library) { return library.getMineCollectedArtists(100, 0); });
}
QCoro::Task<NetEaseMineList::Cards> likedSongs(QPointer<NetEaseMusicScreens> screens) {
    // Asks with the same constant that `sources` gives the page source, so the two stay in step
    // when it changes.
    return askLibrary(std::move(screens), [](NetEaseFavoriteLibrary& library) { return library.getMineLikedSongs(kWholeList, 0); });
}
}  // namespace NetEaseMineLists
#include "moc_netease_mine_lists.cpp"
