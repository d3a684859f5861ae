#include "features/netease_music/presentation/netease_album_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/netease_music/presentation/netease_cover_colors.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_album_detail.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_home_songs.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/domain/netease_track_quality_policy.h"
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_song_sheet.h"

namespace {
using Rules = NetEaseDetailPageRules;
QString albumTrimmed(const QJsonObject& o, const char16_t* key) { return o.value(QStringView(key)).toString().trimmed(); }
const QString kAlbumQueueKey = QStringLiteral("queue");
const QString kAlbumCollectKey = QStringLiteral("collect");
const QString kAlbumArtistKey = QStringLiteral("artist");
}  // namespace

NetEaseAlbumDetailController::NetEaseAlbumDetailController(QObject* parent)
    : NetEaseAlbumDetailController(AppClock::forPages(), parent) {}

NetEaseAlbumDetailController::NetEaseAlbumDetailController(Clock& clock, QObject* parent)
    : QObject(parent),
      // The list asks for more only when it nears its end, through loadMore().
      m_list(new StreamingListPage(
          clock, *this,
          std::make_unique<NetEaseSongSource>(
              kPageSongs, [this](int offset, QSet<QString> listed) { return fetchSongs(offset, std::move(listed)); },
              [this](const NetEasePlaylistSong& song, int position) {
                  return NetEaseDetailRows::row(texts(), song, NetEaseDetailRows::Kind::album, position);
              }),
          this)),
      m_colors(new NetEaseCoverColors(this)) {
    connect(m_colors, &NetEaseCoverColors::changed, this, &NetEaseAlbumDetailController::changed);
    StreamingRowModel* rows = songs();
    connect(rows->state(), &StreamingLoadState::changed, this, &NetEaseAlbumDetailController::changed);
    connect(rows, &StreamingRowModel::countChanged, this, &NetEaseAlbumDetailController::changed);
    connect(rows, &StreamingRowModel::pagingChanged, this, &NetEaseAlbumDetailController::changed);
    NetEaseDetailList::onMoreFailure(*rows, this, [this] { emit toast(texts().loadFailed()); });
    NetEaseDetailList::speak(*m_list, this, [this] { return texts().neteaseAuthorizeOnDevice(); },
                             [this](const QString& text) { emit toast(text); });
}

NetEaseAlbumDetailController::~NetEaseAlbumDetailController() = default;

QObject* NetEaseAlbumDetailController::screens() const { return m_screens; }
void NetEaseAlbumDetailController::setScreens(QObject* screens) {
    if (m_screens == screens) return;
    m_screens = qobject_cast<NetEaseMusicScreens*>(screens);
    m_colors->useScreens(m_screens);
    NetEaseDetailList::followPlayer(*m_list, m_screens);
    m_login.reset();
    m_signedIn = false;
    if (m_screens && m_screens->client() && m_screens->player())
        m_login = std::make_unique<NetEaseOpenApiSearch>(*m_screens->client(), *m_screens->player());
    emit changed();
}

QCoro::Task<> NetEaseAlbumDetailController::signIn() {
    if (m_signedIn || !m_login) co_return;
    QPointer<NetEaseAlbumDetailController> self(this);
    const auto reply = co_await m_login->deviceLogin();
    if (self && m_login) m_signedIn = m_login->adoptDeviceLogin(reply);
}

void NetEaseAlbumDetailController::setCard(const QVariantMap& card) {
    m_card = QJsonObject::fromVariantMap(card);
    m_title = m_card.value(u"title").toString();
    m_artist = albumTrimmed(m_card, u"artist");
    if (m_artist.isEmpty()) m_artist = albumTrimmed(m_card, u"subtitle");
    m_cover = m_card.value(u"coverUrl").toString();
    m_albumId = albumTrimmed(m_card, u"id");
    emit changed();
}

bool NetEaseAlbumDetailController::dailyMode() const {
    return m_dailyFlag || albumTrimmed(m_card, u"resourceType").toLower() == u"daily_song_rec";
}

S NetEaseAlbumDetailController::texts() const { return NetEaseMusicScreens::textsFor(m_localeName); }
QString NetEaseAlbumDetailController::cardText(const char16_t* key) const { return m_card.value(QStringView(key)).toString(); }

