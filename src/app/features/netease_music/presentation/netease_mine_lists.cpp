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
QString mineText(const QJsonObject& card, const char* key) { return card.value(QLatin1String(key)).toString().trimmed(); }
}  // namespace

QString NetEaseMineListRules::title(const QString& kind, const QString& label, int knownCount, int loaded) {
    if (knownCount >= 1) return label + u'(' + QString::number(knownCount) + u')';
    if (loaded > 0 || isSongList(kind)) return label + u'(' + QString::number(loaded) + u')';
    return label;
}

QList<NetEaseSongRecord> NetEaseMineListRules::queueFrom(const QList<NetEaseSongRecord>& rows, int start) {
    QList<NetEaseSongRecord> out;
    if (start < 0 || start >= rows.size()) return out;
    for (int i = 0; i < rows.size(); ++i) {
        const NetEaseSongRecord& row = rows.at((start + i) % rows.size());
        if (!row.id.trimmed().isEmpty()) out << row;
    }
    return out;
}

NetEaseSongRecord NetEaseMineListRules::songRow(const QJsonObject& card, bool liked) {
    QString id = mineText(card, "songId");
    if (id.isEmpty()) id = mineText(card, "extSongId");
    if (id.isEmpty()) id = mineText(card, "id");
    QString artist = mineText(card, "artist");
    if (artist.isEmpty()) artist = mineText(card, "artistName");
    if (artist.isEmpty()) artist = mineText(card, "subtitle");
    return {.id = id,
            .name = card.value(u"title").toString(),
            .artist = artist,
            .coverUrl = card.value(u"coverUrl").toString(),
            .isLiked = liked,
            .isVip = card.value(u"vipPlayFlag").toBool()};
}

