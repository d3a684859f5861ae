/*
 * Drives one list page whose kind decides what is fetched, how rows are built and what a tap
 * opens. start() or reload() asks m_list for a read, which calls back into load(); that awaits the
 * device login, lets fetch() get the cards from the service for the kind, and turns them into song
 * rows or card rows. Playback reads the song records back out of the model, orders them with
 * queueFrom() and sends them through runPlay(). Setting the kind doesn't fetch anything, so it
 * belongs before start() or needs a reload() after it.
 */
#include "features/netease_music/presentation/netease_mine_list_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_favorite_library.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_playlist_square.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"

namespace {
QString mineText(const QJsonObject& card, const char* key) { return card.value(QLatin1String(key)).toString().trimmed(); }
}  // namespace

// A known count of 1 or more wins over the number of rows. Label "L" with known count 0 and 12
// rows gives "L(12)". With no rows, a song list shows "L(0)" and other lists just "L".
QString NetEaseMineListRules::title(const QString& kind, const QString& label, int knownCount, int loaded) {
    if (knownCount >= 1) return label + u'(' + QString::number(knownCount) + u')';
    if (loaded > 0 || isSongList(kind)) return label + u'(' + QString::number(loaded) + u')';
    return label;
}

// Rotates the list so that it begins at start and wraps round: four rows with start 2 come out as
// 2, 3, 0, 1. Rows with a blank id are dropped, so the queue can be shorter than the list. The
// range check also turns away an empty list, which keeps the modulo from dividing by zero.
QList<NetEaseSongRecord> NetEaseMineListRules::queueFrom(const QList<NetEaseSongRecord>& rows, int start) {
    QList<NetEaseSongRecord> out;
    if (start < 0 || start >= rows.size()) return out;
    for (int i = 0; i < rows.size(); ++i) {
        const NetEaseSongRecord& row = rows.at((start + i) % rows.size());
        if (!row.id.trimmed().isEmpty()) out << row;
    }
    return out;
}

// Takes the first non-blank of songId, extSongId and id, so extSongId "12" with id "7" gives "12".
// The liked mark comes from the caller, not from the card.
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

NetEaseMineListController::NetEaseMineListController(QObject* parent)
    : NetEaseMineListController(AppClock::forPages(), parent) {}

NetEaseMineListController::NetEaseMineListController(Clock& clock, QObject* parent)
    : QObject(parent),
      // One answer is the whole list.
      m_list(new StreamingListPage(clock, *this,
                                   std::make_unique<NetEasePageSource>(kWholeList, [this](int) { return load(); }), this)) {
    // Both signals are passed on as changed(), because title() counts the rows and errorText()
    // reads the load state.
    connect(model(), &StreamingRowModel::countChanged, this, &NetEaseMineListController::changed);
    connect(model()->state(), &StreamingLoadState::changed, this, &NetEaseMineListController::changed);
    // The lambdas run later and read m_localeName at that moment, so the login hint follows a
    // language set after construction.
    NetEaseDetailList::speak(*m_list, this, [this] { return NetEaseMusicScreens::textsFor(m_localeName).neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
}
NetEaseMineListController::~NetEaseMineListController() = default;

QObject* NetEaseMineListController::screens() const { return m_screens; }
void NetEaseMineListController::setScreens(QObject* screens) {
    m_screens = screens;
    NetEaseDetailList::followPlayer(*m_list, services());
    emit changed();
}
// The cast gives null when no screens are set or the object is of another type. fetch() and
// runPlay() test for that and answer with a failure.
NetEaseMusicScreens* NetEaseMineListController::services() const {
    return qobject_cast<NetEaseMusicScreens*>(m_screens.data());
}
// A blank kind means the created playlists. Rows already loaded stay until the next reload().
void NetEaseMineListController::setKind(const QString& kind) {
    m_kind = kind.trimmed().isEmpty() ? QStringLiteral("created") : kind.trimmed();
    emit changed();
}
int NetEaseMineListController::count() const { return model()->rowCount(); }

// A kind not listed here is labelled as created playlists, whereas fetch() answers such a kind
// with a failure.
QString NetEaseMineListController::label() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"collected") return s.neteaseMineCollectedPlaylists();
    if (m_kind == u"recommend") return s.neteaseSectionRecommendedPlaylists();
    if (m_kind == u"albums") return s.neteaseMineCollectedAlbums();
    if (m_kind == u"artists") return s.neteaseMineFollowedArtists();
    if (m_kind == u"liked") return s.neteaseMineLiked();
    if (m_kind == u"recent") return s.recentPlayed();
    return s.neteaseMineCreatedPlaylists();
}