QString NetEaseAlbumDetailController::shownTitle() const {
    return m_title.trimmed().isEmpty() ? cardText(u"title") : m_title;
}
QString NetEaseAlbumDetailController::shownSubtitle() const {
    return m_artist.trimmed().isEmpty() ? texts().myPlaylistTitle() : m_artist;
}
QString NetEaseAlbumDetailController::shownCover() const {
    return m_cover.trimmed().isEmpty() ? cardText(u"coverUrl") : m_cover;
}
NetEaseDetailActions NetEaseAlbumDetailController::actions() const {
    return NetEaseDetailRows::actions(texts(), NetEaseDetailRows::Kind::album, songs()->rowCount(), m_collected,
                                      !dailyMode());
}
QColor NetEaseAlbumDetailController::pinnedColor() const { return Rules::pinnedHeaderColor(m_colors->base()); }
QList<QColor> NetEaseAlbumDetailController::background() const { return Rules::coverBackground(m_colors->gradient()); }
QList<QColor> NetEaseAlbumDetailController::gradient() const { return m_colors->gradient(); }

QString NetEaseAlbumDetailController::sourceCategory() const {
    return dailyMode() ? QStringLiteral("daily_recommend") : QStringLiteral("album");
}
QString NetEaseAlbumDetailController::sourceId() const {
    const QString id = (m_albumId.isEmpty() ? albumTrimmed(m_card, u"id") : m_albumId).trimmed();
    return id.isEmpty() ? sourceCategory() : id;
}

QList<NetEaseSongRecord> NetEaseAlbumDetailController::loadedRows() const { return NetEaseDetailList::records(*songs()); }

QString NetEaseAlbumDetailController::errorText() const {
    const StreamingLoadState* state = songs()->state();
    if (!state->failed() && !state->signedOut()) return {};
    return texts().getAlbumListException(Rules::failureText(state->failure(), m_localeName));
}

void NetEaseAlbumDetailController::start() {
    if (m_started) return;
    m_started = true;
    m_colors->follow(shownCover());
    reload();
}

void NetEaseAlbumDetailController::reload() {
    m_list->setLocaleName(m_localeName);
    songs()->state()->setEmptyText(texts().noSongsInAlbum());
    ++m_generation;
    // The rows shown stay until the first page replaces them.
    m_list->reload();
}

QCoro::Task<Outcome<NetEasePlaylistDetail>> NetEaseAlbumDetailController::dailyDetail() {
    using R = Outcome<NetEasePlaylistDetail>;
    NetEaseHomeSongs* reader = m_screens ? m_screens->quickSongs() : nullptr;
    if (!reader) co_return R::failure(OutcomeKind::Failed);
    QPointer<NetEaseAlbumDetailController> self(this);
    const auto cards = co_await reader->dailyRecommendSongs();
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (!cards) co_return cards.failure();
    const S s = texts();
    QString pageArtist = albumTrimmed(m_card, u"artist");
    if (pageArtist.isEmpty()) pageArtist = albumTrimmed(m_card, u"subtitle");
    NetEasePlaylistDetail d;
    for (const QJsonObject& c : *cards) {
        if (albumTrimmed(c, u"resourceType").toLower() != u"song") continue;
        NetEasePlaylistSong song;
        song.id = albumTrimmed(c, u"extSongId");
        if (song.id.isEmpty()) song.id = albumTrimmed(c, u"id");
        song.name = albumTrimmed(c, u"title");
        if (song.name.isEmpty()) song.name = QStringLiteral("Unknown Song");
        for (const QString& a : {albumTrimmed(c, u"artist"), albumTrimmed(c, u"subtitle"), pageArtist})
            if (song.artist.isEmpty()) song.artist = a;
        if (song.artist.isEmpty()) song.artist = s.unknownArtist();
        song.coverUrl = c.value(u"coverUrl").toString();
        song.isVip = c.value(u"vipPlayFlag").toBool();
        song.qualityLevel = NetEaseTrackQualityPolicy::fromName(albumTrimmed(c, u"qualityLevel"));
        song.hasHighQuality = song.qualityLevel == NetEaseTrackQualityLevel::high;
        song.hasDolby = c.value(u"hasDolby").toBool();
        d.songs.append(song);
    }
    d.id = albumTrimmed(m_card, u"id");
    d.name = cardText(u"title").trimmed().isEmpty() ? s.neteaseQuickDailyRecommend() : cardText(u"title");
    d.creator = pageArtist.isEmpty() ? s.myPlaylistTitle() : pageArtist;
    d.coverUrl = cardText(u"coverUrl");
    co_return R::success(d);
}

