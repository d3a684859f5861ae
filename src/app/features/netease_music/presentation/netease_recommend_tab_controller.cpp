/*
 * Builds the recommend page from the home provider: three quick cards on top, then the lanes that
 * have content, and it carries out the taps on them. Changes to provider, screens or locale emit
 * `changed`, whose first listener rebuilds both row models. Taps arrive as an index and are
 * resolved against the same lists the rows came from. Most open a page through `openRoute`; the
 * heart and roam quick cards and the heart songs instead run coroutines that send songs to the
 * player. `m_busyKind` ties the quick cards together: it marks the card at work and blocks a
 * second play.
 */
#include "features/netease_music/presentation/netease_recommend_tab_controller.h"
#include "app_localizations.h"
#include <algorithm>
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "presentation/widgets/app_clock.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_home_songs.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/responsive_grid.h"
#include <QTimer>
#include <array>

namespace {
struct QuickKind {
    const char16_t* kind;
    const char16_t* fixedId;
    const char16_t* icon;
};
// The order here is the order on screen, and so also the meaning of the index given to
// `tapQuickCard`.
constexpr std::array<QuickKind, 3> kQuickKinds{{{u"daily_song_rec", u"quick_daily_fixed", u"calendar"},
                                                 {u"user_like", u"quick_heart_fixed", u"heart"},
                                                 {u"fm", u"quick_roam_fixed", u"loop"}}};

// Taps and playback decide by this lower-cased kind; the card's texts, icon and busy mark compare
// the trimmed kind as it was sent.
QString recommendKindOf(const QJsonObject& card) { return card.value(u"resourceType").toString().trimmed().toLower(); }
QString recommendTrimmed(const QJsonObject& card, const char16_t* key) { return card.value(QStringView(key)).toString().trimmed(); }

// Title and subtitle the quick card shows for its kind.
std::pair<QString, QString> recommendQuickTexts(const QJsonObject& card, const S& s) {
    // The three known kinds take localized texts and ignore what the card carries; another kind
    // keeps its own.
    const QString kind = card.value(u"resourceType").toString().trimmed();
    if (kind == u"daily_song_rec") return {s.neteaseQuickDailyRecommend(), s.neteaseQuickDailyRecommendSubtitle()};
    if (kind == u"user_like") return {s.neteaseQuickHeartMode(), s.neteaseQuickHeartModeSubtitle()};
    if (kind == u"fm") return {s.neteaseQuickRoam(), s.neteaseQuickRoamSubtitle()};
    return {card.value(u"title").toString(), card.value(u"subtitle").toString()};
}

// The view shared by quick cards and lanes. `artistLine` falls back to the subtitle, so a card
// without an artist still has a second line.
QVariantMap recommendCardView(const QJsonObject& card) {
    const QString artist = recommendTrimmed(card, u"artist");
    return {{QStringLiteral("id"), card.value(u"id").toString()},
            {QStringLiteral("title"), card.value(u"title").toString()},
            {QStringLiteral("subtitle"), card.value(u"subtitle").toString().trimmed()},
            {QStringLiteral("artistLine"), artist.isEmpty() ? recommendTrimmed(card, u"subtitle") : artist},
            {QStringLiteral("coverUrl"), card.value(u"coverUrl").toString()},
            {QStringLiteral("songId"), NetEaseMusicHub::cardOf(card).resolvedSongId()},
            {QStringLiteral("vip"), card.value(u"vipPlayFlag").toBool()}};
}
}  // namespace

NetEaseRecommendTabController::NetEaseRecommendTabController(QObject* parent)
    : NetEaseRecommendTabController(AppClock::forPages(), parent) {}

// The date is read once, here, and the day number on the calendar card comes from it.
NetEaseRecommendTabController::NetEaseRecommendTabController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_today(clock.now().date()), m_quickCards(new StreamingRowModel(this)) {
    // Connected first, so the rows are current before any view re-reads the tab.
    connect(this, &NetEaseRecommendTabController::changed, this, &NetEaseRecommendTabController::publishRows);
    // No `changed` has fired yet, so without this call the quick cards would be missing until a
    // provider is set. At this point they are the three fixed ones and there are no lanes.
    publishRows();
}

void NetEaseRecommendTabController::publishRows() {
    m_quickCards->setRows(NetEaseHubLanes::cardRows(quickCardList()));
    m_lanes.publish(sectionList());
}

