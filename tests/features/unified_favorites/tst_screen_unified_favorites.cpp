#include "generated/l10n/message_catalogue.h"
#include "drawn_pixels.h"
#include "grid_columns.h"
#include "unified_favorites_stage.h"
#include "features/apple_music/apple_music_service.h"
#include "presentation/navigation/bottom_bar_behavior.h"
#include <QPointer>
#include <QScopeGuard>

// My Favorites from Home's shortcut, over the real root and a loopback fake
// player: tabs by the player's region, the recent plays and a registered
// streaming service's tab, every press looked for in the player's log. The
// library's sections are a program of their own.
using QuickItems::findVisible;
using namespace unified_favorites_test;

namespace {
// A streaming service registered by the test under the source kind of the
// region's one streaming tab, whose description it keeps: signed out until
// its sign-in runs, a list of
// collections and one of songs, and a log of what the hub asked of it.
class LoggingStreamingService final : public StreamingService, StreamingFavorites, StreamingHub, StreamingEntry {
public:
    bool signedIn = false;
    int signIns = 0;
    QStringList played;  // "<title> of <queue size>"
    QStringList opened;
    int playlistLoads = 0;
    int songLoads = 0;
    // The songs whose sheet the hub opened, and how each sheet ends.
    QStringList songSheets;
    Outcome<StreamingHubSongActionsEnd> songSheetEnd = StreamingHubSongActionsEnd{};
    // The section whose load waits until `release` fires (started by the test), or none.
    QString heldSection;
    QTimer release;

    QString packageName() const override { return u"com.vessany.vsnapplemusic"_qs; }
    QString sourceKind() const override { return u"appleMusic"_qs; }
    void describe(StreamingServiceProfile& profile) override { AppleMusicService::describeIdentity(profile); }
    StreamingFavorites* favorites() override { return this; }
    StreamingHub* hub() override { return this; }
    StreamingEntry* entry() override { return this; }
    // The page the service's entry opens: the hub's entry card leads there.
    StreamingEntryPage page() const override {
        return {u"AppleMusicAlbumDetailPage"_qs, {{"item", QVariantMap{{"id", u"entry"_qs}}}}};
    }

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override {
        if (signedIn) co_return FavoriteAvailability::available();
        co_return FavoriteAvailability{FavoriteAvailabilityStatus::unauthenticated, u"请先在设备端登录"_qs};
    }
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition d, int, std::optional<FavoritePageCursor>) override {
        FavoritePage page;
        if (d.id == heldSection) co_await qCoro(&release, &QTimer::timeout);
        if (d.id == u"apple_playlists") ++playlistLoads;
        if (d.id == u"apple_songs") ++songLoads;
        if (d.id == u"apple_playlists" || d.id == u"apple_songs") {
            for (int i = 0; i < 2; ++i) {
                FavoriteItem item;
                item.source = d.source;
                item.resourceType = d.resourceType;
                item.membershipRole = d.role;
                item.title = (d.id == u"apple_songs" ? u"Hub Song %1"_qs : u"Hub List %1"_qs).arg(i);
                item.isPlayable = d.resourceType == FavoriteResourceType::song;
                item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(d.resourceType);
                item.resourceRef.collectionId = d.id + QString::number(i);
                page.items << item;
            }
        }
        co_return FavoritePageResult::of(page);
    }
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override {
        played << item.title + u" of "_qs + QString::number(queue.size());
        co_return Outcome<>();
    }
    // The first list opens its page through the service's own road, the second names its page to the hub.
    QCoro::Task<Outcome<>> openCollection(FavoriteItem item) override {
        opened << item.title;
        co_return pages()->open(
            {u"AppleMusicAlbumDetailPage"_qs, {{"item", QVariantMap{{"id", item.resourceRef.collectionId}}}}, nullptr});
    }
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override {
        if (item.title != u"Hub List 1") return std::nullopt;
        return StreamingPageRequest{u"AppleMusicPlaylistDetailPage"_qs,
                                    {{"item", QVariantMap{{"id", item.resourceRef.collectionId}}}}, nullptr};
    }
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override {
        songSheets << item.title;
        co_return songSheetEnd;
    }
    QCoro::Task<Outcome<>> signIn() override {
        ++signIns;
        signedIn = true;
        co_return Outcome<>();
    }
};