QCoro::Task<Outcome<NetEaseSongPage>> NetEaseAlbumDetailController::fetchSongs(int offset, QSet<QString> listed) {
    using R = Outcome<NetEaseSongPage>;
    QPointer<NetEaseAlbumDetailController> self(this);
    const quint64 generation = m_generation;
    NetEaseAlbumDetailData* albums = m_screens ? m_screens->albumDetails() : nullptr;
    if (offset > 0) {
        if (!albums) co_return R::failure(OutcomeKind::Failed);
        const auto page = co_await albums->getAlbumDetail(sourceId(), shownTitle(), m_artist, m_cover, offset);
        if (!self) co_return R::failure(OutcomeKind::Cancelled);
        if (!page) co_return page.failure();
        const QList<NetEasePlaylistSong> kept = Rules::newSongs(page->songs, listed);
        co_return R::success({kept, page->songs.size() >= kPageSongs && !kept.isEmpty(), offset + kPageSongs});
    }
    Outcome<NetEasePlaylistDetail> answer = Outcome<NetEasePlaylistDetail>::failure(OutcomeKind::Failed);
    if (dailyMode()) {
        answer = co_await dailyDetail();
    } else if (albums) {
        QString artist = albumTrimmed(m_card, u"artist");
        if (artist.isEmpty()) artist = cardText(u"subtitle");
        answer = co_await albums->getAlbumDetail(cardText(u"id"), cardText(u"title"), artist, cardText(u"coverUrl"), 0);
    }
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    // A newer load replaced this one: its answer is not used.
    if (generation != m_generation) {
        emit loadEnded(false);
        co_return R::failure(OutcomeKind::Cancelled);
    }
    if (!answer) {
        emit loadEnded(true);
        co_return answer.failure();
    }
    const NetEasePlaylistDetail& d = *answer;
    if (!d.name.trimmed().isEmpty()) m_title = d.name.trimmed();
    if (const QString creator = d.creator.trimmed(); !creator.isEmpty()) m_artist = creator;
    if (!d.coverUrl.trimmed().isEmpty()) m_cover = d.coverUrl.trimmed();
    if (!d.id.trimmed().isEmpty()) m_albumId = d.id.trimmed();
    m_colors->follow(shownCover());
    emit changed();
    // The ring stays until the collected state is read; the daily list is one page.
    const NetEaseSongPage page{d.songs, !dailyMode() && d.songs.size() >= kPageSongs, kPageSongs};
    co_await refreshCollected(generation);
    if (!self) co_return R::failure(OutcomeKind::Cancelled);
    if (generation != m_generation) {
        emit loadEnded(false);
        co_return R::failure(OutcomeKind::Cancelled);
    }
    emit loadEnded(true);
    co_return R::success(page);
}

QCoro::Task<> NetEaseAlbumDetailController::refreshCollected(quint64 generation) {
    // Today's songs are no album of the library: nothing to ask.
    if (dailyMode()) co_return;
    NetEaseMineData* mine = m_screens ? m_screens->mineData() : nullptr;
    if (m_albumId.isEmpty() || !mine) {
        m_collected = false;
        co_return;
    }
    QPointer<NetEaseAlbumDetailController> self(this);
    co_await signIn();
    if (!self) co_return;
    const auto state = co_await mine->getDetailCollectedState(m_albumId, QStringLiteral("album"), shownTitle());
    if (!self || generation != m_generation) co_return;
    if (state) m_collected = *state;  // a failed read leaves the state as it was
}

void NetEaseAlbumDetailController::loadMore() {
    if ((m_albumId.isEmpty() ? albumTrimmed(m_card, u"id") : m_albumId).isEmpty()) return;
    m_list->loadMore();
}

QCoro::Task<Outcome<>> NetEaseAlbumDetailController::playRow(StreamingRow row, int index) {
    auto [songs, start] = NetEaseDetailList::tappedIn(loadedRows(), row, index);
    return runPlay(std::move(songs), start, shownTitle(), m_artist.trimmed());
}

QCoro::Task<Outcome<>> NetEaseAlbumDetailController::playList() {
    const QString title = shownTitle().trimmed().isEmpty() ? shownSubtitle() : shownTitle();
    return runPlay(loadedRows(), 0, title, shownSubtitle());
}

