#include "fake_clock.h"
#include "features/kugou_music/presentation/kugou_banner_carousel.h"
#include "kugou_shell_stage.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QTest>

namespace kugou_section_screen {
QJsonObject sectionPlaylist(int i) {
    return {{"playlist_id", QStringLiteral("p%1").arg(i)}, {"playlist_name", QStringLiteral("List %1").arg(i)},
            {"intro", QStringLiteral("Playlist %1 intro").arg(i)}};
}

// The recommend home: two banners (a script link, an unknown jump), a hot album, two picks
// (an album without ids, a playlist), one curated album and five playlists.
QJsonObject sectionHome() {
    QJsonArray playlists;
    for (int i = 1; i <= 5; ++i) playlists.append(sectionPlaylist(i));
    return {{"banners", QJsonArray{QJsonObject{{"name", "Spring sale"}, {"jump_type", 1}, {"jump_url", "javascript:x"},
                                               {"pic", "assets/images/svg/bg_kugou_mine_collection.svg"}},
                                   QJsonObject{{"name", "Elsewhere"}, {"jump_type", 7}}}},
            {"hot_albums", QJsonArray{QJsonObject{{"album_id", "h1"}, {"album_name", "Hot One"}, {"singer_name", "Ann"},
                                                  {"publish_time", "2023-05-01 12:00:00"}}}},
            {"editors_picks", QJsonArray{QJsonObject{{"name", "Pick Album"}, {"resource_type", 4}},
                                         QJsonObject{{"name", "Pick List"}, {"resource_type", 3}, {"resource_id", "pe"}}}},
            {"perfection_albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_name", "Curated One"}, {"singer_name", "Bo"}}}},
            {"playlists", playlists}};
}

QJsonObject sectionTags() {
    QJsonArray seven;
    for (int i = 1; i <= 7; ++i) seven.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)}, {"name", QStringLiteral("Style %1").arg(i)}});
    return {{"list", QJsonArray{QJsonObject{{"type_id", "1"}, {"tag_type", "Genre"}, {"children", seven}},
                                QJsonObject{{"type_id", "2"}, {"tag_type", "Era"},
                                            {"children", QJsonArray{QJsonObject{{"id", "e1"}, {"name", "90s"}}}}}}}};
}

// Every JSON object inside `v`, depth first.
void sectionObjects(const QJsonValue& v, QList<QJsonObject>& out) {
    if (v.isObject()) {
        out << v.toObject();
        for (const QJsonValue& c : v.toObject()) sectionObjects(c, out);
    } else if (v.isArray()) {
        for (const QJsonValue& c : v.toArray()) sectionObjects(c, out);
    }
}
}  // namespace kugou_section_screen
using namespace kugou_section_screen;

// The Kugou section over the real root, the fake player's Kugou routes and
// the fake open platform: its shell (tabs, usage events, the mine tab's
// reloads), the recommend tab, the category library and the curated albums.
// One app and window serve every case: each opens the section over the
// answers it serves and leaves it again.
class TestScreenKugouSection : public QObject {
    Q_OBJECT