void NetEaseRecommendTabController::setScreens(NetEaseMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit changed();
}

QObject* NetEaseRecommendTabController::provider() const { return m_provider; }

// The notice is checked here as well as on each change, because the provider may already hold one
// from before it was connected.
void NetEaseRecommendTabController::setProvider(QObject* provider) {
    auto* home = qobject_cast<NetEaseMusicHomeProvider*>(provider);
    if (m_provider == home) return;
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_provider = home;
    if (m_provider)
        connect(m_provider, &NetEaseMusicHomeProvider::changed, this, [this] {
            showNotice();
            emit changed();
        });
    showNotice();
    emit changed();
}

void NetEaseRecommendTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

// Gives one card for each entry of `kQuickKinds`, in that order, whatever was given. The first
// given card of a kind wins and unknown kinds are dropped: from a lone fm card come a fixed daily
// card, a fixed heart card and the given fm card.
QList<QJsonObject> NetEaseRecommendTabController::resolveQuickCards(const QList<QJsonObject>& given,
                                                                     const QString& localeName) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    QList<QJsonObject> out;
    for (const QuickKind& k : kQuickKinds) {
        const QString kind = QString::fromUtf16(k.kind);
        auto it = std::find_if(given.begin(), given.end(), [&](const QJsonObject& c) {
            return c.value(u"resourceType").toString().trimmed() == kind;
        });
        if (it != given.end()) {
            out << *it;
            continue;
        }
        QJsonObject fixed{{QStringLiteral("id"), QString::fromUtf16(k.fixedId)},
                          {QStringLiteral("resourceType"), kind},
                          {QStringLiteral("vipPlayFlag"), false}};
        const auto [title, subtitle] = recommendQuickTexts(fixed, s);
        fixed.insert(QStringLiteral("title"), title);
        fixed.insert(QStringLiteral("subtitle"), subtitle);
        out << fixed;
    }
    return out;
}

// Lays the localized texts and the quick-card fields over the common view; `insert` replaces the
// title and subtitle that `recommendCardView` put in.
QVariantList NetEaseRecommendTabController::quickCardList() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    QVariantList out;
    for (const QJsonObject& card : resolveQuickCards(m_provider ? m_provider->quickCards() : QList<QJsonObject>{}, m_localeName)) {
        QVariantMap view = recommendCardView(card);
        const auto [title, subtitle] = recommendQuickTexts(card, s);
        const QString kind = card.value(u"resourceType").toString().trimmed();
        view.insert(QStringLiteral("title"), title);
        view.insert(QStringLiteral("subtitle"), subtitle);
        view.insert(QStringLiteral("kind"), kind);
        view.insert(QStringLiteral("icon"), kind == u"user_like" ? u"heart"_qs : kind == u"fm" ? u"loop"_qs
                                            : kind == u"daily_song_rec" ? u"calendar"_qs : u"note"_qs);
        const bool day = kind == u"daily_song_rec";
        view.insert(QStringLiteral("dayText"), day ? QString::number(m_today.day()) : QString());
        view.insert(QStringLiteral("dayFontSize"), dayFontSize(m_today.day()));
        // An empty `m_busyKind` means idle, so it is ruled out before the comparison.
        view.insert(QStringLiteral("busy"), !m_busyKind.isEmpty() && m_busyKind == kind);
        out << view;
    }
    return out;
}

// `sectionList` and `tapCard` both go through here, which keeps a tapped index in step with the
// drawn lane. Without a provider the result is empty, so a caller that has passed a range check
// knows the provider was there.
QList<QJsonObject> NetEaseRecommendTabController::sectionCards(const QString& id) const {
    if (!m_provider) return {};
    if (id == u"heart") return m_provider->heartSongs();
    if (id == u"playlists") return m_provider->recommendPlaylists();
    if (id == u"artists") return m_provider->artists();
    if (id == u"toplists") return m_provider->toplists();
    if (id == u"albums") return m_provider->albumCards();
    if (id == u"radar") return m_provider->radarCards();
    return {};
}