QCoro::Task<Outcome<>> NetEaseAlbumDetailController::runPlay(QList<NetEaseSongRecord> rows, int start, QString title,
                                                             QString subtitle) {
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    if (!control || rows.isEmpty()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    const NetEaseDeviceControl::Source source{sourceId(), sourceCategory(), title, subtitle, shownCover()};
    co_return co_await control->playCollectionFromSource(Rules::rotatedCards(rows, start), source,
                                                         NetEaseDetailSongSheet::playCheck(this, m_screens, m_list->clock()));
}

void NetEaseAlbumDetailController::toggleCollect() {
    if (dailyMode() || m_collectBusy) return;
    if (m_albumId.isEmpty()) {
        emit toast(texts().favoriteOperationFailed());
        return;
    }
    Async::startDetached(runToggleCollect(), "NetEase album collect");
}

QCoro::Task<> NetEaseAlbumDetailController::runToggleCollect() {
    NetEaseMineData* mine = m_screens ? m_screens->mineData() : nullptr;
    if (!mine) {
        emit toast(texts().favoriteOperationFailed());
        co_return;
    }
    m_collectBusy = true;
    QPointer<NetEaseAlbumDetailController> self(this);
    co_await signIn();
    if (!self) co_return;
    const auto state = co_await mine->toggleDetailCollectedState(m_albumId, QStringLiteral("album"), shownTitle());
    if (!self) co_return;
    m_collectBusy = false;
    if (!state) {
        emit toast(Rules::failureText(state.failure(), m_localeName));
        co_return;
    }
    m_collected = *state;
    emit changed();
    emit toast(m_collected ? texts().operationSuccess() : texts().unfavoriteAction());
}

void NetEaseAlbumDetailController::addAllToQueue() {
    if (songs()->rowCount() == 0) {
        emit toast(texts().noPlaylistsAvailable());
        return;
    }
    Async::startDetached(runAddAll(), "NetEase album queue add");
}

QCoro::Task<> NetEaseAlbumDetailController::runAddAll() {
    QPointer<NetEaseAlbumDetailController> self(this);
    const QString album = shownTitle().trimmed().isEmpty() ? shownSubtitle() : shownTitle();
    const QString text = co_await NetEaseDetailSongSheet::addAllToQueue(
        m_screens, m_localeName, {sourceId(), sourceCategory(), album, shownSubtitle(), shownCover()}, loadedRows());
    if (self) emit toast(text);
}

void NetEaseAlbumDetailController::openArtist() {
    const QString artist = m_artist.trimmed();
    if (artist.isEmpty()) {
        emit toast(texts().noFavoriteArtists());
        return;
    }
    // The artist page finds the artist by this name.
    const QVariantMap card{{u"id"_qs, artist},           {u"title"_qs, artist},       {u"artist"_qs, artist},
                           {u"subtitle"_qs, texts().neteaseArtistLabel()}, {u"coverUrl"_qs, shownCover()},
                           {u"resourceType"_qs, u"artist"_qs},             {u"vipPlayFlag"_qs, false},
                           {u"hasDolby"_qs, false},                        {u"previewSongs"_qs, QVariantList()}};
    emit openRoute(QStringLiteral("NetEaseArtistDetailPage"), {{QStringLiteral("card"), card}});
}

void NetEaseAlbumDetailController::openMoreSheet() {
    if (dailyMode()) return;
    Async::startDetached(runMoreSheet(), "NetEase album more sheet");
}

QCoro::Task<> NetEaseAlbumDetailController::runMoreSheet() {
    NetEaseSongSheet* sheet = m_screens ? m_screens->songSheet() : nullptr;
    if (!sheet) co_return;
    const S s = texts();
    NetEaseSongSheet::Content content{shownTitle(), shownSubtitle().trimmed(), shownCover(), {}};
    content.options = {{kAlbumQueueKey, s.addToCurrentPlayQueue(), u"qrc:/Vessany/assets/images/netease/icon_add_play.svg"_qs},
                       {kAlbumCollectKey, m_collected ? s.unfavoriteAction() : s.favoriteAction(),
                        u"qrc:/Vessany/assets/images/netease/icon_add_collection.svg"_qs},
                       {kAlbumArtistKey, s.neteaseArtistLabel(), u"qrc:/Vessany/assets/images/netease/icon_singer.svg"_qs}};
    QPointer<NetEaseAlbumDetailController> self(this);
    const std::optional<QString> chosen = co_await sheet->ask(content);
    if (!self || !chosen) co_return;
    if (*chosen == kAlbumQueueKey) addAllToQueue();
    else if (*chosen == kAlbumCollectKey) toggleCollect();
    else if (*chosen == kAlbumArtistKey) openArtist();
}

#include "moc_netease_album_detail_controller.cpp"
