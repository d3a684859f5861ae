#include "drawn_pixels.h"
#include "drawn_toast.h"
#include "grid_columns.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "kugou_section_stage.h"
#include "layout_check.h"
#include "presentation/navigation/app_navigator.h"
#include "quick_items.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include <QFont>
#include <QTest>

using namespace kugou_section_screen;

namespace {
// The visible text item below `from` that shows `text`, or null.
QQuickItem* shownText(QQuickItem* from, const QString& text) {
    for (QQuickItem* child : from ? from->childItems() : QList<QQuickItem*>{}) {
        if (!child->isVisible()) continue;
        if (child->inherits("QQuickText") && child->property("text").toString() == text) return child;
        if (QQuickItem* found = shownText(child, text)) return found;
    }
    return nullptr;
}
}  // namespace

// The Kugou section over the real root, the fake player's Kugou routes and
// the fake open platform: its shell (tabs, usage events, the mine tab's
// reloads) and the recommend tab. The category library, the curated albums
// and the mine tab's pull are in tst_screen_kugou_section_categories. One app
// and window serve every case: each opens the section over the answers it
// serves and leaves it again.
class TestScreenKugouSection : public QObject {
    Q_OBJECT

    KugouSectionStages m_stages;

private slots:
    void init() { QVERIFY(m_stages.init()); }
    void cleanup() { QVERIFY(m_stages.cleanup()); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    // One exposure on open and no click; recommend → mine: a click, an exposure and the account
    // read again with the player's login; the selected tab again sends nothing; search on the
    // category tab sends its click before the search page opens.
    void shellReportsTabsAndReloadsMine_data() { QmlScreenStage::addWindowSizes(); }
    void shellReportsTabsAndReloadsMine() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(size));
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.events(), QStringList{"Page_Exposure:RecomTab"}, 10'000);
        QVERIFY(s.waitFor("kugou-free-songs-card"));
        // The bar's mark is the service's own picture, drawn, beside its name in a readable size.
        QQuickItem* logo = s.item("kugou-page-logo-picture");
        QVERIFY(logo);
        QCOMPARE(logo->property("source").toUrl(), QUrl("qrc:/Vessany/assets/images/svg/icon_player_source_kugou_hifi.svg"));
        QTRY_COMPARE(logo->property("status").toInt(), 1);  // Image.Ready
        QQuickItem* name = nullptr;
        for (QQuickItem* child : s.item("kugou-page-logo")->childItems())
            if (child->property("text").toString() == u"RODAZ OvAv") name = child;
        QVERIFY(name && name->isVisible());
        QVERIFY2(name->property("font").value<QFont>().pixelSize() >= 16,
                 qPrintable(QString::number(name->property("font").value<QFont>().pixelSize())));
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