QVariantList NetEaseRecommendTabController::sectionList() const {
    if (!m_provider) return {};
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    struct Row {
        QString id, kind, title;
        bool more, subtitles;
        int cover;
    };
    // Listed in display order. Only playlists sets `more`, matching the one id that
    // `openSectionMore` answers. The radar lane takes its title from the provider, the others from
    // the localized texts.
    const QList<Row> rows{{u"heart"_qs, u"songs"_qs, s.neteaseSectionHeartSongs(), false, false, 54},
                          {u"playlists"_qs, u"squares"_qs, s.neteaseSectionRecommendedPlaylists(), true, true, 113},
                          {u"artists"_qs, u"artists"_qs, s.neteaseSectionRecommendedArtists(), false, false, 132},
                          {u"toplists"_qs, u"squares"_qs, s.neteaseSectionRankingFeatured(), false, false, 113},
                          {u"albums"_qs, u"squares"_qs, s.neteaseSectionHotAlbums(), false, true, 113},
                          {u"radar"_qs, u"squares"_qs, m_provider->radarTitle(), false, true, 152}};
    QVariantList out;
    for (const Row& row : rows) {
        const QList<QJsonObject> cards = sectionCards(row.id);
        if (cards.isEmpty()) continue;
        QVariantList views;
        for (const QJsonObject& c : cards) views << recommendCardView(c);
        // True only when the whole lane is placeholders; one real card makes it false. Empty lanes
        // were skipped above, which matters because `all_of` is true for an empty list.
        const bool standIns = std::all_of(cards.begin(), cards.end(), NetEaseHomePlaceholders::isPlaceholder);
        out << QVariantMap{{QStringLiteral("id"), row.id},       {QStringLiteral("kind"), row.kind},
                           {QStringLiteral("standIns"), standIns},
                           {QStringLiteral("title"), row.title}, {QStringLiteral("more"), row.more},
                           {QStringLiteral("showSubtitle"), row.subtitles}, {QStringLiteral("coverSize"), row.cover},
                           {QStringLiteral("cards"), views}};
    }
    return out;
}

// Below 600 there is one column, 47 narrower than the page: 390 gives 343, and a width under 47
// gives 0 instead of a negative. From 600 up the grid decides how many columns fit; a positive
// `columns` can lower that number but not raise it, and zero or less leaves it alone.
double NetEaseRecommendTabController::heartColumnWidth(double width, int columns) {
    if (width < 600) return std::max(0.0, width - 47);
    const int fit = ResponsiveGrid::columns(width, kHeartColumnMin, kHeartColumnMax, kHeartColumnGap, 1);
    return ResponsiveGrid::tileWidth(width, columns > 0 ? std::min(columns, fit) : fit, kHeartColumnGap);
}

// Spreads a lane that is too short to fill the width so that its last tile ends at the edge. With
// width 800, four covers of 113 and gap 12, the tiles need 488, so the spacing becomes (800 - 452)
// / 3 = 116. Ten such covers need 1238 and keep the gap of 12. A single tile also keeps the gap,
// which avoids dividing by zero, as does a width that is zero or not a number.
double NetEaseRecommendTabController::laneSpacing(double width, int count, double cover, double gap) {
    if (count <= 1 || !(width > 0) || count * cover + (count - 1) * gap >= width) return gap;
    return (width - count * cover) / (count - 1);
}

// Asks the built lanes and not one list, so content in a single lane is enough to keep the spinner
// away.
bool NetEaseRecommendTabController::showSpinner() const {
    return m_provider && m_provider->isLoading() && sectionList().isEmpty();
}

// An error is shown in place of content only; with lanes on screen a failed reload leaves this
// empty.
QString NetEaseRecommendTabController::errorText() const {
    if (!m_provider || m_provider->isLoading() || m_provider->errorMessage().isEmpty() || !sectionList().isEmpty()) return {};
    return NetEaseMusicScreens::textsFor(m_localeName).message(m_provider->errorMessage());
}

// The provider's `changed` fires for many reasons while the notice text stays set, so the version
// decides whether it is new: after version 3 was shown, only 4 or higher is shown again.
void NetEaseRecommendTabController::showNotice() {
    if (!m_provider || m_provider->noticeMessage().isEmpty() || m_provider->noticeVersion() <= m_lastNoticeVersion) return;
    m_lastNoticeVersion = m_provider->noticeVersion();
    const QString text = NetEaseMusicScreens::textsFor(m_localeName).message(m_provider->noticeMessage());
    QPointer<NetEaseRecommendTabController> self(this);
    // Sent on the next pass of the event loop, so the toast comes after the handling of the
    // current change. The text is fixed now, in the present locale.
    QTimer::singleShot(0, this, [self, text] {
        if (self) emit self->toast(text);
    });
}