// The player lists Apple Music as installed; of its recent plays one is NetEase's, one Apple Music's.
void useStageServices(Stage& s) {
    s.installedApps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
    s.recentSources = {{}, {}, u"netease"_qs, {}, u"apple_music"_qs, {}};
}
}  // namespace

class TestScreenUnifiedFavorites : public QObject {
    Q_OBJECT

    std::unique_ptr<Stage> m_stage;
    // The app's own service while a test's fake stands in its place.
    std::unique_ptr<StreamingService> m_replaced;
    LoggingStreamingService* m_service = nullptr;  // the fake in its place
    // The mirrored app's own service, and whether that app stands now.
    std::unique_ptr<StreamingService> m_replacedMirrored;
    bool m_mirrored = false;

    // The registered service's tab (registered by an earlier case), its `section` loading until
    // the service's release fires.
    bool openServiceTabHolding(const QString& section) {
        if (!m_service) return false;
        m_service->heldSection = section;
        m_service->release.setSingleShot(true);
        Stage& s = *m_stage;
        return s.home(QSize(1180, 820)) && s.openHub() && s.waitAndPress("favorites-tab-appleMusic");
    }

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        useStageServices(*m_stage);
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // No player: the library says to connect one, and no app library is read.
    void withoutAPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void withoutAPlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QCOMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QVERIFY(s.waitFor("favorites-panel-message"));
        QTRY_COMPARE(s.item("favorites-panel-message")->property("text").toString(), QString("Please connect device first"));
        // A desktop has no pull-down gesture to suggest; the retry button stands.
        QVERIFY(s.waitFor("favorites-panel-retry"));
        QCOMPARE(QuickItems::visibleTexts(s.window->contentItem(), QRegularExpression("Pull down")), QStringList());
        QVERIFY(!s.shot("favorites_no_device_" + suffix).isEmpty());
        QVERIFY(s.press("favorites-tab-appleMusic"));
        QTRY_COMPARE(s.item("favorites-panel-message")->property("text").toString(), QString("Please connect device first"));
        QCOMPARE(s.player.requestCount("/apps/search"), 0);
    }

    // The player's time zone decides the tabs; an unknown zone asks the settings once.
    void tabsFollowTheRegion_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<QStringList>("tabs");
        const QStringList china{"local", "recent", "qqMusic", "netease", "appleMusic", "kugou"};
        QTest::newRow("shanghai") << "" << "Asia/Shanghai" << china;
        QTest::newRow("china standard time") << "中国标准时间" << "" << china;
        QTest::newRow("berlin") << "" << "Europe/Berlin" << QStringList{"local", "recent", "appleMusic"};
    }
    void tabsFollowTheRegion() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneId);
        QFETCH(QStringList, tabs);
        Stage& s = *m_stage;
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.useZone(zone, zoneId));
        s.player.clearLog();
        QVERIFY(s.openHub());
        QTRY_COMPARE(s.tabNames(), tabs);
        QCOMPARE(s.player.requestCount("/settings/get_info"), 0);
        if (tabs.size() == 6) QVERIFY(!s.shot("favorites_six_tabs_1180x820").isEmpty());
    }

    // "未知" is not a zone: three tabs, one settings read; a later Shanghai reply gives six in place.
    void unknownZoneAsksOnce() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(420, 860)));
        QVERIFY(s.useZone("未知", ""));
        s.player.clearLog();
        QVERIFY(s.openHub());
        QCOMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QTRY_COMPARE(s.player.requestCount("/settings/get_info"), 1);
        QVERIFY(s.waitFor("favorites-section-local_songs"));
        QVERIFY(!s.shot("favorites_three_tabs_420x860").isEmpty());
        QVERIFY(s.useZone("", "Asia/Shanghai"));
        QTRY_COMPARE(s.tabNames(), (QStringList{"local", "recent", "qqMusic", "netease", "appleMusic", "kugou"}));
        QVERIFY(s.item("favorites-screen"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        // The same region again keeps what was loaded.
        // Every answer of that reload has landed before the log is cleared: the new region's sources
        // start with every section loading, and a section leaves that state only on its answer.
        const auto stillLoading = [&s] {
            const QVariantList sections = s.hub()->property("sections").toList();
            if (sections.isEmpty()) return true;
            for (const QVariant& section : sections)
                if (section.toMap().value("status").toString() == "loading") return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!stillLoading(), 10'000);
        s.player.clearLog();
        QVERIFY(s.useZone("", "Asia/Hong_Kong"));
        QVERIFY(s.waitFor("favorites-section-local_songs"));
        QCOMPARE(s.player.requestCount("/music/collect_list"), 0);
    }

    // Recent plays: one list; NetEase's records stay hidden outside the mainland.
    void recentPlays_data() { QmlScreenStage::addWindowSizes(); }
    void recentPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QTRY_COMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QVERIFY(s.waitAndPress("favorites-tab-recent"));
        QVERIFY(s.waitFor("favorites-recent-row-4"));
        QVERIFY(!s.item("favorites-recent-row-5"));
        QStringList titles;
        for (int i = 0; i < 5; ++i)
            titles << findVisible(s.item("favorites-recent-row-" + QString::number(i)), "favorites-song-title")->property("text").toString();
        QCOMPARE(titles, (QStringList{"Played 0", "Played 1", "Played 3", "Played 4", "Played 5"}));
        QCOMPARE(s.player.requests("/music/recently_played").first().queryValue("limit"), QString("100"));
        QVERIFY(!s.shot("favorites_recent_" + suffix).isEmpty());
        // A recent play of the library plays again by its record.
        s.player.clearLog();
        QVERIFY(s.press("favorites-recent-row-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.sentPath("/music/recent/1.flac"), 10'000);
        // A streaming tab whose player gives no answer about its sign-in says so.
        QVERIFY(s.press("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-panel-message"));
        QTRY_VERIFY(!s.item("favorites-panel-message")->property("text").toString().isEmpty());
        QTRY_COMPARE(s.hub()->property("panel").toMap().value("status").toInt(), int(FavoriteAvailabilityStatus::error));
        QVERIFY(!s.shot("favorites_apple_sign_in_unknown_" + suffix).isEmpty());
    }

    // Each recent play wears its source's badge in its cover's bottom-left corner, 1 point in:
    // the library's and each service's own picture over the cover, read from the window's pixels.
    void recentPlaysWearTheirSourcesBadge() {
        Stage& s = *m_stage;
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        const auto kept = s.favorites.recent;
        const QJsonArray keptApps = s.favorites.apps;
        auto restore = qScopeGuard([&] {
            s.favorites.recent = kept;
            s.favorites.apps = keptApps;
            QVERIFY(s.useZone("", "Europe/Berlin"));
        });
        // Kugou's records stay hidden here: its app is not signed in on the fake player.
        const QStringList platforms{"", "netease", "apple_music"};
        s.favorites.recent.clear();
        for (int i = 0; i < platforms.size(); ++i)
            s.favorites.recent.append({i + 1, QStringLiteral("Badged %1").arg(i), platforms.at(i), {}, {},
                                       QStringLiteral("/music/recent/badged%1.jpg").arg(i)});
        s.favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}},
                                      QJsonObject{{"app_name", "网易云音乐"}, {"install", "true"}}};
        QVERIFY(s.useZone("", "Asia/Shanghai"));
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QTRY_COMPARE(s.tabNames().size(), 6);
        QVERIFY(s.waitAndPress("favorites-tab-recent"));
        QVERIFY(s.waitFor("favorites-recent-row-" + QString::number(platforms.size() - 1)));
        // The share of an area's pixels that stand off `ground`.
        const auto offGround = [&](const QImage& shot, const QRectF& area, const QColor& ground) {
            const qreal scale = shot.width() / qreal(s.window->width());
            const QRect px = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect();
            int off = 0;
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                            + std::abs(c.blue() - ground.blue()) > 60)
                        ++off;
                }
            return double(off) / std::max(1, px.width() * px.height());
        };
        for (int i = 0; i < platforms.size(); ++i) {
            const QString row = "favorites-recent-row-" + QString::number(i);
            QQuickItem* cover = findVisible(s.item(row), "shared-music-cover-image");
            QVERIFY2(cover, qPrintable(row));
            QTRY_COMPARE(cover->property("status").toInt(), 1 /* Image.Ready */);
            const QRectF box = DrawnPixels::areaOf(s.window, cover);
            const QRectF badge(box.left() + 1, box.bottom() - 17, 16, 16);
            // Clear of the badge and the rounded corners: the bare cover.
            const QRectF bare(box.right() - 22, box.top() + 6, 16, 16);
            const auto badgeDrawn = [&] {
                const QImage shot = s.window->grabWindow();
                return offGround(shot, badge, DrawnPixels::read(shot, bare).ground) > 0.3;
            };
            QTRY_VERIFY2(badgeDrawn(), qPrintable(row + " (" + platforms.at(i) + ") draws no badge"));
        }
        QVERIFY(!s.shot("favorites_recent_badges_1180x820").isEmpty());
    }

    // A service registered with the registry fills its tab: its sign-in button runs the
    // service's sign-in, its sections list, a song plays with its section as the queue, and a
    // collection opens through the service. Last: the service stays registered.
    void aRegisteredServiceFillsItsTab() {
        Stage& s = *m_stage;
        auto owned = std::make_unique<LoggingStreamingService>();
        LoggingStreamingService* service = owned.get();
        m_service = service;
        // The app's own table holds this service already: the fake takes its place.
        m_replaced = s.screen.app().streamingServices().replace(std::move(owned));
        QVERIFY(m_replaced);
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-appleMusic"));
        QTRY_VERIFY(s.hub()->property("panel").toMap().value("signIn").toBool());
        QVERIFY(s.waitAndPress("favorites-panel-retry"));
        QTRY_COMPARE(service->signIns, 1);
        QVERIFY(s.waitFor("favorites-song-apple_songs-1"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-0"));
        QVERIFY(!s.shot("favorites_registered_service_1180x820").isEmpty());
        QVERIFY(s.press("favorites-song-apple_songs-1"));
        QTRY_COMPARE(service->played, QStringList{"Hub Song 1 of 2"});
        QVERIFY(s.press("favorites-card-apple_playlists-0"));
        QTRY_COMPARE(service->opened, QStringList{"Hub List 0"});
        QVERIFY(hubShowsPage(s.screen.app(), s.window, "AppleMusicAlbumDetailPage", "item"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.waitFor("favorites-card-apple_playlists-1"));

        // A page the hub opens itself: the section is read again once it closes.
        const int loadsBefore = service->playlistLoads;
        // The album page slides out first: a press while it moves is refused by design.
        QVERIFY(s.readyForPress("favorites-card-apple_playlists-1"));
        QVERIFY(s.press("favorites-card-apple_playlists-1"));
        QVERIFY(hubShowsPage(s.screen.app(), s.window, "AppleMusicPlaylistDetailPage", "item"));
        QCOMPARE(service->opened, QStringList{"Hub List 0"});
        // A service's page keeps the bar, and so the mini player, as every service's page does.
        QCOMPARE(routeShowing(s.window, "AppleMusicPlaylistDetailPage", "item")->property("bottomBarBehavior").toInt(),
                 int(BottomBarBehavior::Fixed));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(service->playlistLoads > loadsBefore);
    }

    // The whole list of a service's section opens its collections as the hub does: the page the
    // service names, with the bar every service's page has; else the service opens it itself.
    void theFullListOpensAServicesCollections() {
        Stage& s = *m_stage;
        QVERIFY(m_service);
        m_service->opened.clear();
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-1"));
        QVERIFY(s.openAtRest("favorites-section-header-apple_playlists", "favorites-list-page"));
        QVERIFY(s.waitFor("favorites-list-cell-1"));
        QVERIFY(s.readyForPress("favorites-list-cell-1"));
        QVERIFY(s.click("favorites-list-cell-1"));
        QVERIFY(hubShowsPage(s.screen.app(), s.window, "AppleMusicPlaylistDetailPage", "item"));
        QObject* route = routeShowing(s.window, "AppleMusicPlaylistDetailPage", "item");
        QCOMPARE(route->property("pageProperties").toMap().value("item").toMap().value("id").toString(),
                 QString("apple_playlists1"));
        QCOMPARE(route->property("bottomBarBehavior").toInt(), int(BottomBarBehavior::Fixed));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.waitFor("favorites-list-cell-0"));
        QVERIFY(s.readyForPress("favorites-list-cell-0"));
        QVERIFY(s.click("favorites-list-cell-0"));
        QTRY_COMPARE(m_service->opened, QStringList{"Hub List 0"});
        QVERIFY(hubShowsPage(s.screen.app(), s.window, "AppleMusicAlbumDetailPage", "item"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.waitFor("favorites-list-back"));
        QVERIFY(s.leaveAtRest("favorites-list-back", "favorites-list-page"));
    }

    // A song's more button opens its service's sheet; a like or an un-like made there reads the
    // song's section again (its list and the queue a play takes from it follow), anything else
    // leaves it, and the service's refusal is said.
    void aSongSheetsFavouriteReReadsItsSection_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("rereads");
        QTest::newRow("un-liked") << "unliked" << true;
        QTest::newRow("liked") << "liked" << true;
        QTest::newRow("unchanged") << "unchanged" << false;
        QTest::newRow("refused") << "refused" << false;
    }
    void aSongSheetsFavouriteReReadsItsSection() {
        QFETCH(QString, end);
        QFETCH(bool, rereads);
        Stage& s = *m_stage;
        QVERIFY(m_service);  // registered by the test before
        QVERIFY(s.waitFor("favorites-song-apple_songs-1"));
        if (end == u"refused") m_service->songSheetEnd = Failure{OutcomeKind::Refused, u"Service busy"_qs};
        else if (end == u"unchanged") m_service->songSheetEnd = StreamingHubSongActionsEnd{};
        else m_service->songSheetEnd = StreamingHubSongActionsEnd{end == u"liked"};
        const int loads = m_service->songLoads;
        const qsizetype sheets = m_service->songSheets.size();
        QVERIFY(s.readyForPress("favorites-song-apple_songs-1"));
        QVERIFY(s.clickIn("favorites-song-apple_songs-1", "favorites-song-more"));
        QTRY_COMPARE(m_service->songSheets.size(), sheets + 1);
        QCOMPARE(m_service->songSheets.last(), QString("Hub Song 1"));
        if (rereads) {
            QTRY_COMPARE(m_service->songLoads, loads + 1);
            QVERIFY(s.waitFor("favorites-song-apple_songs-1"));
        } else {
            if (end == u"refused") QTRY_VERIFY(s.screen.app().toasts().messages().contains("Service busy"));
            QVERIFY(QuickItems::waitForFrame(s.window));
            QCOMPARE(m_service->songLoads, loads);
        }
        m_service->songSheetEnd = StreamingHubSongActionsEnd{};
    }

    // The hub's title and its sections' titles stand inside the window in English and German,
    // on a wide window and on the narrowest: a longer one elides instead of running off the edge.
    void titlesStayInsideTheWindow_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        for (const char* language : {"en", "de"})
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                QTest::newRow(qPrintable(QStringLiteral("%1_%2x%3").arg(QLatin1String(language)).arg(size.width()).arg(size.height())))
                    << QString::fromLatin1(language) << size;
    }
    void titlesStayInsideTheWindow() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        LocaleProvider& locale = s.screen.app().localeProvider();
        locale.setLanguageTag(language);
        auto english = qScopeGuard([&] { locale.setLanguageTag(QStringLiteral("en")); });
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        const std::function<void(QQuickItem*, QList<QQuickItem*>&)> titles = [&](QQuickItem* from, QList<QQuickItem*>& out) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible()) continue;
                if (child->objectName().startsWith(u"favorites-section-title-")) out << child;
                titles(child, out);
            }
        };
        QList<QQuickItem*> shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown.clear(), titles(s.item("favorites-screen"), shown), !shown.isEmpty()), 10'000);
        QVERIFY(s.waitAtRest("favorites-title"));
        // Collected again: the sections may have been built anew while the page came to rest.
        shown = {s.item("favorites-title")};
        titles(s.item("favorites-screen"), shown);
        for (QQuickItem* title : shown) {
            const QRectF drawn = QuickItems::drawnTextBox(title);
            QVERIFY2(drawn.left() >= -0.5 && drawn.right() <= size.width() + 0.5,
                     qPrintable(QStringLiteral("%1 \"%2\" at %3..%4").arg(title->objectName(), title->property("text").toString())
                                    .arg(drawn.left()).arg(drawn.right())));
        }
        QVERIFY(!s.shot(QStringLiteral("favorites_titles_%1_%2x%3").arg(language).arg(size.width()).arg(size.height())).isEmpty());
    }

    // One state at a time: while a section of the lane still loads, the empty one says "No
    // content" and no spinner stands over the lane; a pull shows it until its load has ended.
    void aLoadingLaneShowsEachSectionsOwnState() {
        Stage& s = *m_stage;
        QVERIFY(openServiceTabHolding(QStringLiteral("apple_albums")));
        auto body = [&](const QString& id) {
            for (const QVariant& v : s.hub()->property("sections").toList())
                if (v.toMap().value("id").toString() == id) return v.toMap().value("body").toString();
            return QString();
        };
        QTRY_COMPARE(body("apple_recently_added"), QStringLiteral("none"));
        QCOMPARE(body("apple_albums"), QStringLiteral("skeleton"));
        QVERIFY(!s.item("pull-to-refresh-indicator"));
        QVERIFY(!s.shot("favorites_apple_lane_loading_1180x820").isEmpty());
        m_service->release.start(0);
        QTRY_COMPARE(body("apple_albums"), QStringLiteral("none"));

        // A refresh the user asks for shows its spinner while it runs, and only then.
        m_service->release.stop();
        QVERIFY(QMetaObject::invokeMethod(s.hub(), "refresh"));
        QTRY_VERIFY(s.item("pull-to-refresh-indicator"));
        m_service->release.start(0);
        QTRY_VERIFY(!s.item("pull-to-refresh-indicator"));
        m_service->heldSection.clear();
    }

    // A section that arrives later leaves the ones already drawn as they are: their cards are
    // not built anew (a card still being built when its section was rebuilt failed, leaving a gap).
    void aLateSectionKeepsTheDrawnOnes() {
        Stage& s = *m_stage;
        QVERIFY(openServiceTabHolding(QStringLiteral("apple_songs")));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-1"));
        QVERIFY(s.waitFor("favorites-section-apple_songs"));
        const QPointer<QQuickItem> section = s.item("favorites-section-apple_playlists");
        const QPointer<QQuickItem> card = s.item("favorites-card-apple_playlists-0");
        m_service->release.start(0);
        QVERIFY(s.waitFor("favorites-song-apple_songs-0"));
        QVERIFY(section && card);
        QCOMPARE(s.item("favorites-section-apple_playlists"), section.data());
        QCOMPARE(s.item("favorites-card-apple_playlists-0"), card.data());
        m_service->heldSection.clear();
    }

    // The player says the service's app is missing, then it is installed: the first Check Again
    // asks the player for its apps again and the tab loads.
    void checkAgainAsksThePlayerAgain() {
        Stage& s = *m_stage;
        QVERIFY(m_service);
        m_service->signedIn = true;
        const QJsonArray installed = s.favorites.apps;
        s.favorites.apps = QJsonArray{};
        const auto restore = qScopeGuard([&] { s.favorites.apps = installed; });
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-appleMusic"));
        QTRY_COMPARE(s.hub()->property("panel").toMap().value("status").toInt(), int(FavoriteAvailabilityStatus::uninstalled));
        QVERIFY(s.waitFor("favorites-panel-retry"));
        QVERIFY(!s.item("favorites-panel-message")->property("text").toString().isEmpty());

        s.favorites.apps = installed;
        const qsizetype asked = s.player.requests("/apps/search").size();
        QVERIFY(s.readyForPress("favorites-panel-retry"));
        QVERIFY(s.press("favorites-panel-retry"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-0"));
        QVERIFY(s.player.requests("/apps/search").size() > asked);
        QVERIFY(!s.item("favorites-panel"));
    }

    // A streaming service's tab starts with the card that leads into the service's own
    // pages: its logo and name, "Open" and a chevron. A press opens the page its entry
    // names; back on the hub the tab is read again. The library's tab has no such card.
    // Last: the Arabic rows build a mirrored app of their own.
    void theEntryCardLeadsIntoTheService_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void theEntryCardLeadsIntoTheService() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (language != u"en" && !m_mirrored) {
            m_stage.reset();
            m_service = nullptr;
            m_stage = std::make_unique<Stage>();
            useStageServices(*m_stage);
            m_stage->useLanguage(language);
            QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
            m_mirrored = true;
        }
        Stage& s = *m_stage;
        if (!m_service) {
            auto owned = std::make_unique<LoggingStreamingService>();
            m_service = owned.get();
            m_replacedMirrored = s.screen.app().streamingServices().replace(std::move(owned));
            QVERIFY(m_replacedMirrored);
        }
        m_service->signedIn = true;
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-0"));
        QVERIFY(s.waitAtRest("favorites-entry-card"));
        const MessageCatalogue texts = MessageCatalogue::lookup(language, {});
        QCOMPARE(s.item("favorites-entry-open")->property("text").toString(), texts.message("unifiedFavoritesEnter"));
        // The service's name as its tab shows it.
        const QString title = s.item("favorites-entry-title")->property("text").toString();
        QVERIFY(!title.isEmpty());
        QCOMPARE(title, s.item("favorites-tabs")->property("model").toList().at(s.tabNames().indexOf("appleMusic")).toMap().value("title").toString());
        QVERIFY(s.item("favorites-entry-logo")->property("source").toUrl().toString().endsWith("app_icon_applemusic.svg"));
        QVERIFY(!s.shot("favorites_entry_card_" + suffix).isEmpty());

        const int loadsBefore = m_service->playlistLoads;
        QVERIFY(s.press("favorites-entry-card"));
        QVERIFY(hubShowsPage(s.screen.app(), s.window, "AppleMusicAlbumDetailPage", "item"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(m_service->playlistLoads > loadsBefore);
        QVERIFY(s.waitFor("favorites-entry-card"));

        QVERIFY(s.readyForPress("favorites-tab-local"));
        QVERIFY(s.press("favorites-tab-local"));
        QTRY_COMPARE(s.hub()->property("currentSource").toString(), QString("local"));
        QTRY_VERIFY(!s.item("favorites-entry-card"));
    }
};

QTEST_MAIN(TestScreenUnifiedFavorites)
#include "tst_screen_unified_favorites.moc"