QString NetEaseMineListController::title() const {
    return NetEaseMineListRules::title(m_kind, label(), m_knownCount, count());
}

QString NetEaseMineListController::emptyText() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"created") return s.noPlaylistsAvailable();
    if (m_kind == u"albums") return s.noFavoriteAlbums();
    if (m_kind == u"artists") return s.noFavoriteArtists();
    if (m_kind == u"liked") return s.noFavoriteSongs();
    if (m_kind == u"recent") return s.noPlayHistory();
    return s.playlistNoSongs();
}

QString NetEaseMineListController::failureText(const QString& error) const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    if (m_kind == u"albums") return s.getAlbumListException(error);
    if (m_kind == u"artists") return s.getArtistListException(error);
    if (m_kind == u"liked") return s.favoriteOperationFailed() + u": "_qs + error;
    if (m_kind == u"recent") return s.loadFailed() + u": "_qs + error;
    return s.neteasePlaylistLoadFailed(error);
}

QString NetEaseMineListController::category() const {
    return m_kind == u"liked" ? u"favorite_music"_qs : u"recently_played"_qs;
}

// Loads once, however often it is called; a later refresh has to go through reload().
void NetEaseMineListController::start() {
    if (m_started) return;
    m_started = true;
    reload();
}

// Language and empty text are handed over before the read starts, so a kind or language set since
// the last load counts for this one.
void NetEaseMineListController::reload() {
    m_list->setLocaleName(m_localeName);
    model()->state()->setEmptyText(emptyText());
    m_list->reload();
}

// The state keeps the bare message, and the wording for the kind is added on reading. The text is
// empty unless the load failed or the user is signed out.
QString NetEaseMineListController::errorText() const {
    const StreamingLoadState* state = model()->state();
    if (!state->failed() && !state->signedOut()) return {};
    return failureText(state->message());
}

// Each branch needs both its kind and its service. If the service is absent or the kind is
// unknown, control falls through to the plain failure at the end.
QCoro::Task<NetEaseMineListController::Loaded> NetEaseMineListController::fetch() {
    NetEaseMusicScreens* screens = services();
    NetEaseMineData* mine = screens ? screens->mineData() : nullptr;
    NetEaseFavoriteLibrary* library = screens ? screens->library() : nullptr;
    // Turns the library's answer into the same Loaded type the other services give. A transport
    // error becomes Connection and any other error Failed, each with its message.
    const auto fromLibrary = [](const NetEaseFavoriteLibrary::Cards& cards) {
        if (!cards) return Loaded::failure(cards.error().transport ? OutcomeKind::Connection : OutcomeKind::Failed, cards.error().message);
        QList<QJsonObject> out;
        for (const NetEaseFavoriteCard& card : *cards) {
            // Starts from the raw card so its other fields survive for the detail page. The typed
            // values only fill in missing keys; a key that is present but empty is left as it is.
            QJsonObject raw = card.raw;
            for (const auto& [key, value] : {std::pair{u"id"_qs, card.id}, std::pair{u"title"_qs, card.title},
                                             std::pair{u"subtitle"_qs, card.subtitle}, std::pair{u"coverUrl"_qs, card.coverUrl}})
                if (!raw.contains(key)) raw.insert(key, value);
            out << raw;
        }
        return Loaded::success(out);
    };
    if (m_kind == u"created" && mine) co_return co_await mine->getMineCreatedPlaylists(100, 0);
    if (m_kind == u"collected" && mine) co_return co_await mine->getMineCollectedPlaylists(100, 0);
    if (m_kind == u"recent" && mine) co_return co_await mine->getMineRecentPlaySongs();
    if (m_kind == u"recommend" && screens && screens->client()) {
        // square is a local of the coroutine, so it stays alive until the awaited read has
        // finished.
        NetEasePlaylistSquare square(*screens->client());
        co_return co_await square.recommendPlaylistGridCards();
    }
    if (m_kind == u"albums" && library) co_return fromLibrary(co_await library->getMineCollectedAlbums(100, 0));
    if (m_kind == u"artists" && library) co_return fromLibrary(co_await library->getMineCollectedArtists(100, 0));
    if (m_kind == u"liked" && library) co_return fromLibrary(co_await library->getMineLikedSongs(500, 0));
    co_return Loaded::failure(OutcomeKind::Failed);
}