    // The tab in the window's language: an album pick without an intro says what it is in the
    // user's words, and a header's "more" chevron points where it leads, the way the page reads
    // (left in Arabic). Its own app and window, as the language is set before the window shows.
    void picksAndMoreSpeakTheWindowsLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("albumPick");
        QTest::addColumn<int>("pointing");
        QTest::newRow("en") << u"en"_qs << u"Recommended Albums"_qs << 1;
        QTest::newRow("ar") << u"ar"_qs << u"ألبومات موصى بها"_qs << -1;
    }
    void picksAndMoreSpeakTheWindowsLanguage() {
        QFETCH(QString, language);
        QFETCH(QString, albumPick);
        QFETCH(int, pointing);
        QVERIFY2(m_stages.bootIn(language), qPrintable(m_stages.stage->screen.errorString()));
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(QSize(1180, 820)));
        QVERIFY(s.waitFor("kugou-pick-0"));
        // The banner's caption and the free-songs card's words start at the reading side, Latin as they are.
        QVERIFY(s.waitFor("kugou-banner-0") && s.waitFor("kugou-free-songs-card"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("kugou_section_recommend_top_" + language).isEmpty());
        for (const auto& [holder, words] : {std::pair{"kugou-banner-0", "Spring sale"}, std::pair{"kugou-free-songs-card", "Free zone"}}) {
            QQuickItem* text = shownText(s.item(holder), QString::fromLatin1(words));
            QVERIFY2(text, words);
            const QRectF drawn = QuickItems::drawnTextBox(text);
            const QRectF room = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
            const double fromStart = pointing < 0 ? room.right() - drawn.right() : drawn.left() - room.left();
            QVERIFY2(fromStart <= 1, qPrintable(QStringLiteral("\"%1\" drawn %2..%3 in %4..%5").arg(QLatin1String(words))
                                                     .arg(drawn.left()).arg(drawn.right()).arg(room.left()).arg(room.right())));
        }
        QVERIFY(s.reveal(QStringLiteral("kugou-recommend-list"), QStringLiteral("kugou-pick-0")));
        QTRY_VERIFY2(QuickItems::visibleTexts(s.item("kugou-pick-0"), QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(albumPick)))).size() == 1,
                     qPrintable(QuickItems::visibleTexts(s.item("kugou-pick-0"), QRegularExpression(".")).join(" | ")));
        // The header high in the list, clear of the floating volume button at the bottom's trailing corner.
        QVERIFY(s.reveal(QStringLiteral("kugou-recommend-list"), QStringLiteral("kugou-recommend-curated-header")));
        QQuickItem* list = s.item("kugou-recommend-list");
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        list->setProperty("contentY", s.item("kugou-recommend-curated-header")->mapToItem(content, QPointF(0, 0)).y() - 80);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* chevron = QuickItems::findVisible(s.item("kugou-recommend-curated-header"), u"forward-chevron"_qs);
        QVERIFY2(chevron, "the header's chevron is not the shared one");
        QVERIFY(!s.shot("kugou_section_recommend_more_" + language).isEmpty());
        const QRectF area = DrawnPixels::areaOf(s.window, chevron);
        QVERIFY2(DrawnPixels::chevronPointing(s.window->grabWindow(), area) == pointing,
                 qPrintable(QStringLiteral("at %1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
        QCOMPARE(LayoutCheck::backwardChevrons(s.window, s.page()), QStringList());
    }

    // A desktop window: the editors' picks and the playlist cards stand side by side, more of
    // them as the window widens, none wider than on a phone.
    void featureCardsUseTheWidth_data() { QmlScreenStage::addDesktopSizes(); }
    void featureCardsUseTheWidth() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(size));
        QVERIFY(s.waitFor("kugou-pick-1") && s.waitFor("kugou-highlight-2"));
        const int columns = size.width() >= 1440 ? 4 : 2;
        for (const char* grid : {"kugou-picks", "kugou-highlights"}) QCOMPARE(gridColumns(s.item(grid)), columns);
        QQuickItem* first = s.item("kugou-pick-0");
        QQuickItem* second = s.item("kugou-pick-1");
        QCOMPARE(second->mapToScene({0, 0}).y(), first->mapToScene({0, 0}).y());
        QVERIFY(insideWindowAcross(second));
        QVERIFY(first->width() <= KugouScreenRules::kFeatureMaxWidth);
        // Well over two rows of cards to a screen.
        QVERIFY2(first->height() * 2.5 < size.height(), qPrintable(QString::number(first->height())));
        QQuickItem* last = s.item(columns >= 3 ? "kugou-highlight-2" : "kugou-highlight-1");
        QCOMPARE(last->mapToScene({0, 0}).y(), s.item("kugou-highlight-0")->mapToScene({0, 0}).y());
        QVERIFY(insideWindowAcross(last));
        QVERIFY(s.reveal(QStringLiteral("kugou-recommend-list"), QStringLiteral("kugou-pick-0")));
        QVERIFY(!s.shot("kugou_section_recommend_picks_" + suffix).isEmpty());
    }

    // A row of hot albums scrolled to its end: the last card ends before the floating
    // volume button's column, so wherever the page stands that card is not under it.
    void theLastHotAlbumEndsClearOfTheVolumeButton_data() { QmlScreenStage::addDesktopSizes(); }
    void theLastHotAlbumEndsClearOfTheVolumeButton() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stages.stage;
        QJsonObject home = sectionHome();
        QJsonArray hot;
        for (int i = 0; i < 12; ++i)
            hot.append(QJsonObject{{"album_id", QStringLiteral("h%1").arg(i)}, {"album_name", QStringLiteral("Hot %1").arg(i)},
                                   {"singer_name", "Ann"}});
        home.insert("hot_albums", hot);
        s.reset(home);
        QVERIFY(s.resizeTo(size) && s.openSectionHoldingBanners());
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* lane = s.item("kugou-hot-albums");
        QVERIFY(lane);
        // As far as a flick takes it: past the end, then back within the row's bounds.
        QMetaObject::invokeMethod(lane, "positionViewAtEnd");
        lane->setProperty("contentX", lane->property("contentX").toReal() + 400);
        QMetaObject::invokeMethod(lane, "returnToBounds");
        QVERIFY(s.waitFor("kugou-hot-album-11"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* last = s.item("kugou-hot-album-11");
        const QRectF box = last->mapRectToScene(last->boundingRect());
        QVERIFY2(box.right() <= button.left(),
                 qPrintable(QString("the last card ends at %1, the button starts at %2").arg(box.right()).arg(button.left())));
        QVERIFY(!s.shot("kugou_section_hot_albums_end_" + suffix).isEmpty());
    }

    // The recommend page scrolled to its end: its last showcase comes to rest above the
    // floating bottom bar, also where the bar floats over the page (a tall window).
    void theRecommendPageEndsAboveTheBottomBar_data() { QmlScreenStage::addDesktopSizes(); }
    void theRecommendPageEndsAboveTheBottomBar() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(size));
        // The whole page: its last showcase and the free songs card that comes in above it.
        QVERIFY(s.waitFor("kugou-showcase-1") && s.waitFor("kugou-free-songs-card"));
        QQuickItem* page = s.item("kugou-recommend-list");
        QQuickItem* last = s.item("kugou-showcase-1");
        QQuickItem* bar = s.item("bottom-chrome-combined-shell");
        QVERIFY(page && last && bar);
        // At the end of the page as it stands (its covers may still change its height).
        const auto endAboveBar = [&] {
            page->setProperty("contentY", qMax(0.0, page->property("contentHeight").toReal() - page->height()));
            return last->mapRectToScene(last->boundingRect()).bottom() <= bar->mapRectToScene(bar->boundingRect()).top();
        };
        QTRY_VERIFY2(endAboveBar(), qPrintable(QString("the page ends at %1, the bar starts at %2")
                                                   .arg(last->mapRectToScene(last->boundingRect()).bottom())
                                                   .arg(bar->mapRectToScene(bar->boundingRect()).top())));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(endAboveBar());
        QVERIFY(!s.shot("kugou_section_recommend_end_" + suffix).isEmpty());
    }

    // Five playlists: three cards and two showcases. The curated card's play sends the album as
    // its card and source; a busy player's words show; a pick without ids sends nothing; the
    // banners' script link and unknown jump are refused with their texts.
    void recommendCardsPlayAndRefuse() {
        KugouSectionStage& s = *m_stages.stage;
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

    // The banner strip turns on the app's clock: a period on it shows the next banner at once,
    // the next period the first again.
    void bannersTurnOnTheAppsClock() {
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        QVERIFY(s.resizeTo(QSize(1180, 820)) && s.openSection());
        QVERIFY(s.waitFor("kugou-banner-pager") && s.waitFor("kugou-banner-mark-1"));
        QQuickItem* strip = s.item("kugou-banner-pager")->parentItem();
        auto* carousel = strip ? qobject_cast<KugouBannerCarousel*>(strip->property("carousel").value<QObject*>()) : nullptr;
        QVERIFY(carousel);
        QTRY_COMPARE(carousel->count(), 2);
        const int first = carousel->currentIndex();
        const int next = (first + 1) % 2;
        s.screen.clock().advance(KugouBannerCarousel::kPeriodMs);
        QCOMPARE(carousel->currentIndex(), next);
        QTRY_VERIFY(s.item(QStringLiteral("kugou-banner-mark-%1").arg(next))->width() > 17);
        QVERIFY(!s.shot("kugou_section_banner_turned").isEmpty());
        s.screen.clock().advance(KugouBannerCarousel::kPeriodMs);
        QCOMPARE(carousel->currentIndex(), first);
    }

    // A card's play the player never answers: once the request's wait for the player's answer
    // runs out on the app's clock, the toast drawn says the song did not start, not the card's
    // own words for a refusal. A recommend card and the curated tab's row card alike.
    void cardPlayThePlayerNeverAnswers_data() {
        QTest::addColumn<QString>("tab");  // the tab the card is on; empty: recommend
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("refused");  // what the card says of a refusal without words
        QTest::newRow("recommend") << QString() << "kugou-recommend-curated-0" << "kugou-recommend-curated-play-0"
                                   << QStringLiteral("歌曲播放失败");
        QTest::newRow("curated") << "kugou-tab-curated" << "kugou-curated-row-0" << "kugou-curated-row-play-0"
                                 << QStringLiteral("专辑播放失败");
    }
    void cardPlayThePlayerNeverAnswers() {
        QFETCH(QString, tab);
        QFETCH(QString, card);
        QFETCH(QString, play);
        QFETCH(QString, refused);
        // How long a Kugou play request waits for the player's answer.
        constexpr qint64 kAnswerLimitMs = 60'000;
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(QSize(1180, 820)));
        if (tab.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(s.item(play) && s.settled(play), 10'000);
            QVERIFY(s.reveal(QStringLiteral("kugou-recommend-list"), card));
        } else {
            QVERIFY(s.waitAndClick(tab));
            QVERIFY(s.waitFor(play) && s.waitAtRest(play));
        }
        s.kugou.playMode = FakePlayerKugou::PlayMode::NeverAnswers;
        LiveClock& clock = s.screen.clock();
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);
        const auto said = [&](const QString& text) { return s.screen.app().toasts().messages().count(text); };
        const qint64 tapped = clock.nowMs();
        QVERIFY(tab.isEmpty() ? s.pressCard(card, play) : s.click(play));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        clock.advanceTo(tapped + kAnswerLimitMs - LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(said(notStarted), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        QString drawn;
        QTRY_VERIFY2_WITH_TIMEOUT((drawn = DrawnToast::notDrawn(s.window, notStarted)).isEmpty(), qPrintable(drawn),
                                  LiveClock::kCatchUpMs);
        QVERIFY(!s.shot("kugou_section_card_play_unanswered_" + (tab.isEmpty() ? u"recommend"_qs : u"curated"_qs)).isEmpty());
        QCOMPARE(said(notStarted), 1);
        QCOMPARE(said(s.en(refused)), 0);
        // Its late answer adds nothing.
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(said(s.en(QStringLiteral("超时"))), 0);
    }

    // One state at a time: an empty home shows "暂无推荐数据" alone; a failed one its words and
    // Retry alone, and Retry reads the home again.
    void recommendEmptyAndFailed_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty 1180x820") << false << QSize(1180, 820);
        QTest::newRow("failed 420x860") << true << QSize(420, 860);
        QTest::newRow("failed 1440x900") << true << QSize(1440, 900);
    }
    void recommendEmptyAndFailed() {
        QFETCH(bool, fails);
        QFETCH(QSize, size);
        KugouSectionStage& s = *m_stages.stage;
        s.reset(fails ? QJsonValue() : QJsonValue(QJsonObject{}));
        s.platform.answer("/recommend/freesongs", FakeKugouPlatform::refusal(QStringLiteral("down")));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openSection());
        // The newcomer block shows once the account is read; closed, the tab has nothing left.
        QVERIFY(s.waitFor("kugou_free_songs_dismiss") && s.waitAtRest("kugou_free_songs_dismiss"));
        QVERIFY(s.click("kugou_free_songs_dismiss"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-recommend-state"), 10'000);
        QQuickItem* state = s.item("kugou-recommend-state");
        const char* shown = fails ? "streamingStateMessage" : "streamingStateEmpty";
        QTRY_VERIFY_WITH_TIMEOUT(state->findChild<QQuickItem*>(shown) && state->findChild<QQuickItem*>(shown)->isVisible(), 10'000);
        QVERIFY(!s.item("kugou-recommend-error"));
        QCOMPARE(state->findChild<QQuickItem*>(fails ? "streamingStateEmpty" : "streamingStateMessage"), nullptr);
        if (!fails) {
            QCOMPARE(state->findChild<QQuickItem*>(shown)->property("text").toString(), s.en(QStringLiteral("暂无推荐数据")));
        } else {
            // The kit's words for the platform's refusal, in the window's language.
            QCOMPARE(state->findChild<QQuickItem*>(shown)->property("text").toString(),
                     StreamingFailureText::message(Failure{OutcomeKind::Refused, QStringLiteral("busy")}, QStringLiteral("en")));
        }
        QVERIFY(!s.shot(QStringLiteral("kugou_section_recommend_%1_%2x%3").arg(fails ? "failed" : "empty")
                            .arg(size.width()).arg(size.height())).isEmpty());
        if (!fails) return;

        // Retry reads the home again; this time it answers and the cards replace the failure.
        const int reads = s.platform.count("/recommend/home");
        s.platform.answerData("/recommend/home", sectionHome());
        QVERIFY(s.click("streamingStateRetry", state));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/recommend/home") > reads, 10'000);
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-recommend-state"), 10'000);
        QVERIFY(!s.item("kugou-recommend-error"));
    }

    // The home over a cut connection and its free-songs lane both failed: the home says the
    // kit's words for the fault, and its Retry reads both again; neither stays failed beside
    // the other once they answer.
    void homeRetryReloadsTheFreeSongs() {
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        s.platform.answer("/recommend/home", FakeReply::drop());
        s.platform.answer("/recommend/freesongs", FakeKugouPlatform::refusal(QStringLiteral("down")));
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.openSection());
        QVERIFY(s.waitFor("kugou-free-songs-retry") && s.waitAtRest("kugou-free-songs-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("kugou-recommend-state"), 10'000);
        QQuickItem* state = s.item("kugou-recommend-state");
        QTRY_VERIFY_WITH_TIMEOUT(state->findChild<QQuickItem*>("streamingStateRetry") &&
                                     state->findChild<QQuickItem*>("streamingStateRetry")->isVisible(), 10'000);
        QCOMPARE(state->findChild<QQuickItem*>("streamingStateMessage")->property("text").toString(),
                 StreamingFailureText::message(Failure{OutcomeKind::Connection}, QStringLiteral("en")));

        const int homeReads = s.platform.count("/recommend/home");
        const int freeReads = s.platform.count("/recommend/freesongs");
        s.platform.answerData("/recommend/home", sectionHome());
        s.platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free zone"}, {"songs", FakeKugouPlatform::songRecords(2)}});
        QVERIFY(s.click("streamingStateRetry", state));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/recommend/home") > homeReads, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/recommend/freesongs") > freeReads, 10'000);
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-free-songs-retry"), 10'000);
    }

    // A free-songs lane that failed beside a loaded home: the lane's Retry reads it again, and
    // the lane shows where its failure was.
    void freeSongsRetryBesideALoadedHome() {
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        s.platform.answer("/recommend/freesongs", FakeKugouPlatform::refusal(QStringLiteral("down")));
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.openSection());
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        QVERIFY(s.waitFor("kugou-free-songs-retry") && s.waitAtRest("kugou-free-songs-retry"));
        QVERIFY(!s.item("kugou-recommend-state"));
        const int freeReads = s.platform.count("/recommend/freesongs");
        s.platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free zone"}, {"songs", FakeKugouPlatform::songRecords(2)}});
        QVERIFY(s.click("kugou-free-songs-retry"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/recommend/freesongs"), freeReads + 1, 10'000);
        QVERIFY(s.waitFor("kugou-free-songs-card"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-free-songs-retry"), 10'000);
    }

    // The free-songs failure starts at the reading side of its block, its words first and Retry
    // after them, the way the page reads (right to left in Arabic); the ✕ stands at the other end.
    void freeSongsFailureReadsTheWindowsWay_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("reading");
        QTest::newRow("en") << u"en"_qs << 1;
        QTest::newRow("ar") << u"ar"_qs << -1;
    }
    void freeSongsFailureReadsTheWindowsWay() {
        QFETCH(QString, language);
        QFETCH(int, reading);
        QVERIFY2(m_stages.bootIn(language), qPrintable(m_stages.stage->screen.errorString()));
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        s.platform.answer("/recommend/freesongs", FakeKugouPlatform::refusal(QStringLiteral("down")));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openSectionHoldingBanners());
        QVERIFY(s.waitFor("kugou-free-songs-retry") && s.waitAtRest("kugou-free-songs-retry"));
        QVERIFY(!s.shot("kugou_section_free_songs_failed_" + language).isEmpty());
        const auto box = [](QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); };
        const QRectF block = box(s.item("kugou-free-songs-block"));
        const QRectF words = QuickItems::drawnTextBox(s.item("kugou-free-songs-failure-text"));
        const QRectF retry = box(s.item("kugou-free-songs-retry"));
        const QRectF close = box(s.item("kugou_free_songs_dismiss"));
        const QString where = QStringLiteral("block %1..%2, words %3..%4, Retry %5..%6, close %7..%8")
                                  .arg(block.left()).arg(block.right()).arg(words.left()).arg(words.right())
                                  .arg(retry.left()).arg(retry.right()).arg(close.left()).arg(close.right());
        const double fromStart = reading > 0 ? words.left() - block.left() : block.right() - words.right();
        QVERIFY2(fromStart >= 0 && fromStart <= 2, qPrintable(where));
        QVERIFY2(reading > 0 ? retry.left() >= words.right() : retry.right() <= words.left(), qPrintable(where));
        QVERIFY2(reading > 0 ? close.center().x() > block.center().x() : close.center().x() < block.center().x(), qPrintable(where));
    }

    // A refresh that fails over cards already shown keeps them, with its words and a Retry
    // that reads the home again.
    // A banner's web page the navigator does not take (it is still moving the page before)
    // says it could not be opened, and no page comes.
    void bannerPageNotOpenedSaysSo() {
        KugouSectionStage& s = *m_stages.stage;
        QJsonObject home = sectionHome();
        home.insert("banners", QJsonArray{QJsonObject{{"name", "Spring sale"}, {"jump_type", 1},
                                                      {"jump_url", "https://activity.example/spring"},
                                                      {"pic", "assets/images/svg/bg_kugou_mine_collection.svg"}}});
        s.reset(home);
        QVERIFY(s.resizeTo(QSize(1180, 820)) && s.openSectionHoldingBanners());
        QVERIFY(s.waitFor("kugou-banner-0") && s.waitAtRest("kugou-banner-0"));
        // The finger goes down on the banner; before it lifts, the navigators the page could go
        // to start moving another page.
        AppNavigator& navigation = s.screen.app().appNavigator();
        QQuickItem* banner = s.item("kugou-banner-0");
        const QPoint at = banner->mapToScene(QPointF(banner->width() / 2, banner->height() / 2)).toPoint();
        QTest::mousePress(s.window, Qt::LeftButton, {}, at);
        for (QQuickItem* navigator : {AppNavigator::nearestNavigator(s.item("kugou-music-page")), navigation.rootNavigator()})
            if (navigator && !navigation.isTransitionLocked(navigator))
                QVERIFY(navigation.tryLockTransition(navigator, AppRouteMotion::Standard));
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, at, 60);
        QVERIFY(s.waitToast(QStringLiteral("Unable to open this banner. Please try again later.")));
        QCOMPARE(s.lastRoute(), QStringLiteral("KugouActivityWebPage"));
        QVERIFY(!s.item("kugou-activity-web-page"));
        QVERIFY(!s.shot("kugou_banner_not_opened_1180x820").isEmpty());
    }

    void recommendRefreshFailureKeepsCards() {
        KugouSectionStage& s = *m_stages.stage;
        QVERIFY(s.startAndOpen(QSize(1440, 900)));
        QVERIFY(s.waitFor("kugou-hot-album-0"));
        s.platform.answer("/recommend/home", FakeKugouPlatform::refusal(QStringLiteral("busy")));
        QObject* controller = qvariant_cast<QObject*>(s.item("kugouRecommendTab")->property("controller"));
        QVERIFY(controller);
        QMetaObject::invokeMethod(controller, "refresh");
        QVERIFY(s.waitFor("kugou-recommend-error-retry"));
        QVERIFY(s.item("kugou-hot-album-0"));
        QVERIFY(!s.item("kugou-recommend-state"));
        const int reads = s.platform.count("/recommend/home");
        QVERIFY(s.click("kugou-recommend-error-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/recommend/home") > reads, 10'000);
    }
};

QTEST_MAIN(TestScreenKugouSection)
#include "tst_screen_kugou_section.moc"