    struct KugouSectionStage : KugouShellStage {
        // The app on Home over the platform's default answers.
        bool boot() {
            if (!platform.start()) return false;
            serve();
            answerEmptyAccount();
            return startKugou(QStringLiteral("SN-KS"), QStringLiteral("酷狗HIFI"));
        }
        // What the platform answers a section opened next: `home` (a refusal when not an object) and the rest.
        void serve(const QJsonValue& home = sectionHome()) {
            if (home.isObject()) platform.answerData("/recommend/home", home);
            else platform.answer("/recommend/home", FakeKugouPlatform::refusal(QStringLiteral("busy")));
            platform.answerData("/playlist/songs", QJsonObject{{"songs", FakeKugouPlatform::songRecords(3)}});
            platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", "c1"}, {"name", "Pop"}},
                                                                                   QJsonObject{{"id", "c2"}, {"name", "Jazz"}},
                                                                                   QJsonObject{{"id", "c3"}, {"name", "Classical"}}}}});
            QJsonArray curated;
            for (int i = 1; i <= 4; ++i)
                curated.append(QJsonObject{{"album_id", QStringLiteral("g%1").arg(i)}, {"album_name", QStringLiteral("Grid %1").arg(i)},
                                           {"singer_name", "Cy"}});
            platform.answerData("/perfection_album/search", QJsonObject{{"list", curated}, {"total", 4}});
            platform.answerData("/perfection_album/tags", sectionTags());
            platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free zone"}, {"songs", FakeKugouPlatform::songRecords(2)}});
        }
        // A case's start: the default answers, nothing recorded yet, no refusal left from the case before.
        void reset(const QJsonValue& home = sectionHome()) {
            serve(home);
            kugou.playRefusal.reset();
            player.clearLog();
            platform.faults.clear();
        }
        bool startAndOpen(QSize size) {
            reset();
            return resizeTo(size) && openSection() && holdBanners();
        }
        // Back to Discover for the next case: every page the case opened, then the section, left by its back.
        bool leaveSection() {
            static const QStringList backs{"kugou-search-back", "kugou-collection-back", "kugou-collection-pinned-back",
                                           "kugou-category-back", "kugou-category-pinned-back", "kugou-page-back"};
            for (int step = 0; step < 8; ++step) {
                QString back;
                for (const QString& name : backs)
                    if (item(name)) {
                        back = name;
                        break;
                    }
                if (back.isEmpty()) break;
                if (!waitClick(back)) return false;
                (void)QTest::qWaitFor([&] { return item(back) == nullptr; }, 5000);
            }
            if (item("kugou-music-page")) return false;
            // The shell takes presses again once the section has gone.
            return QTest::qWaitFor([&] {
                QQuickItem* tab = item("bottom-chrome-tab-1");
                return tab && tab->isEnabled();
            }, 10'000);
        }
        // The banner strip's period on `bannerClock`: it moves on only when a case advances it.
        FakeClock bannerClock;
        bool holdBanners() {
            if (!waitFor("kugou-banner-pager")) return false;
            QQuickItem* strip = item("kugou-banner-pager")->parentItem();
            auto* carousel = strip ? qobject_cast<KugouBannerCarousel*>(strip->property("carousel").value<QObject*>()) : nullptr;
            if (!carousel) return false;
            carousel->useClock(bannerClock);
            return true;
        }
        // Opens the section from Discover's row, as a user does.
        bool openSection() {
            if (!waitAndClick("bottom-chrome-tab-1") || !waitAndClick("discoverTab0")) return false;
            const QString row = QStringLiteral("discoverApp-酷狗HIFI");
            if (!waitFor(row) || !waitAtRest(row) || !click(row)) return false;
            if (!waitFor("kugou-music-page")) return false;
            section = item("kugou-music-page");
            return true;
        }
        // The section page, also while a page it opened covers it.
        QPointer<QQuickItem> section;
        QQuickItem* page() const { return section; }
        QString lastRoute() const { return page() ? page()->property("lastRoute").toString() : QString(); }
        QVariantMap lastProperties() const { return page() ? page()->property("lastRouteProperties").toMap() : QVariantMap(); }

        // The usage events sent through the player: "Page_Exposure:RecomTab", "Page_Click:RecomTab>UserCenter".
        QStringList events() const {
            QStringList out;
            for (const RecordedRequest& r : player.requests(QStringLiteral("/kugou/music/bi"))) {
                QList<QJsonObject> objects;
                sectionObjects(QJsonDocument::fromJson(r.body).object(), objects);
                for (const QJsonObject& o : objects) {
                    const QString event = o.value("eventId").toString();
                    if (event.isEmpty()) continue;
                    const QString page = o.value("pageId").toString();
                    out << (event == u"Page_Click" ? event + u':' + page + u'>' + o.value("elemId").toString() : event + u':' + page);
                    break;
                }
            }
            return out;
        }
        QList<QJsonObject> plays() const {
            QList<QJsonObject> out;
            for (const RecordedRequest& r : player.requests(QStringLiteral("/kugou/music/single")))
                out << QJsonDocument::fromJson(r.body).object();
            return out;
        }
        static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
        bool waitToast(const QString& message) {
            if (QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(message); }, 10'000)) return true;
            qWarning().noquote() << "toasts so far:" << screen.app().toasts().messages() << "unserved:" << platform.unserved();
            return false;
        }
        // Brings `shown` into view in the recommend list and presses `name` (itself or inside it) once
        // the list stands still and a press at its centre reaches it; says what took it otherwise.
        bool pressCard(const QString& shown, const QString& name) {
            if (!reveal(QStringLiteral("kugou-recommend-list"), shown)) return false;
            QString why;
            const bool ready = QTest::qWaitFor([&] {
                QQuickItem* list = item(QStringLiteral("kugou-recommend-list"));
                QQuickItem* target = item(name);
                if (!list || !target) return why = QStringLiteral("gone"), false;
                if (list->property("moving").toBool())
                    return why = QStringLiteral("list moving at %1").arg(list->property("contentY").toReal()), false;
                if (!settled(name)) return why = QStringLiteral("page not settled"), false;
                QQuickItem* hit = QuickItems::pressTargetAt(window, QuickItems::sceneCentre(target));
                if (hit != target && !(hit && target->isAncestorOf(hit)))
                    return why = QStringLiteral("press reaches %1 %2").arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : "nothing",
                                                                           hit ? hit->objectName() : QString()), false;
                return true;
            }, 10'000);
            if (!why.isEmpty()) qWarning().noquote() << "[kugou section] before pressing" << name << "waited:" << why;
            return ready && waitAtRest(name) && click(name);
        }
    };

    std::unique_ptr<KugouSectionStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<KugouSectionStage>();
        QVERIFY2(m_stage->boot(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }
    void cleanup() { QVERIFY(m_stage->leaveSection()); }

    // One exposure on open and no click; recommend → mine: a click, an exposure and the account
    // read again with the player's login; the selected tab again sends nothing; search on the
    // category tab sends its click before the search page opens.
    void shellReportsTabsAndReloadsMine_data() { QmlScreenStage::addWindowSizes(); }
    void shellReportsTabsAndReloadsMine() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stage;
        QVERIFY(s.startAndOpen(size));
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.events(), QStringList{"Page_Exposure:RecomTab"}, 10'000);
        QVERIFY(s.waitFor("kugou-free-songs-card"));
        QVERIFY(!s.shot("kugou_section_recommend_" + suffix).isEmpty());

        const int statusReads = s.player.requestCount("/kugou/music/auth/status");
        const int profileReads = s.platform.count("/user/info");
        QVERIFY(s.click("kugou-tab-mine"));
        QVERIFY(s.waitFor("kugou-mine-user-name"));
        QTRY_COMPARE_WITH_TIMEOUT(s.events(), (QStringList{"Page_Exposure:RecomTab", "Page_Click:RecomTab>UserCenter",
                                                           "Page_Exposure:UserCenter"}), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/kugou/music/auth/status") > statusReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/user/info") > profileReads, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou-mine-user-name")->property("text").toString(), QStringLiteral("Ann Lee"), 10'000);
        QVERIFY(!s.shot("kugou_section_mine_" + suffix).isEmpty());

        QVERIFY(s.click("kugou-tab-mine"));
        QVERIFY(s.click("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.events().mid(3), (QStringList{"Page_Click:UserCenter>CategoryTab", "Page_Exposure:CategoryTab"}), 10'000);
        QVERIFY(s.waitAtRest("kugou-page-search") && s.click("kugou-page-search"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QStringLiteral("KugouSearchPage"), 5000);
        // The search page reports its own exposure once it shows.
        QTRY_COMPARE_WITH_TIMEOUT(s.events().mid(5), (QStringList{"Page_Click:CategoryTab>Search", "Page_Exposure:Search"}), 10'000);
        QCOMPARE(s.platform.faults, QStringList());
    }

    // Five playlists: three cards and two showcases. The curated card's play sends the album as
    // its card and source; a busy player's words show; a pick without ids sends nothing; the
    // banners' script link and unknown jump are refused with their texts.
    void recommendCardsPlayAndRefuse() {
        KugouSectionStage& s = *m_stage;
        QVERIFY(s.startAndOpen(QSize(1180, 820)));
        QVERIFY(s.waitFor("kugou-showcase-1"));
        for (const char* name : {"kugou-highlight-0", "kugou-highlight-1", "kugou-highlight-2", "kugou-showcase-0"}) QVERIFY(s.item(name));
        QVERIFY(!s.item("kugou-highlight-3"));
        QVERIFY(!s.item("kugou-showcase-2"));
        QCOMPARE(s.item("kugou-hot-album-0")->findChild<QQuickItem*>("kugou-card-date")->property("text").toString(),
                 QStringLiteral("2023/05/01"));

        QVERIFY(s.click("kugou-banner-0"));
        QVERIFY(s.waitToast(QStringLiteral("This banner link is invalid. Please refresh and try again.")));
        // The strip moves on by itself to the next banner once its period has passed.
        s.bannerClock.advance(KugouBannerCarousel::kPeriodMs);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-banner-mark-1")->width() > 17, 10'000);
        QVERIFY(s.waitAtRest("kugou-banner-1") && s.click("kugou-banner-1"));
        QVERIFY(s.waitToast(QStringLiteral("This banner destination is not supported yet.")));

        QVERIFY(s.pressCard("kugou-hot-album-0", "kugou-hot-album-0"));
        QTRY_VERIFY2_WITH_TIMEOUT(s.lastRoute() == u"KugouAlbumDetailPage", qPrintable(s.screen.app().toasts().messages().join(u'|')), 5000);
        QCOMPARE(s.lastProperties().value("albumId").toString(), QStringLiteral("h1"));
        QCOMPARE(s.lastProperties().value("artistName").toString(), QStringLiteral("Ann"));
        QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-recommend-curated-play-0") && s.settled("kugou-recommend-curated-play-0"), 10'000);
        QVERIFY(s.pressCard("kugou-recommend-curated-0", "kugou-recommend-curated-play-0"));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.plays().size()), 1, 10'000);
        const QJsonObject play = s.plays().first();
        QCOMPARE(play.value("card").toObject().value("id").toString(), QStringLiteral("a1"));
        QCOMPARE(play.value("card").toObject().value("resourceType").toString(), QStringLiteral("album"));
        QCOMPARE(play.value("card").toObject().value("extAlbumId").toString(), QStringLiteral("a1"));
        QCOMPARE(play.value("source").toObject().value("type").toString(), QStringLiteral("album"));
        QCOMPARE(play.value("source").toObject().value("id").toString(), QStringLiteral("a1"));

        s.kugou.playRefusal = QJsonObject{{"code", 500}, {"message", QStringLiteral("设备忙")}};
        QVERIFY(s.pressCard("kugou-recommend-curated-0", "kugou-recommend-curated-play-0"));
        QVERIFY(s.waitToast(s.en(QStringLiteral("设备忙"))));
        QCOMPARE(int(s.plays().size()), 2);

        QVERIFY(s.pressCard("kugou-pick-0", "kugou-pick-0"));
        QVERIFY(s.waitToast(s.en(QStringLiteral("内容信息缺失，暂时无法打开"))));
        QVERIFY(s.pressCard("kugou-pick-1", "kugou-pick-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QStringLiteral("KugouPlaylistDetailPage"), 5000);
        QCOMPARE(s.lastProperties().value("playlistId").toString(), QStringLiteral("pe"));
        QCOMPARE(int(s.plays().size()), 2);
    }

    // An empty home shows "暂无推荐数据"; a failed one the error box as well.
    void recommendEmptyAndFailed_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty 1180x820") << false << QSize(1180, 820);
        QTest::newRow("failed 420x860") << true << QSize(420, 860);
    }
    void recommendEmptyAndFailed() {
        QFETCH(bool, fails);
        QFETCH(QSize, size);
        KugouSectionStage& s = *m_stage;
        s.reset(fails ? QJsonValue() : QJsonValue(QJsonObject{}));
        s.platform.answer("/recommend/freesongs", FakeKugouPlatform::refusal(QStringLiteral("down")));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        // The newcomer block shows once the account is read; closed, the tab has nothing left.
        QVERIFY(s.waitFor("kugou_free_songs_dismiss") && s.waitAtRest("kugou_free_songs_dismiss"));
        QVERIFY(s.click("kugou_free_songs_dismiss"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-recommend-empty") && s.item("kugou-recommend-empty")->isVisible(), 10'000);
        QCOMPARE(s.item("kugou-recommend-empty")->property("text").toString(), s.en(QStringLiteral("暂无推荐数据")));
        QCOMPARE(s.item("kugou-recommend-error") != nullptr, fails);
        if (fails)
            QCOMPARE(s.item("kugou-recommend-error-text")->property("text").toString(),
                     QStringLiteral("\u24D8  ") + s.en(QStringLiteral("推荐页接口加载失败：busy")));
        QVERIFY(!s.shot(QStringLiteral("kugou_section_recommend_%1_%2x%3").arg(fails ? "failed" : "empty")
                            .arg(size.width()).arg(size.height())).isEmpty());
    }

    // Categories open their page; the curated tab's filter sheet shows a toggle and six chips
    // for seven tags, a chosen tag reloads page 1 with it, the same filter again does not.
    void categoriesAndCuratedFilter_data() { QmlScreenStage::addWindowSizes(); }
    void categoriesAndCuratedFilter() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stage;
        QVERIFY(s.startAndOpen(size));
        QVERIFY(s.waitAndClick("kugou-tab-category"));
        QVERIFY(s.waitFor("kugou-category-2"));
        QVERIFY(!s.shot("kugou_section_categories_" + suffix).isEmpty());
        QVERIFY(s.waitAtRest("kugou-category-1") && s.click("kugou-category-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastRoute(), QStringLiteral("KugouCategoryDetailPage"), 5000);
        QCOMPARE(s.lastProperties().value("categoryId").toString(), QStringLiteral("c2"));
        QCOMPARE(s.lastProperties().value("categoryName").toString(), QStringLiteral("Jazz"));
        QVERIFY(s.waitFor("kugou-category-detail-page"));
        QVERIFY(s.leave("kugou-category-back", "kugou-category-detail-page"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-tab-curated") && s.settled("kugou-tab-curated"), 10'000);

        QVERIFY(s.click("kugou-tab-curated"));
        QVERIFY(s.waitFor("kugou-curated-album-3"));
        QVERIFY(s.waitFor("kugou-curated-row-0"));
        QVERIFY(!s.shot("kugou_section_curated_" + suffix).isEmpty());
        const int searches = s.platform.count("/perfection_album/search");
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t6"));
        QVERIFY(s.item("kugou-filter-toggle-1"));
        QVERIFY(!s.item("kugou-filter-chip-1-t7"));
        QVERIFY(!s.item("kugou-filter-toggle-2"));
        QVERIFY(s.waitAtRest("kugou-filter-toggle-1") && s.click("kugou-filter-toggle-1"));
        QVERIFY(s.waitFor("kugou-filter-chip-1-t7"));
        QVERIFY(s.waitAtRest("kugou-filter-chip-1-t2") && s.click("kugou-filter-chip-1-t2"));
        QVERIFY(s.click("kugou-filter-chip-2-e1"));
        QVERIFY(!s.shot("kugou_section_curated_filter_" + suffix).isEmpty());
        QVERIFY(s.click("kugou-curated-filter-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-curated-filter-confirm"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/perfection_album/search"), searches + 1, 10'000);
        const QJsonObject body = s.platform.bodies("/perfection_album/search").last();
        QCOMPARE(body.value("type_ids_children").toArray(), (QJsonArray{"t2", "e1"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou-curated-filter-label")->property("text").toString(), s.en(QStringLiteral("Style 2、90s")), 10'000);

        // The same filter again: the sheet closes, nothing is asked.
        QVERIFY(s.waitAtRest("kugou-curated-filter") && s.click("kugou-curated-filter"));
        QVERIFY(s.waitFor("kugou-curated-filter-confirm") && s.waitAtRest("kugou-curated-filter-confirm"));
        QVERIFY(s.click("kugou-curated-filter-confirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-curated-filter-confirm"), 5000);
        QVERIFY(s.waitAtRest("kugou-curated-row-play-0") && s.click("kugou-curated-row-play-0"));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.plays().size()), 1, 10'000);
        QCOMPARE(s.platform.count("/perfection_album/search"), searches + 1);
        QCOMPARE(s.plays().first().value("card").toObject().value("extAlbumId").toString(), QStringLiteral("a1"));
    }

    // The mine tab pulled down reads the account again, the player's login first.
    void minePullToRefresh() {
        KugouSectionStage& s = *m_stage;
        QVERIFY(s.startAndOpen(QSize(420, 860)));
        const int selectReads = s.player.requestCount("/kugou/music/auth/status");
        QVERIFY(s.waitAndClick("kugou-tab-mine"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("kugou-mine-user-name")->property("text").toString(), QStringLiteral("Ann Lee"), 10'000);
        // The read the select started has ended (its spinner gone).
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/kugou/music/auth/status") > selectReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugouMineTab")->property("controller").value<QObject*>()->property("loading").toBool(), 10'000);
        const int statusReads = s.player.requestCount("/kugou/music/auth/status");
        const int profileReads = s.platform.count("/user/info");
        QVERIFY(s.pull("kugou-mine-list"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/kugou/music/auth/status") > statusReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/user/info") > profileReads, 10'000);
    }
};

QTEST_MAIN(TestScreenKugouSection)
#include "tst_screen_kugou_section.moc"