void NetEaseRecommendTabController::refresh() {
    if (m_provider) Async::startDetached(m_provider->loadHomeData(), "NetEase home reload");
}

// Resolves the cards again the way `quickCardList` does, so the index also fits when some cards
// are fixed ones. The daily card is handled before the busy check and therefore opens even while
// another card is starting.
void NetEaseRecommendTabController::tapQuickCard(int index) {
    const QList<QJsonObject> cards =
        resolveQuickCards(m_provider ? m_provider->quickCards() : QList<QJsonObject>{}, m_localeName);
    if (index < 0 || index >= cards.size()) return;
    const QJsonObject card = cards.at(index);
    if (recommendKindOf(card) == u"daily_song_rec") {
        // Today's songs are the album page's, in its daily mode; nothing goes to the player from here.
        emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                       {{QStringLiteral("card"), card.toVariantMap()}, {QStringLiteral("isDailyRecommendEntry"), true}});
        return;
    }
    // One play at a time for both playing cards: the busy mark is shared, so roam can't start
    // while heart is still loading.
    if (!m_busyKind.isEmpty()) return;
    Async::startDetached(playQuickCard(card), "NetEase quick card play");
}

// An id that only repeats the kind names no source, so it is passed over for `extSongId`, then for
// the fallback. Id "fm" with `extSongId` "123" gives "123"; with both blank, the roam card gives
// "private_roam".
QString NetEaseRecommendTabController::recommendSourceId(const QJsonObject& card, const QString& fallback) {
    const QString id = recommendTrimmed(card, u"id");
    if (!id.isEmpty() && id != u"user_like" && id != u"fm" && id != u"daily_song_rec") return id;
    const QString songId = recommendTrimmed(card, u"extSongId");
    return songId.isEmpty() ? fallback : songId;
}

// The card is taken by value because the caller's copy is gone once this first suspends. The page
// may be destroyed during either wait, so `self` is tested after each `co_await` before a member
// is touched.
QCoro::Task<> NetEaseRecommendTabController::playQuickCard(QJsonObject card) {
    QPointer<NetEaseRecommendTabController> self(this);
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    NetEaseHomeSongs* reader = m_screens ? m_screens->quickSongs() : nullptr;
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    // Leaves before the busy mark is set, so there is nothing to undo on this path.
    if (!reader || !control) {
        emit toast(s.neteaseNoPlayableContent());
        co_return;
    }
    const QString kind = recommendKindOf(card);
    // Stored trimmed but not lower-cased, because `quickCardList` compares it with the kind in
    // that form.
    m_busyKind = card.value(u"resourceType").toString().trimmed();
    emit changed();
    const bool heart = kind == u"user_like";
    const auto songs = co_await (heart ? reader->quickHeartModeSongs() : reader->privateRoamSongs());
    if (!self) co_return;
    // Each exit after the busy mark is set must come through here while the page lives; otherwise
    // the mark would stay and later taps on the playing cards would be ignored. The mark is
    // cleared before the toast goes out.
    const auto finish = [&](const QString& text) {
        m_busyKind.clear();
        emit changed();
        if (!text.isEmpty()) emit toast(text);
    };
    if (!songs) {
        // A failed read would otherwise leave the tap looking dead.
        qCWarning(lcUi).noquote() << QStringLiteral("[NetEaseRecommendTab] quick card songs failed: ") + neteaseFailureText(songs.failure());
        finish(s.loadFailed());
        co_return;
    }
    // Keeps only entries of kind song with a usable song id; if none is left the player is not
    // called at all.
    QList<NetEaseQueueCard> playable;
    for (const QJsonObject& song : *songs)
        if (recommendKindOf(song) == u"song" && !NetEaseMusicHub::cardOf(song).resolvedSongId().isEmpty())
            playable << NetEaseMusicHub::cardOf(song);
    if (playable.isEmpty()) {
        finish(s.neteaseNoPlayableContent());
        co_return;
    }
    // Serves both as the source's category and as its id when the card offers none.
    const QString category = heart ? QStringLiteral("heart_mode") : QStringLiteral("private_roam");
    NetEaseDeviceControl::Source source{recommendSourceId(card, category), category, recommendTrimmed(card, u"title"),
                                        recommendTrimmed(card, u"subtitle"), recommendTrimmed(card, u"coverUrl")};
    // A refused play goes on only if the player plays the first song after all.
    const Outcome<> played = co_await control->playCollectionFromSource(
        playable, source, NetEaseDetailSongSheet::playCheck(this, m_screens, m_clock));
    if (!self) co_return;
    // On failure the player's own message is preferred and the general text is used only when it
    // is empty.
    finish(played ? s.neteasePlayCommandSent() : (played.message().isEmpty() ? s.neteaseQuickPlayFailed() : played.message()));
}