namespace NetEaseMineLists {
namespace {
using Loaded = Outcome<QList<QJsonObject>>;

NetEaseMusicScreens* screensOf(const StreamingListOpening& opening) { return opening.servicesOf<NetEaseMusicScreens>(); }
QString localeOf(const StreamingListOpening& opening) { return opening.owner ? opening.owner->localeName() : u"en"_qs; }
NetEaseMineListGiven givenOf(const StreamingListOpening& opening) { return opening.values<NetEaseMineListGiven>(); }
QString kindOf(const StreamingListOpening& opening) {
    const QString kind = givenOf(opening).kind.trimmed();
    return kind.isEmpty() ? u"created"_qs : kind;
}
QString kindOf(const StreamingListController& page) { return kindOf(*page.opening()); }

QString label(const QString& kind, const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    if (kind == u"collected") return s.neteaseMineCollectedPlaylists();
    if (kind == u"recommend") return s.neteaseSectionRecommendedPlaylists();
    if (kind == u"albums") return s.neteaseMineCollectedAlbums();
    if (kind == u"artists") return s.neteaseMineFollowedArtists();
    if (kind == u"liked") return s.neteaseMineLiked();
    if (kind == u"recent") return s.recentPlayed();
    return s.neteaseMineCreatedPlaylists();
}

QString category(const QString& kind) { return kind == u"liked" ? u"favorite_music"_qs : u"recently_played"_qs; }

QCoro::Task<Loaded> fetch(QPointer<NetEaseMusicScreens> screens, QString kind) {
    NetEaseMineData* mine = screens ? screens->mineData() : nullptr;
    NetEaseFavoriteLibrary* library = screens ? screens->library() : nullptr;
    const auto fromLibrary = [](const NetEaseFavoriteLibrary::Cards& cards) {
        if (!cards) return Loaded::failure(cards.error().transport ? OutcomeKind::Connection : OutcomeKind::Failed, cards.error().message);
        QList<QJsonObject> out;
        for (const NetEaseFavoriteCard& card : *cards) {
            QJsonObject raw = card.raw;
            for (const auto& [key, value] : {std::pair{u"id"_qs, card.id}, std::pair{u"title"_qs, card.title},
                                             std::pair{u"subtitle"_qs, card.subtitle}, std::pair{u"coverUrl"_qs, card.coverUrl}})
                if (!raw.contains(key)) raw.insert(key, value);
            out << raw;
        }
        return Loaded::success(out);
    };
    if (kind == u"created" && mine) co_return co_await mine->getMineCreatedPlaylists(100, 0);
    if (kind == u"collected" && mine) co_return co_await mine->getMineCollectedPlaylists(100, 0);
    if (kind == u"recent" && mine) co_return co_await mine->getMineRecentPlaySongs();
    if (kind == u"recommend" && screens && screens->client()) {
        NetEasePlaylistSquare square(*screens->client());
        co_return co_await square.recommendPlaylistGridCards();
    }
    if (kind == u"albums" && library) co_return fromLibrary(co_await library->getMineCollectedAlbums(100, 0));
    if (kind == u"artists" && library) co_return fromLibrary(co_await library->getMineCollectedArtists(100, 0));
    if (kind == u"liked" && library) co_return fromLibrary(co_await library->getMineLikedSongs(500, 0));
    co_return Loaded::failure(OutcomeKind::Failed);
}

// The list's one page; its values by value, as the page may go while it loads.
QCoro::Task<Outcome<StreamingPage>> load(QPointer<NetEaseMusicScreens> screens, QPointer<StreamingListController> page,
                                         QString kind) {
    using R = Outcome<StreamingPage>;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(screens);
    if (!page) co_return R::failure(OutcomeKind::Cancelled);
    const Loaded cards = co_await fetch(screens, kind);
    if (!page) co_return R::failure(OutcomeKind::Cancelled);
    if (!cards) co_return cards.failure();
    const bool songs = NetEaseMineListRules::isSongList(kind);
    StreamingPage out;
    out.hasMore = false;
    for (const QJsonObject& card : *cards) {
        if (songs) {
            out.rows << NetEaseSongSource::rowOf(NetEaseMineListRules::songRow(card, kind == u"liked"));
            continue;
        }
        QString subtitle = mineText(card, "artist");
        if (subtitle.isEmpty() && NetEaseMineListRules::isPlaylistGrid(kind))
            subtitle = NetEaseMusicScreens::textsFor(page->localeName()).songsCountShort(0);
        out.rows << StreamingRow{.id = mineText(card, "id"),
                                 .title = card.value(u"title").toString(),
                                 .subtitle = subtitle,
                                 .cover = card.value(u"coverUrl").toString(),
                                 .record = QVariant::fromValue(NetEaseMineCardRecord{card.toVariantMap()})};
    }
    co_return R::success(std::move(out));
}

QCoro::Task<Outcome<>> runPlay(QPointer<NetEaseMusicScreens> screens, QPointer<QObject> page, Clock* clock, QString kind,
                               QString locale, QList<NetEaseSongRecord> queue) {
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    if (!control || queue.isEmpty()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QList<NetEaseQueueCard> cards;
    for (const NetEaseSongRecord& row : queue) {
        NetEaseQueueCard card = NetEaseDetailRows::songCard(row);
        card.category = category(kind);
        cards << card;
    }
    const QString cover = cards.first().coverUrl;
    co_return co_await control->playCollectionFromSource(std::move(cards),
                                                         {category(kind), category(kind), label(kind, locale), {}, cover},
                                                         NetEaseDetailSongSheet::playCheck(page, screens, *clock));
}

// The clock the page was built on (its list stands while a row can be tapped).
Clock* clockOf(const StreamingListOpening& opening) { return &opening.owner->list()->clock(); }

// The shown rows' songs: the page asks a play only while it stands.
QList<NetEaseSongRecord> shownSongs(const StreamingListOpening& opening) {
    const StreamingListPage* list = opening.owner ? opening.owner->list() : nullptr;
    return list ? NetEaseDetailList::records(*list->rows()) : QList<NetEaseSongRecord>();
}
}  // namespace

std::vector<std::unique_ptr<StreamingPageSource>> sources(const StreamingListOpening& opening) {
    std::vector<std::unique_ptr<StreamingPageSource>> pages;
    pages.push_back(std::make_unique<NetEasePageSource>(
        kWholeList, [screens = QPointer(screensOf(opening)), page = QPointer(opening.owner), kind = kindOf(opening)](int) {
            return load(screens, page, kind);
        }));
    return pages;
}

QCoro::Task<Outcome<>> checkSignIn(StreamingListOpening opening) {
    return NetEaseDetailSongSheet::checkPlayerLogin(screensOf(opening));
}

QCoro::Task<Outcome<>> playRow(StreamingListOpening opening, StreamingRow row, int index) {
    auto [songs, start] = NetEaseDetailList::tappedIn(shownSongs(opening), row, index);
    return runPlay(screensOf(opening), opening.owner, clockOf(opening), kindOf(opening), localeOf(opening),
                   NetEaseMineListRules::queueFrom(songs, start));
}

QCoro::Task<Outcome<>> playList(StreamingListOpening opening) {
    return runPlay(screensOf(opening), opening.owner, clockOf(opening), kindOf(opening), localeOf(opening),
                   NetEaseMineListRules::queueFrom(shownSongs(opening), 0));
}

StreamingListAside attach(StreamingListPage& list, const StreamingListOpening& opening) {
    NetEaseMusicScreens* screens = screensOf(opening);
    NetEaseDetailList::followPlayer(list, screens);
    QPointer<StreamingListController> page = opening.owner;
    NetEaseDetailList::speak(
        list, &list, [page] { return NetEaseMusicScreens::textsFor(page ? page->localeName() : u"en"_qs).neteaseAuthorizeOnDevice(); },
        [page](const QString& text) {
            if (page) page->tell(text);
        });
    // The service's song sheet lives as long as its screens, which outlive every page: not the page's to own.
    StreamingSongActions* actions = screens ? screens->rowSongActions() : nullptr;
    return {nullptr, actions ? std::shared_ptr<StreamingSongActions>(std::shared_ptr<void>(), actions) : nullptr};
}

QString title(const StreamingListController& page) {
    const QString kind = kindOf(page);
    return NetEaseMineListRules::title(kind, label(kind, page.localeName()), givenOf(*page.opening()).knownCount,
                                       page.count());
}

QString emptyText(const StreamingListController& page) {
    const S s = NetEaseMusicScreens::textsFor(page.localeName());
    const QString kind = kindOf(page);
    if (kind == u"created") return s.noPlaylistsAvailable();
    if (kind == u"albums") return s.noFavoriteAlbums();
    if (kind == u"artists") return s.noFavoriteArtists();
    if (kind == u"liked") return s.noFavoriteSongs();
    if (kind == u"recent") return s.noPlayHistory();
    return s.playlistNoSongs();
}

QString errorText(const StreamingListController& page) {
    const S s = NetEaseMusicScreens::textsFor(page.localeName());
    const QString kind = kindOf(page);
    const QString error = page.list()->state()->message();
    if (kind == u"albums") return s.getAlbumListException(error);
    if (kind == u"artists") return s.getArtistListException(error);
    if (kind == u"liked") return s.favoriteOperationFailed() + u": "_qs + error;
    if (kind == u"recent") return s.loadFailed() + u": "_qs + error;
    return s.neteasePlaylistLoadFailed(error);
}

void openRow(StreamingListController& page, const StreamingRow& row, int index) {
    const QString kind = kindOf(page);
    if (NetEaseMineListRules::isSongList(kind)) {
        page.list()->play(index);
        return;
    }
    const QVariantMap card = row.record.value<NetEaseMineCardRecord>().card;
    if (card.value(u"id"_qs).toString().trimmed().isEmpty()) {
        page.tell(NetEaseMusicScreens::textsFor(page.localeName()).loadFailed());
        return;
    }
    if (NetEaseMineListRules::isPlaylistGrid(kind)) {
        QVariantMap properties{{u"card"_qs, card}, {u"createdByUser"_qs, kind == u"created"}};
        if (kind != u"recommend") properties.insert(u"initiallyCollected"_qs, kind == u"collected");
        page.openPage(u"NetEasePlaylistDetailPage"_qs, properties);
    } else if (kind == u"albums") {
        page.openPage(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, card}, {u"isDailyRecommendEntry"_qs, false}});
    } else if (kind == u"artists") {
        page.openPage(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, card}});
    }
}

StreamingRow sheetRow(const StreamingListOpening&, StreamingRow row) { return NetEaseDetailSongSheet::sheetRow(std::move(row)); }

QCoro::Task<> sheetAnswered(StreamingListOpening opening, StreamingRow row, StreamingSongSheetAnswer answer) {
    const NetEaseSongRecord song = NetEaseDetailList::recordOf(row);
    const auto open = NetEaseDetailSongSheet::chosenPage(localeOf(opening), row, answer, {song.name, song.artist.trimmed()}, {});
    if (open && opening.owner) opening.owner->openPage(open->route, open->properties);
    co_return;
}
}  // namespace NetEaseMineLists
#include "moc_netease_mine_lists.cpp"
