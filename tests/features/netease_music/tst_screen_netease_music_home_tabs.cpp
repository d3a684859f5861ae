#include "grid_columns.h"
#include "layout_check.h"
#include "netease_music_home_stage.h"
#include "features/netease_music/presentation/netease_playlist_tab_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

using namespace netease_home_screen;

// Each of the entry page's six tabs pressed in turn, with what it shows.
namespace {
// The stage over an OpenAPI whose every call fails, at `size`.
bool startFailing(HomeStage& s, QSize size) {
    s.openApi.overrideBody = QByteArrayLiteral(R"({"code":500,"message":"service down"})");
    if (!s.start()) {
        qWarning().noquote() << s.screen.errorString();
        return false;
    }
    return s.resizeTo(size);
}

const QStringList kTabNames{u"netease-recommend-tab"_qs, u"netease-playlist-tab"_qs, u"netease-ranking-tab"_qs,
                            u"netease-hifi-tab"_qs,      u"netease-dolby-tab"_qs,    u"netease-mine-tab"_qs};

QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Empty when the pager stands whole on tab `index`: its page fills the pager's width and the bar's
// underline lies under its button; else what shows instead.
QString pagerStandsOn(HomeStage& s, int index) {
    QQuickItem* pages = s.item(u"netease-tab-pages"_qs);
    QQuickItem* tab = s.item(kTabNames.at(index));
    QQuickItem* button = s.item(u"netease-tab-"_qs + QString::number(index));
    QQuickItem* bar = s.item(u"netease-tab-bar"_qs);
    auto* strip = bar ? qvariant_cast<QQuickItem*>(bar->property("contentItem")) : nullptr;
    auto* underline = strip ? qvariant_cast<QQuickItem*>(strip->property("highlightItem")) : nullptr;
    if (!pages || !tab || !button || !underline) return u"no pager, page, button or underline"_qs;
    const QRectF view = sceneRect(pages), page = sceneRect(tab), under = sceneRect(underline), pressed = sceneRect(button);
    if (qAbs(page.left() - view.left()) > 0.5 || qAbs(page.width() - view.width()) > 0.5)
        return u"page at %1..%2 in the pager's %3..%4"_qs.arg(page.left()).arg(page.right()).arg(view.left()).arg(view.right());
    if (qAbs(under.left() - pressed.left()) > 0.5 || qAbs(under.right() - pressed.right()) > 0.5)
        return u"underline at %1..%2 under the button's %3..%4"_qs.arg(under.left()).arg(under.right()).arg(pressed.left())
            .arg(pressed.right());
    return {};
}
}  // namespace