// Heart songs play in place, the other lanes open a page. The range check comes first: it also
// covers a missing provider, since the list is then empty, and that is why `m_provider` is used
// below without a test.
void NetEaseRecommendTabController::tapCard(const QString& sectionId, int index) {
    const QList<QJsonObject> cards = sectionCards(sectionId);
    if (index < 0 || index >= cards.size()) return;
    const QJsonObject card = cards.at(index);
    // A placeholder has nothing to play or open, so when the provider takes the tap as a request
    // to reload, the tap ends here.
    if (m_provider->reloadForPlaceholder(card)) return;
    const QVariantMap c{{QStringLiteral("card"), card.toVariantMap()}};
    if (sectionId == u"heart") Async::startDetached(playHeartSong(card), "NetEase heart song play");
    else if (sectionId == u"playlists" || sectionId == u"radar")
        emit openRoute(QStringLiteral("NetEasePlaylistDetailPage"), c);
    else if (sectionId == u"artists") emit openRoute(QStringLiteral("NetEaseArtistDetailPage"), c);
    else if (sectionId == u"toplists") emit openRoute(QStringLiteral("NetEaseToplistDetailPage"), c);
    else if (sectionId == u"albums")
        emit openRoute(QStringLiteral("NetEaseAlbumDetailPage"),
                       {{QStringLiteral("card"), card.toVariantMap()}, {QStringLiteral("isDailyRecommendEntry"), false}});
}

void NetEaseRecommendTabController::openSectionMore(const QString& sectionId) {
    if (sectionId == u"playlists")
        emit openRoute(QStringLiteral("NetEaseMinePlaylistCollectionPage"),
                       {{QStringLiteral("collectionType"), QStringLiteral("recommend")}, {QStringLiteral("knownCount"), 0}});
}

// Reports its outcome to the log only, without toast or busy mark. Nothing after the `co_await`
// uses this object, so no `self` guard is needed; a member used there would need one.
QCoro::Task<> NetEaseRecommendTabController::playHeartSong(QJsonObject card) {
    NetEaseDeviceControl* control = m_screens ? m_screens->deviceControl() : nullptr;
    const NetEaseQueueCard tapped = NetEaseMusicHub::cardOf(card);
    const QString title = card.value(u"title").toString();
    if (!control || !m_provider || tapped.resolvedSongId().isEmpty()) {
        qCInfo(lcUi).noquote() << QStringLiteral("[NetEaseRecommendTab] skip play: empty songId for title=") + title;
        co_return;
    }
    // The provider's heart quick card is searched for its source id. If there is none, this bare
    // card has neither `id` nor `extSongId`, and `recommendSourceId` returns "love_song".
    QJsonObject heartCard{{QStringLiteral("resourceType"), QStringLiteral("user_like")}};
    for (const QJsonObject& quick : m_provider->quickCards())
        if (recommendKindOf(quick) == u"user_like") {
            heartCard = quick;
            break;
        }
    // The whole lane goes along with the tapped song, taken before the wait, so a reload meanwhile
    // does not change what was sent.
    QList<NetEaseQueueCard> songs;
    for (const QJsonObject& song : m_provider->heartSongs()) songs << NetEaseMusicHub::cardOf(song);
    const QString heading = NetEaseMusicScreens::textsFor(m_localeName).neteaseSectionHeartSongs();
    const Outcome<> played = co_await control->playHeartSongFromSnapshot(
        tapped, songs, recommendSourceId(heartCard, QStringLiteral("love_song")), heading);
    qCInfo(lcUi).noquote() << QStringLiteral("[NetEaseRecommendTab] heart song play response -> ") +
                                  (played ? QStringLiteral("ok") : played.message());
}
#include "moc_netease_recommend_tab_controller.cpp"