QCoro::Task<Outcome<StreamingPage>> NetEaseMineListController::load() {
    using R = Outcome<StreamingPage>;
    // The page can be closed during either await, so self is tested after both before members are
    // used again. Cancelled is the answer then.
    QPointer<NetEaseMineListController> self = this;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(services());
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    const Loaded cards = co_await fetch();
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!cards) co_return cards.failure();
    const bool songs = NetEaseMineListRules::isSongList(m_kind);
    StreamingPage page;
    page.hasMore = false;
    for (const QJsonObject& card : *cards) {
        // Song lists store a song record in the row for the play methods to read back; other lists
        // store the whole card for open().
        if (songs) {
            page.rows << NetEaseSongSource::rowOf(NetEaseMineListRules::songRow(card, m_kind == u"liked"));
            continue;
        }
        QString subtitle = mineText(card, "artist");
        if (subtitle.isEmpty() && NetEaseMineListRules::isPlaylistGrid(m_kind))
            subtitle = NetEaseMusicScreens::textsFor(m_localeName).songsCountShort(0);
        page.rows << StreamingRow{.id = mineText(card, "id"),
                                  .title = card.value(u"title").toString(),
                                  .subtitle = subtitle,
                                  .cover = card.value(u"coverUrl").toString(),
                                  .record = QVariant::fromValue(NetEaseMineCardRecord{card.toVariantMap()})};
    }
    co_return R::success(std::move(page));
}

// A row without an id can't be opened and gives a toast instead. The card handed to the detail
// page comes from the row's record, not from a new read.
void NetEaseMineListController::open(int row) {
    const StreamingRow* item = model()->rowAt(row);
    if (!item) return;
    const QVariantMap card = item->record.value<NetEaseMineCardRecord>().card;
    if (card.value(u"id"_qs).toString().trimmed().isEmpty()) {
        emit toast(NetEaseMusicScreens::textsFor(m_localeName).loadFailed());
        return;
    }
    if (NetEaseMineListRules::isPlaylistGrid(m_kind)) {
        QVariantMap properties{{u"card"_qs, card}, {u"createdByUser"_qs, m_kind == u"created"}};
        // The flag is true for collected playlists and false for created ones. For recommended
        // ones it is left out, as this list doesn't tell whether they are collected.
        if (m_kind != u"recommend") properties.insert(u"initiallyCollected"_qs, m_kind == u"collected");
        emit openRoute(u"NetEasePlaylistDetailPage"_qs, properties);
    } else if (m_kind == u"albums") {
        emit openRoute(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, card}, {u"isDailyRecommendEntry"_qs, false}});
    } else if (m_kind == u"artists") {
        emit openRoute(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, card}});
    }
}

// The queue starts at the tapped song and wraps, so the songs above it play last.
QCoro::Task<Outcome<>> NetEaseMineListController::playRow(StreamingRow row, int index) {
    auto [songs, start] = NetEaseDetailList::tappedIn(NetEaseDetailList::records(*model()), row, index);
    return runPlay(NetEaseMineListRules::queueFrom(songs, start));
}

QCoro::Task<Outcome<>> NetEaseMineListController::playList() {
    return runPlay(NetEaseMineListRules::queueFrom(NetEaseDetailList::records(*model()), 0));
}

QCoro::Task<Outcome<>> NetEaseMineListController::runPlay(QList<NetEaseSongRecord> queue) {
    NetEaseMusicScreens* screens = services();
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    // An empty queue is refused along with a missing device control. cards.first() below relies on
    // this check.
    if (!control || queue.isEmpty()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QList<NetEaseQueueCard> cards;
    for (const NetEaseSongRecord& row : queue) {
        NetEaseQueueCard card = NetEaseDetailRows::songCard(row);
        // The category goes on each card as well as on the collection, so the two agree.
        card.category = category();
        cards << card;
    }
    // The cover is copied out first because cards is moved from in the call below.
    const QString cover = cards.first().coverUrl;
    co_return co_await control->playCollectionFromSource(std::move(cards), {category(), category(), label(), {}, cover},
                                                         NetEaseDetailSongSheet::playCheck(this, screens));
}

#include "moc_netease_mine_list_controller.cpp"