class TestScreenNetEaseMusicHomeTabs : public QObject {
    Q_OBJECT
private slots:
    // A tab pressed straight from the first, and the first pressed again: the pager comes to rest
    // whole on it, in either direction of reading, its underline under the pressed tab.
    void pressedTabStandsWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        for (const char* language : {"en", "ar"})
            for (const QSize size : {QSize(1440, 900), QSize(1092, 574)})
                for (int tab = 1; tab < kTabNames.size(); ++tab)
                    QTest::addRow("%s_%dx%d_%s", language, size.width(), size.height(),
                                  qPrintable(kTabNames.at(tab).section(u'-', 1, 1)))
                        << QString::fromLatin1(language) << size << tab;
    }
    void pressedTabStandsWhole() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(int, tab);
        HomeStage s;
        s.useLanguage(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-0"_qs), 15'000);
        for (const int pressed : {tab, 0}) {
            const QString button = u"netease-tab-"_qs + QString::number(pressed);
            QVERIFY(s.waitAtRest(button));
            QVERIFY(s.waitClick(button));
            QTRY_VERIFY(s.item(kTabNames.at(pressed)) && s.item(kTabNames.at(pressed))->isVisible());
            QTRY_COMPARE(pagerStandsOn(s, pressed), QString());
            // At rest it stays there.
            QVERIFY(QuickItems::waitAtRest(s.window));
            QCOMPARE(pagerStandsOn(s, pressed), QString());
        }
    }

    // Every tab pressed in turn, with what it shows; the reset counter brings the first tab back.
    // Right to left the bar runs from the right and its pages the other way: a press still shows its tab.
    void tabsShowTheirSections_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void tabsShowTheirSections() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        s.useLanguage(language);
        // Charts without an "OFFICIAL" one: the first three stand as official, once.
        s.catalogue.toplists = {};
        const QStringList categories{u"GLOBAL"_qs, u"LANGUAGE"_qs, u""_qs, u"GLOBAL"_qs, u""_qs};
        for (int i = 0; i < categories.size(); ++i) {
            QJsonObject chart{{u"id"_qs, u"chart%1"_qs.arg(i + 1)}, {u"name"_qs, u"Chart %1"_qs.arg(i + 1)},
                              {u"updateFrequency"_qs, u"Weekly"_qs}};
            if (!categories.at(i).isEmpty()) chart.insert(u"category"_qs, categories.at(i));
            s.catalogue.toplists.append(chart);
        }
        s.catalogue.hifiModules = {FakeNetEaseCatalogue::hifiSongModule(u"Hi-Res zone"_qs, u"hiresmusicpos"_qs, u"hr"_qs, 4),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Master tapes"_qs, u"jymastermusicpos"_qs, u"mt"_qs, 4),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Guess you like"_qs, u"skmusicpos"_qs, u"sk"_qs, 5)};
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-0"_qs), 15'000);
        QVERIFY(!s.shot(u"netease_recommend_"_qs + suffix).isEmpty());

        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_playlists_"_qs + suffix).isEmpty());

        QQuickItem* ranking = s.showTab(2, u"netease-ranking-tab"_qs);
        QVERIFY(ranking);
        QTRY_VERIFY(s.item(u"netease-chart-official-2"_qs));
        QVERIFY(!s.item(u"netease-chart-official-3"_qs));
        auto* sections = qvariant_cast<StreamingRowModel*>(
            qvariant_cast<QObject*>(ranking->property("controller"))->property("sections"));
        QVERIFY(sections);
        QStringList placed;
        for (const StreamingRow& section : sections->rows())
            for (const StreamingRow& card : qvariant_cast<StreamingRowModel*>(section.record.toMap().value(u"lane"_qs))->rows())
                placed << section.id + u":"_qs + card.id;
        QCOMPARE(placed, (QStringList{u"featured:chart5"_qs, u"official:chart1"_qs, u"official:chart2"_qs,
                                      u"official:chart3"_qs, u"global:chart4"_qs}));
        // An official chart's cover stands at the card's leading edge and its texts beside it, inside the card.
        QQuickItem* official = s.item(u"netease-chart-official-0"_qs);
        QQuickItem* frequency = s.item(u"netease-chart-official-0-update"_qs);
        QVERIFY(official && frequency);
        const QRectF card = official->mapRectToScene(QRectF(0, 0, official->width(), official->height()));
        const QRectF text = frequency->mapRectToScene(QRectF(0, 0, frequency->width(), frequency->height()));
        QVERIFY2(card.contains(text), qPrintable(QStringLiteral("%1..%2 in %3..%4").arg(text.left()).arg(text.right())
                                                     .arg(card.left()).arg(card.right())));
        const int leading = language == u"ar" ? Qt::AlignRight : Qt::AlignLeft;
        QCOMPARE(s.item(u"netease-chart-official-0-title"_qs)->property("effectiveHorizontalAlignment").toInt(), leading);
        // The section's title starts on the same side as the card's cover.
        QQuickItem* header = s.item(u"netease-ranking-header-official-title"_qs);
        QVERIFY(header);
        const QRectF title = header->mapRectToScene(QRectF(0, 0, header->width(), header->height()));
        QVERIFY2(language == u"ar" ? qAbs(title.right() - card.right()) < 1 : qAbs(title.left() - card.left()) < 1,
                 qPrintable(QStringLiteral("%1..%2 over %3..%4").arg(title.left()).arg(title.right()).arg(card.left()).arg(card.right())));
        QVERIFY(!s.shot(u"netease_ranking_"_qs + suffix).isEmpty());

        QVERIFY(s.showTab(3, u"netease-hifi-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-guess-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_hifi_"_qs + suffix).isEmpty());
        QVERIFY(s.showTab(4, u"netease-dolby-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-hires-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_dolby_"_qs + suffix).isEmpty());
        // Off screen a tab keeps nothing.
        QVERIFY(!s.item(u"netease-hifi-tab"_qs));

        // The shell asks the NetEase home to reset: the first tab again, built anew.
        s.tabs()->bumpStreamingHomeReset(kHomePackage);
        QTRY_VERIFY(s.item(u"netease-recommend-tab"_qs) && s.item(u"netease-recommend-tab"_qs)->isVisible());
        QVERIFY(!s.item(u"netease-dolby-tab"_qs));
        QCOMPARE(s.item(u"netease-tab-pages"_qs)->property("currentIndex").toInt(), 0);

        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        QTRY_COMPARE(s.text(u"netease-mine-nickname"_qs), u"Lin"_qs);
        QTRY_VERIFY(s.itemProperty(u"netease-mine-vip-badge"_qs, "visible").toBool());
        QCOMPARE(s.item(u"netease-mine-vip-badge"_qs)->property("level").toInt(), 7);
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts(qPrintable(language)).neteasePlaybackQualityJymaster());
        // The quality row's and the collections' chevrons are drawn pointing where the rows lead,
        // the way the page reads (left in Arabic).
        QQuickItem* mine = s.item(u"netease-mine-tab"_qs);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(QuickItems::findAllVisible(mine, u"forward-chevron"_qs).size() >= 2);
        QCOMPARE(LayoutCheck::backwardChevrons(s.window, mine), QStringList());
        QVERIFY(!s.shot(u"netease_mine_"_qs + suffix).isEmpty());
    }

    // The hearted songs on a desktop window: whole columns only, none cut at the right edge.
    void heartedSongsStandWhole_data() { QmlScreenStage::addDesktopSizes(); }
    void heartedSongsStandWhole() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-3"_qs), 15'000);
        QVERIFY(s.waitAtRest(u"netease-card-heart-3"_qs));
        QQuickItem* section = s.item(u"netease-recommend-section-heart"_qs);
        const qreal edge = section->mapRectToScene(QRectF(0, 0, section->width(), section->height())).right();
        int whole = 0;
        for (int i = 0; QQuickItem* card = s.item(u"netease-card-heart-"_qs + QString::number(i)); i += 3) {
            const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            if (r.left() >= edge) break;
            QVERIFY2(r.right() <= edge + 0.5, qPrintable(u"column %1 cut at %2 of %3"_qs.arg(i / 3).arg(r.right()).arg(edge)));
            ++whole;
        }
        QVERIFY(whole >= 2);
        QVERIFY(!s.shot(u"netease_recommend_hearted_"_qs + suffix).isEmpty());
    }

    // The playlist square uses a wide window's width: more columns of squares no larger than on
    // a narrow one, the last whole at the edge.
    void playlistSquareFillsTheWidth_data() { QmlScreenStage::addDesktopSizes(); }
    void playlistSquareFillsTheWidth() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        QQuickItem* grid = s.item(u"netease-playlist-grid"_qs);
        QVERIFY(grid);
        QCOMPARE(gridColumns(grid), size.width() >= 1440 ? 7 : 4);
        QVERIFY(s.item(u"netease-playlist-0"_qs)->width() <= NetEasePlaylistTabController::kMaxTile);
        QVERIFY(insideWindowAcross(s.item(u"netease-playlist-0"_qs)));
        QVERIFY(!s.shot(u"netease_playlist_square_"_qs + suffix).isEmpty());
    }

    // The playlist square's tag is the kit's list: a first page that fails says so in the kit's
    // words with Retry, which asks again and shows the squares; a next page that fails keeps
    // them with a footer Retry that asks that page alone.
    void playlistSquareRetriesItsPages_data() { QmlScreenStage::addDesktopSizes(); }
    void playlistSquareRetriesItsPages() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.openApi.queueReply("GET", kHomeTagPath, FakeReply::withStatus(503, "busy"));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QQuickItem* tab = s.showTab(1, u"netease-playlist-tab"_qs);
        QVERIFY(tab);
        const QString retry = u"netease-playlist-tab-retry"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(s.item(retry) && s.item(retry)->isVisible(), 15'000);
        QObject* controller = qvariant_cast<QObject*>(tab->property("controller"));
        auto* rows = qvariant_cast<StreamingRowModel*>(controller->property("playlists"));
        QVERIFY(rows && rows->state()->failed());
        const QString words = StreamingFailureText::message(rows->state()->failure(), u"en"_qs);
        QVERIFY2(s.text(u"netease-playlist-message"_qs).contains(words), qPrintable(s.text(u"netease-playlist-message"_qs)));
        QVERIFY(!s.shot(u"netease_playlist_square_failed_"_qs + suffix).isEmpty());

        // The next page fails whenever it is asked (a wide window asks it as soon as the first
        // page shows, before the list is scrolled), until the footer's Retry.
        bool nextFails = true;
        s.openApi.setRouteHandler("GET", kHomeTagPath, [&](const RecordedRequest& r) {
            const QJsonObject biz = QJsonDocument::fromJson(
                FakeNetEaseOpenApi::queryOf(r).value(u"bizContent"_qs).toString().toUtf8()).object();
            if (nextFails && biz.value(u"offset"_qs).toInt() > 0) return FakeReply::withStatus(503, "busy");
            return s.openApi.answer(r, [&](const QJsonObject& b) {
                const int offset = b.value(u"offset"_qs).toInt(), limit = b.value(u"limit"_qs).toInt(20);
                QJsonArray slice;
                for (int i = offset; i < s.catalogue.tagPlaylists.size() && i < offset + limit; ++i)
                    slice.append(s.catalogue.tagPlaylists.at(i));
                return QJsonObject{{u"records"_qs, slice}};
            });
        });
        const int asked = s.openApi.requestCount(kHomeTagPath);
        QVERIFY(s.waitClick(retry));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        QTRY_COMPARE(rows->rowCount(), NetEasePlaylistTabController::kPageSize);
        QVERIFY(s.openApi.requestCount(kHomeTagPath) > asked);
        QVERIFY(!s.item(retry) || !s.item(retry)->isVisible());

        QQuickItem* grid = s.item(u"netease-playlist-grid"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QMetaObject::invokeMethod(grid, "positionViewAtEnd");
                                     return !rows->moreFailure().isEmpty();
                                 }()),
                                 15'000);
        QCOMPARE(rows->rowCount(), NetEasePlaylistTabController::kPageSize);
        const QString moreRetry = u"netease-playlist-tab-more-retry"_qs;
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(s.item(moreRetry) && s.item(moreRetry)->isVisible(), 10'000);
        QVERIFY(s.waitAtRest(moreRetry));
        QVERIFY(!s.shot(u"netease_playlist_square_more_failed_"_qs + suffix).isEmpty());
        nextFails = false;
        const int before = s.openApi.requestCount(kHomeTagPath);
        QVERIFY(s.waitClick(moreRetry));
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 25, 10'000);
        QCOMPARE(s.openApi.requestCount(kHomeTagPath), before + 1);
        QCOMPARE(s.openApi.bizContents(kHomeTagPath).last().value(u"offset"_qs).toInt(), NetEasePlaylistTabController::kPageSize);
        QVERIFY(rows->moreFailure().isEmpty());
    }

    // Mine over a service that fails: the kit's words for the failure with Retry, which reads the
    // listener's data again and shows it.
    void failedMineOffersRetry_data() { QmlScreenStage::addDesktopSizes(); }
    void failedMineOffersRetry() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY(startFailing(s, size));
        QVERIFY(s.openPage());
        QQuickItem* mine = s.showTab(5, u"netease-mine-tab"_qs);
        QVERIFY(mine);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-retry"_qs), 15'000);
        auto* state = qvariant_cast<StreamingLoadState*>(
            qvariant_cast<QObject*>(mine->property("controller"))->property("loadState"));
        QVERIFY(state && state->failed());
        QCOMPARE(s.text(u"netease-mine-error"_qs), StreamingFailureText::message(state->failure(), u"en"_qs));
        QVERIFY(!s.text(u"netease-mine-error"_qs).startsWith(homeTexts("en").neteasePlaylistLoadFailed(QString())));
        QVERIFY(!s.shot(u"netease_mine_failed_"_qs + suffix).isEmpty());

        const QString profilePath = u"/openapi/music/basic/user/profile/get/v2"_qs;
        const int reads = s.openApi.requestCount(profilePath);
        s.openApi.overrideBody.reset();
        QVERIFY(s.waitClick(u"netease-mine-retry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(profilePath) > reads, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.text(u"netease-mine-nickname"_qs), u"Lin"_qs, 10'000);
        QTRY_VERIFY(!s.item(u"netease-mine-retry"_qs));
        QVERIFY(!state->failed());
    }

    // Every OpenAPI call fails: the stand-in rows show with the notice once, and a
    // stand-in pressed on either tab loads the home again instead of opening nothing.
    void failedHomeSaysSoAndStandInsReload_data() { QmlScreenStage::addDesktopSizes(); }
    void failedHomeSaysSoAndStandInsReload() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY(startFailing(s, size));
        const QString notice = homeTexts("en").refreshFailedShowCache();
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-playlists-0"_qs), 15'000);
        QCOMPARE(s.field(u"netease-card-playlists-0"_qs, u"id"_qs).toString(), u"playlist_1"_qs);
        QTRY_VERIFY(s.toastShows(notice));
        QCOMPARE(s.screen.app().toasts().messages().count(notice), 1);
        // The stand-in lanes run to the row's end as loaded ones do: a short lane's cards share its width.
        QQuickItem* recommend = s.item(u"netease-recommend-list"_qs);
        QVERIFY(recommend);
        const QStringList lanes{u"playlists"_qs, u"artists"_qs, u"albums"_qs};
        for (const QString& lane : lanes) {
            // The lane's section at the list's top (ListView.Beginning): heart, playlists, artists, charts, albums.
            const int index = lane == u"playlists" ? 1 : lane == u"artists" ? 2 : 4;
            QMetaObject::invokeMethod(recommend, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 0));
            QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-%1-0"_qs.arg(lane)), 10'000);
            QQuickItem* section = s.item(u"netease-recommend-section-"_qs + lane);
            QVERIFY(section);
            // The lane's own end, which stops short of the floating buttons' lane.
            QQuickItem* row = nullptr;
            for (QQuickItem* child : section->childItems())
                if (child->inherits("QQuickListView")) row = child;
            QVERIFY(row);
            const qreal end = row->mapRectToScene(QRectF(0, 0, row->width(), 1)).right();
            int last = 0;
            while (s.item(u"netease-card-%1-%2"_qs.arg(lane).arg(last + 1))) ++last;
            QQuickItem* card = s.item(u"netease-card-%1-%2"_qs.arg(lane).arg(last));
            const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            QVERIFY2(r.right() >= end - 1, qPrintable(u"%1 ends at %2 of %3"_qs.arg(lane).arg(r.right()).arg(end)));
        }
        QMetaObject::invokeMethod(recommend, "positionViewAtBeginning");
        QVERIFY(s.waitAtRest(u"netease-card-playlists-0"_qs));
        QVERIFY(!s.shot(u"netease_recommend_failed_"_qs + suffix).isEmpty());

        // The ranking tab's stand-in chart, pressed while the service is still down: one more load, no page.
        QVERIFY(s.showTab(2, u"netease-ranking-tab"_qs));
        QTRY_VERIFY(s.item(u"netease-chart-official-0"_qs));
        const QString chartsPath = u"/openapi/music/basic/toplist/get/v2"_qs;
        const int chartLoads = s.openApi.requestCount(chartsPath);
        QVERIFY(chartLoads > 0);
        QVERIFY(s.waitClick(u"netease-chart-official-0"_qs));
        QTRY_COMPARE(s.openApi.requestCount(chartsPath), chartLoads + 1);
        QCOMPARE(s.topRouteName(), u"NetEaseMusicPage"_qs);
        QObject* provider = qvariant_cast<QObject*>(s.item(u"netease-ranking-tab"_qs)->property("provider"));
        QTRY_VERIFY_WITH_TIMEOUT(!provider->property("isLoading").toBool(), 15'000);

        // Back up: a stand-in playlist pressed on the recommend tab loads the home again, and no notice follows.
        s.openApi.overrideBody.reset();
        QVERIFY(s.showTab(0, u"netease-recommend-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!s.toastShows(notice), 10'000);
        const QString playlistsPath = u"/openapi/music/basic/recommend/playlist/get"_qs;
        const int playlistLoads = s.openApi.requestCount(playlistsPath);
        QVERIFY(s.waitClick(u"netease-card-playlists-0"_qs));
        QTRY_COMPARE(s.openApi.requestCount(playlistsPath), playlistLoads + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!provider->property("isLoading").toBool(), 15'000);
        QVERIFY(!s.toastShows(notice));
        QCOMPARE(s.topRouteName(), u"NetEaseMusicPage"_qs);
    }

    // A chart whose list entry brings its first songs along ("tracks") opens by its id, pressed on
    // the ranking tab and on the recommend tab: its playlist's songs, and no search for its title.
    void chartWithPreviewTracksOpensByItsId() {
        HomeStage s;
        // The list names the chart by number, and its tracks are songs with ids of their own.
        const QString id = u"3779629"_qs;
        const QJsonArray tracks{
            QJsonObject{{u"id"_qs, 101}, {u"name"_qs, u"Fresh One"_qs}, {u"artists"_qs, QJsonArray{QJsonObject{{u"name"_qs, u"Ann"_qs}}}}},
            QJsonObject{{u"first"_qs, u"Fresh Two"_qs}, {u"second"_qs, u"Bo"_qs}}};
        s.catalogue.toplists = {QJsonObject{{u"id"_qs, 3779629}, {u"name"_qs, u"New songs chart"_qs},
                                            {u"category"_qs, u"OFFICIAL"_qs}, {u"updateFrequency"_qs, u"Daily"_qs},
                                            {u"tracks"_qs, tracks}}};
        s.catalogue.chartSongs.insert(id, FakeNetEaseCatalogue::songs(u"new-s"_qs, 6));
        s.catalogue.playlistHeaders.insert(id, FakeNetEaseCatalogue::playlistRecord(id, u"New songs chart"_qs, 6));
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.openPage());
        const QString detailPath = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
        const QString searchPath = u"/openapi/music/basic/search/song/get/v3"_qs;
        const auto opensByItsId = [&](const QString& card) {
            if (!s.waitAtRest(card) || !s.waitClick(card)) return false;
            if (!QTest::qWaitFor([&] { return s.item(u"netease-toplist-song-5"_qs) != nullptr; }, 15'000)) return false;
            const QList<QJsonObject> asked = s.openApi.bizContents(detailPath);
            return !asked.isEmpty() && asked.last().value(u"playlistId"_qs).toString() == id &&
                   s.openApi.requestCount(searchPath) == 0;
        };
        QVERIFY(s.showTab(2, u"netease-ranking-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-chart-official-0"_qs), 15'000);
        QVERIFY(opensByItsId(u"netease-chart-official-0"_qs));
        QVERIFY(s.leaveAtRest(u"netease-detail-back"_qs, u"netease-toplist-detail-page"_qs));

        // The same chart among the recommend tab's charts (its fourth section).
        QVERIFY(s.showTab(0, u"netease-recommend-tab"_qs));
        QQuickItem* sections = s.item(u"netease-recommend-list"_qs);
        QVERIFY(sections);
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-recommend-section-heart"_qs), 15'000);
        QMetaObject::invokeMethod(sections, "positionViewAtIndex", Q_ARG(int, 3), Q_ARG(int, 0));  // ListView.Beginning
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-toplists-0"_qs), 10'000);
        const int details = int(s.openApi.bizContents(detailPath).size());
        QVERIFY(opensByItsId(u"netease-card-toplists-0"_qs));
        QCOMPARE(int(s.openApi.bizContents(detailPath).size()), details + 1);
    }

    // The mine tab names only the quality the player names: its answer when the catalogue's calls
    // fail, and "Unknown" when the player cannot say either, never a quality of its own.
    void mineTabShowsOnlyThePlayersQuality_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the player says lossless") << QByteArray(R"({"code":200,"data":{"defaultQualityKey":"lossless"}})")
                                                  << homeTexts("en").neteasePlaybackQualityLossless();
        QTest::newRow("the player cannot say") << QByteArray() << homeTexts("en").unknown();
    }
    void mineTabShowsOnlyThePlayersQuality() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        HomeStage s;
        s.openApi.overrideBody = QByteArrayLiteral(R"({"code":500,"message":"service down"})");
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.player.setRoute("POST", u"/netease/music/quality"_qs,
                          reply.isEmpty() ? FakeReply::withStatus(500, R"({"code":500})") : FakeReply::json(reply));
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.text(u"netease-mine-quality-name"_qs), shown, 10'000);
        QVERIFY(s.player.requestCount(u"/netease/music/quality"_qs) > 0);
        QVERIFY(s.text(u"netease-mine-quality-name"_qs) != homeTexts("en").neteasePlaybackQualityDolby());
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHomeTabs)
#include "tst_screen_netease_music_home_tabs.moc"
