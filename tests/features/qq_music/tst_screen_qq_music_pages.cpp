#include "connected_shell_stage.h"
#include "fake_cover_reply.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "my_app.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "data/services/device_api/api_service.h"
#include <QQmlEngine>
#include <QScopeGuard>
#include "platform/preferences_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The QQ Music pages the section opens, over the real root and a loopback
// player: a playlist, an album and the personal list with their plays and
// collect, the introduction, the rank page, and the search page with its
// history, tabs, paging and retry; every play and collect in the player's log.
namespace qq_pages_test {
struct PagesStage : ConnectedShellStage {
    FakePlayerQqMusic qq;
    ~PagesStage() { player.stop(); }

    bool start() {
        if (!serveHandshake("SN-QQP", R"({"httpNowPlayingV2":true})")) return false;
        qq.install(player);
        return showAndConnect();
    }
    MainTabController* tabs() const { return qvariant_cast<MainTabController*>(item("shell")->property("controller")); }
    QString text(const QString& name) const {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QString();
    }
    QJsonObject body(const QString& path) const {
        const QList<RecordedRequest> r = player.requests(path);
        return r.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(r.last().body).object();
    }
    // The section's language, read once it shows.
    QString locale;
    QString localeName() const { return locale; }
    QString ui(const QString& text) const { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName())), text); }
    QString uiError(const QString& text) const { return localizeUiError(UiTextContext::forLocale(QLocale(localeName())), text); }
    bool toasted(const QString& text) { return screen.app().toasts().messages().contains(text); }
    QObject* controllerOf(const QString& page) const { return item(page)->property("controller").value<QObject*>(); }
    bool openSection() {
        tabs()->tabTap(1);
        if (!waitFor("discoverScreen")) return false;
        if (!QTest::qWaitFor([&] { return settled("discoverScreen"); }, 10'000)) return false;
        if (!screen.app().appNavigator().push(item("discoverScreen"), QStringLiteral("QqMusicPage"))) return false;
        if (!waitFor("qq-tile-rec:treasures-0", 15'000)) return false;
        locale = item("qq-music-page")->property("controller").value<QObject*>()->property("localeName").toString();
        return !locale.isEmpty();
    }
    bool both(const QString& name, const QString& waitName) {
        if (!resizeTo(QSize(420, 860)) || !waitFor(waitName) || !QuickItems::waitAtRest(window) || shot(name + "_420x860").isEmpty())
            return false;
        return resizeTo(QSize(1180, 820)) && waitFor(waitName) && QuickItems::waitAtRest(window) &&
               !shot(name + "_1180x820").isEmpty();
    }
    // The same at a desktop's common window and the app's narrowest one, back at the default size after.
    bool desktop(const QString& name, const QString& waitName) {
        for (const QSize size : {QSize(720, 900), QSize(1440, 900)})
            if (!resizeTo(size) || !waitFor(waitName) || !QuickItems::waitAtRest(window) ||
                shot(QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height())).isEmpty())
                return false;
        return resizeTo(QSize(1180, 820)) && waitFor(waitName) && QuickItems::waitAtRest(window);
    }
    // Back from a pushed page to the one under it.
    bool backFrom(const QString& page, const QString& back) {
        return pressAtRest(back) && QTest::qWaitFor([&] { return !item(page); }, 10'000);
    }
    // Scrolls the list `name` so that `target` stands in its upper part, as a swipe would.
    bool scrollTo(const QString& list, const QString& target) {
        QQuickItem* l = item(list);
        QQuickItem* t = item(target);
        if (!l || !t) return false;
        const qreal y = t->mapToItem(l->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        l->setProperty("contentY", y - 20);
        return QuickItems::waitForFrame(window);
    }
    // The sheet `name` stands, nothing else in the window still slides or fades.
    bool popupShown(const QString& name) { return waitFor(name) && QuickItems::waitAtRest(window) && waitAtRest(name); }
    bool sheetClosed(const QString& name) {
        return QTest::qWaitFor([&] { return !item(name) || !item(name)->isVisible(); }, 10'000) &&
               QuickItems::waitAtRest(window);
    }
    QString optionLabel(const QString& name) const {
        QQuickItem* i = item(name);
        return i ? i->property("modelData").toMap().value("label").toString() : QString();
    }
    // The second button's heart and label lie inside it and clear of Play All.
    bool secondClearOfPlayAll() {
        QQuickItem* play = item("qq-detail-play-all");
        QQuickItem* second = item("qq-detail-second");
        QQuickItem* content = item("qq-detail-second-content");
        if (!play || !second || !content || !QuickItems::waitForFrame(window)) return false;
        const QRectF playRect = play->mapRectToScene(QRectF(0, 0, play->width(), play->height()));
        const QRectF secondRect = second->mapRectToScene(QRectF(0, 0, second->width(), second->height()));
        const QRectF contentRect = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        return secondRect.contains(contentRect) && !contentRect.intersects(playRect) && !secondRect.intersects(playRect);
    }
    // Scrolls a list to its end, as a swipe would.
    bool scrollToEnd(const QString& name) {
        QQuickItem* l = item(name);
        if (!l) return false;
        QMetaObject::invokeMethod(l, "positionViewAtEnd");
        return QuickItems::waitForFrame(window);
    }
};
}  // namespace qq_pages_test

using qq_pages_test::PagesStage;

class TestScreenQqMusicPages : public QObject {
    Q_OBJECT
    std::unique_ptr<PagesStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<PagesStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->resizeTo(QSize(1180, 820)));
        QVERIFY(m_stage->openSection());
    }
    void cleanupTestCase() { m_stage.reset(); }

    // A playlist: its songs, play all as the playlist, a row from itself, a refused collect and
    // a confirmed one, the description into the introduction page.
    void playlistDetail() {
        PagesStage& s = *m_stage;
        s.qq.detailPages = 2;
        s.qq.detailExtra = QJsonObject{{"folderId", "9001"}, {"description", "Songs for a long drive.\nAll night."},
                                       {"tags", QJsonArray{" drive", "drive", "", "night"}},
                                       {"favoriteCount", 12345}, {"listenCount", 0}};
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-feature-million"));
        QVERIFY(s.waitFor("qq-detail-row-4", 15'000));
        QCOMPARE(s.player.requests("/qq/music/detail/playlist").first().queryValue("cursor"), QString());
        QCOMPARE(s.text("qq-detail-title"), QString("Detail playlist"));
        QVERIFY(s.item("qq_music_detail_description_link")->isVisible());
        QVERIFY(s.both("qq_pages_playlist", "qq-detail-row-4"));

        // Near the end the next page follows, by the cursor the first one gave.
        QVERIFY(s.scrollToEnd("qq-detail-list"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/playlist"), 2, 10'000);
        QCOMPARE(s.player.requests("/qq/music/detail/playlist").last().queryValue("cursor"), QString("c1"));
        QVERIFY(s.waitFor("qq-detail-row-9"));

        QVERIFY(s.pressAtRest("qq-detail-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("sourceType").toString(), QString("playlist"));
        QCOMPARE(s.body("/qq/music/playlist").value("folderId").toString(), QString("9001"));

        QVERIFY(s.scrollTo("qq-detail-list", "qq-detail-row-2"));
        QVERIFY(s.pressAtRest("qq-detail-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 2, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("selectedSong").toObject().value("songMid").toString(), QString("qqmid2"));

        // Refused: the button keeps "收藏" and the user is told.
        QMetaObject::invokeMethod(s.item("qq-detail-list"), "positionViewAtBeginning");
        QVERIFY(QuickItems::waitForFrame(s.window));
        s.qq.refuseCollect = true;
        QVERIFY(s.pressAtRest("qq-detail-second"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted(s.uiError(u"收藏状态更新失败"_qs)), 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/playlist/favorite/set"), 1);
        QCOMPARE(s.item("qq-detail-second")->property("label").toString(), s.ui(u"收藏"_qs));
        s.qq.refuseCollect = false;
        QVERIFY(s.pressAtRest("qq-detail-second"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-detail-second")->property("label").toString(), s.ui(u"已收藏"_qs), 10'000);
        // The longer label stays inside its own button, clear of the green Play All.
        QVERIFY(s.secondClearOfPlayAll());
        QVERIFY(!s.shot("qq_pages_playlist_collected_1180x820").isEmpty());
        QCOMPARE(s.body("/qq/music/playlist/favorite/set").value("isFavorite"), QJsonValue(true));

        // The description opens the introduction: one tag a word, the saves, a play count of 0.
        QVERIFY(s.pressAtRest("qq_music_detail_description_link"));
        QVERIFY(s.waitFor("qq_music_playlist_introduction_page"));
        QVERIFY(s.item("qq-introduction-tags")->isVisible());
        QCOMPARE(s.item("qq_music_playlist_introduction_page")->property("visibleTags").toStringList(),
                 (QStringList{"drive", "night"}));
        QVERIFY(s.item("qq_music_playlist_introduction_favorite_count")->isVisible());
        QVERIFY(s.item("qq_music_playlist_introduction_listen_count")->isVisible());
        QCOMPARE(s.text("qq_music_playlist_introduction_description"), QString("Songs for a long drive.\nAll night."));
        QVERIFY(s.both("qq_pages_introduction", "qq_music_playlist_introduction_description"));
        QVERIFY(s.backFrom("qq_music_playlist_introduction_page", "qq-detail-back"));
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        s.qq.detailExtra = {};
        s.qq.detailPages = 1;
    }

    // An album from the zone tab: play all as the album by its number; the description in a dialog.
    void albumDetail() {
        PagesStage& s = *m_stage;
        s.qq.detailExtra = QJsonObject{{"albumId", "7"}, {"albumMid", "amid7"}};
        QVERIFY(s.pressAtRest("qq-tab-1"));
        QVERIFY(s.waitFor("qq-tile-zone:1-0", 10'000));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-tile-zone:1-0"));
        QVERIFY(s.waitFor("qq-detail-row-4", 15'000));
        QCOMPARE(s.player.requests("/qq/music/detail/album").first().queryValue("page"), QString("0"));
        // The songs name their singer: the link, not the description.
        QVERIFY(s.item("qq_music_detail_artist_link")->isVisible());
        QVERIFY(s.both("qq_pages_album", "qq-detail-row-4"));
        QVERIFY(s.pressAtRest("qq-detail-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.body("/qq/music/playlist");
        QCOMPARE(play.value("sourceType").toString(), QString("album"));
        QCOMPARE(play.value("albumId"), QJsonValue(7));
        QCOMPARE(play.value("albumMid").toString(), QString("amid7"));
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        s.qq.detailExtra = {};
        QVERIFY(s.pressAtRest("qq-tab-0"));
        QVERIFY(s.waitFor("qq-tile-rec:treasures-0", 10'000));
    }

    // The more sheets: an album's collect (the sheet stays open and follows the player), add all
    // and singer; a playlist's collect and add all. The album stands over its cover's colours.
    void moreSheets() {
        PagesStage& s = *m_stage;
        // Covers drawn as the app draws them: through the artwork provider.
        if (!s.screen.engine().imageProvider(QStringLiteral("artwork")))
            s.screen.engine().addImageProvider(QStringLiteral("artwork"),
                                               new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                                   s.screen.app().deviceArtwork(), s.screen.app().api().network())));
        const QString cover = s.player.baseUrl().toString() + u"/cover/qq-7.png"_qs;
        s.player.setRouteHandler("GET", "/cover/qq-7.png",
                                 [](const RecordedRequest&) { return fakeCoverReply(QColor("#B0452A")); });
        s.qq.detailExtra = QJsonObject{{"albumId", "7"}, {"albumMid", "amid7"}, {"artworkUrl", cover}};
        QVERIFY(s.pressAtRest("qq-tab-1"));
        QVERIFY(s.waitFor("qq-tile-zone:1-0", 10'000));
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-tile-zone:1-0"));
        QVERIFY(s.waitFor("qq-detail-row-4", 15'000));
        QObject* detail = s.controllerOf("qq-content-detail-page");
        QTRY_COMPARE_WITH_TIMEOUT(detail->property("gradient").toList().size(), 2, 15'000);
        // The background's top is the cover's colour, no longer the fallback.
        const QColor top = s.item("qq-detail-background")->property("resolvedTop").value<QColor>();
        QVERIFY(top != QColor("#2C3A33"));
        QVERIFY2(top.red() > top.blue(), qPrintable(top.name()));
        QVERIFY(s.both("qq_pages_album_cover_colours", "qq-detail-row-4"));

        QVERIFY(s.pressAtRest("qq-detail-top-more"));
        QVERIFY(s.popupShown("qq-list-sheet"));
        QVERIFY(!s.item("qq-song-sheet") || !s.item("qq-song-sheet")->isVisible());
        QCOMPARE(s.text("qq-list-sheet-title"), QString("Detail album"));
        QCOMPARE(s.optionLabel("qq-list-sheet-option-collect"), QString(u"收藏专辑"_qs));
        QVERIFY(!s.shot("qq_pages_album_sheet_1180x820").isEmpty());
        QVERIFY(s.click("qq-list-sheet-option-collect"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/album/favorite/set"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/album/favorite/set").value("isFavorite"), QJsonValue(true));
        QTRY_COMPARE_WITH_TIMEOUT(s.optionLabel("qq-list-sheet-option-collect"), QString(u"取消收藏专辑"_qs), 10'000);
        QVERIFY(s.item("qq-list-sheet")->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted(s.uiError(u"已收藏专辑"_qs)), 10'000);
        QCOMPARE(s.item("qq-detail-second")->property("label").toString(), s.ui(u"已收藏"_qs));
        QVERIFY(s.click("qq-list-sheet-option-addAll"));
        QVERIFY(s.sheetClosed("qq-list-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/list/add"), 1, 10'000);
        QCOMPARE(QJsonDocument::fromJson(s.player.requests("/qq/music/list/add").last().body).object()
                     .value("tracks").toArray().size(), 5);

        QVERIFY(s.pressAtRest("qq-detail-top-more"));
        QVERIFY(s.popupShown("qq-list-sheet"));
        QVERIFY(s.click("qq-list-sheet-option-artist"));
        QVERIFY(s.sheetClosed("qq-list-sheet"));
        QVERIFY(s.waitFor("qq-artist-detail-page", 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/artist") >= 1, 10'000);
        QVERIFY(s.backFrom("qq-artist-detail-page", "qq-detail-back"));
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        QVERIFY(s.pressAtRest("qq-tab-0"));
        QVERIFY(s.waitFor("qq-tile-rec:treasures-0", 10'000));

        // A playlist's sheet: collect by its folder, add all; pictured small.
        s.qq.detailExtra = QJsonObject{{"folderId", "9001"}, {"artworkUrl", cover}, {"description", "Night drive."}};
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-feature-million"));
        QVERIFY(s.waitFor("qq-detail-row-4", 15'000));
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.pressAtRest("qq-detail-top-more"));
        QVERIFY(s.popupShown("qq-list-sheet"));
        QVERIFY(!s.item("qq-list-sheet-option-artist"));
        QVERIFY(!s.shot("qq_pages_playlist_sheet_420x860").isEmpty());
        QVERIFY(s.click("qq-list-sheet-option-collect"));
        QTRY_COMPARE_WITH_TIMEOUT(s.optionLabel("qq-list-sheet-option-collect"), QString(u"取消收藏歌单"_qs), 10'000);
        QCOMPARE(s.body("/qq/music/playlist/favorite/set").value("folderId").toVariant().toString(), QString("9001"));
        QVERIFY(s.click("qq-list-sheet-option-addAll"));
        QVERIFY(s.sheetClosed("qq-list-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/list/add"), 1, 10'000);
        // Its introduction stands over the same cover's colours.
        QVERIFY(s.pressAtRest("qq_music_detail_description_link"));
        QVERIFY(s.waitFor("qq-introduction-background"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-introduction-background")->property("resolvedTop").value<QColor>() !=
                                     QColor("#2C3A33"),
                                 15'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("qq_pages_introduction_cover_colours_420x860").isEmpty());
        QVERIFY(s.backFrom("qq_music_playlist_introduction_page", "qq-detail-back"));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        s.qq.detailExtra = {};
    }

    // The personal list from the for-you banner: the banner's song first; shuffle plays a queue.
    void personalDetail() {
        PagesStage& s = *m_stage;
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-for-you"));
        QVERIFY(s.waitFor("qq-detail-row-5", 15'000));
        QCOMPARE(s.player.requestCount("/qq/music/recommend/personal/songs"), 1);
        QCOMPARE(s.item("qq-detail-row-0")->property("song").value<QqMusicRowRecord>().title, QString("QQ Song 20"));
        QCOMPARE(s.item("qq-detail-second")->property("label").toString(), s.ui(u"随机播放"_qs));
        QVERIFY(s.both("qq_pages_personal", "qq-detail-row-5"));
        QVERIFY(s.pressAtRest("qq-detail-second"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("tracks").toArray().size(), 6);
        QCOMPARE(s.body("/qq/music/playlist").value("currentIndex").toInt(), 0);
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
    }

    // The personal list refused (the player signed out of QQ Music): over the failure Play All
    // and Shuffle are both held back, dimmed, and neither press sends a play.
    void aFailedPersonalListPlaysNothing() {
        PagesStage& s = *m_stage;
        s.player.clearLog();
        s.qq.detailCode = 401;
        const auto restore = qScopeGuard([&] { s.qq.detailCode = 200; });  // the next slots' lists load
        QVERIFY(s.pressAtRest("qq-for-you"));
        QVERIFY(s.waitFor("qq-detail-state", 15'000));
        QObject* detail = s.controllerOf("qq-content-detail-page");
        QVERIFY(detail);
        QTRY_COMPARE_WITH_TIMEOUT(detail->property("songsState").toString(), u"retry"_qs, 15'000);
        QVERIFY(s.waitAtRest("qq-detail-second"));
        QCOMPARE(s.item("qq-detail-second")->property("label").toString(), s.ui(u"随机播放"_qs));
        for (const char* button : {"qq-detail-play-all", "qq-detail-second"})
            QVERIFY2(!s.item(button)->property("active").toBool(), button);
        QVERIFY(s.item("qq-detail-second")->opacity() < 1);
        QVERIFY(s.click("qq-detail-second"));
        QVERIFY(QMetaObject::invokeMethod(detail, "pressSecond"));
        QVERIFY(QMetaObject::invokeMethod(detail, "playAll"));
        QVERIFY(QuickItems::waitForFrame(s.window));
        QCOMPARE(s.player.requestCount("/qq/music/playlist"), 0);
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
    }

    // The rank page in its groups; a rank's cover opens that rank's list.
    void rankPage() {
        PagesStage& s = *m_stage;
        s.player.clearLog();
        QVERIFY(s.pressAtRest("qq-feature-rank"));
        QVERIFY(s.waitFor("qq-tile-rank:0-1", 15'000));
        QVERIFY(s.item("qq-tile-rank:1-0"));
        QVERIFY(!s.item("qq-tile-rank:2-0"));  // the empty group is left out
        QVERIFY(s.both("qq_pages_rank", "qq-tile-rank:1-0"));
        QVERIFY(s.pressAtRest("qq-tile-rank:0-1"));
        QVERIFY(s.waitFor("qq-detail-row-0", 15'000));
        QCOMPARE(s.player.requests("/qq/music/detail/rank").last().queryValue("rankId"), QString("26"));
        QCOMPARE(s.item("qq-detail-second")->property("label").toString(), s.ui(u"随机播放"_qs));
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        QVERIFY(s.backFrom("qq-rank-page", "qq-listing-back"));
    }

    // The search page from the section's bar: the trimmed query first in the history, the songs
    // tab pages near its end, a failed page waits for its retry, an album hit opens its page.
    void searchPage() {
        PagesStage& s = *m_stage;
        s.screen.app().preferenceStore().setValue("qq_music_search_history",
                                                  QStringList{"x1", "abc", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"});
        QVERIFY(s.pressAtRest("qq-search"));
        QVERIFY(s.waitFor("qq-search-page"));
        QVERIFY(s.waitFor("qq-search-history-9"));
        QVERIFY(!s.item("qq-search-history-10"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-search-hot-1"), 10'000);
        QVERIFY(s.both("qq_pages_search_landing", "qq-search-hot-1"));
        s.player.clearLog();
        QVERIFY(s.typeText("qq-search-field", "  abc "));
        QVERIFY(s.pressAtRest("qq-search-submit"));
        QVERIFY(s.waitFor("qq-search-hit-1-0", 15'000));
        const QStringList history = s.screen.app().preferenceStore().value("qq_music_search_history").toStringList();
        QCOMPARE(history.mid(0, 3), (QStringList{"abc", "x1", "x2"}));
        QCOMPARE(history.size(), 10);
        QCOMPARE(s.player.requests("/qq/music/search/songs").first().queryValue("keyword"), QString("abc"));
        QVERIFY(s.both("qq_pages_search_results", "qq-search-hit-1-0"));

        // The songs tab: 240 px before its end the next page, which fails and waits for its retry.
        s.qq.failingSearchPages = {1};
        QVERIFY(s.pressAtRest("qq-search-tab-1"));
        QVERIFY(s.waitFor("qq-search-row-0"));
        const int asked = s.player.requestCount("/qq/music/search/songs");
        QVERIFY(s.scrollToEnd("qq-search-list"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-search-more-retry") && s.item("qq-search-more-retry")->isVisible(), 10'000);
        QCOMPARE(s.player.requests("/qq/music/search/songs").last().queryValue("page"), QString("1"));
        const int failed = s.player.requestCount("/qq/music/search/songs");
        QVERIFY(failed > asked);
        // Another tab and back: the failed page still waits for its Retry; the list's end asks nothing.
        QVERIFY(s.pressAtRest("qq-search-tab-0"));
        QVERIFY(s.pressAtRest("qq-search-tab-1"));
        QVERIFY(s.waitFor("qq-search-row-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-search-more-retry") && s.item("qq-search-more-retry")->isVisible(), 10'000);
        QVERIFY(s.scrollToEnd("qq-search-list"));
        QVERIFY(s.waitAtRest("qq-search-more-retry"));
        QCOMPARE(s.player.requestCount("/qq/music/search/songs"), failed);
        s.qq.failingSearchPages = {};
        QVERIFY(s.scrollToEnd("qq-search-list"));
        QVERIFY(s.pressAtRest("qq-search-more-retry"));
        QObject* search = s.controllerOf("qq-search-page");
        QTRY_COMPARE_WITH_TIMEOUT(search->property("model").value<QObject*>()->property("count").toInt(), 30, 10'000);
        QCOMPARE(s.player.requests("/qq/music/search/songs").last().queryValue("page"), QString("1"));
        QVERIFY(s.desktop("qq_pages_search_list", "qq-search-row-0"));

        // A song plays the songs from itself.
        QVERIFY(s.pressAtRest("qq-search-tab-0"));
        QVERIFY(s.pressAtRest("qq-search-hit-1-3"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.body("/qq/music/playlist").value("currentIndex").toInt(), 3);
        // The player names the song it plays by "qq://song/<id>" alone: that hit plays, its neighbours do not.
        const auto markOf = [&](const QString& name) {
            QQuickItem* row = s.item(name);
            return row ? row->property("playbackState").toString() : QString();
        };
        s.qq.namesSongByPath = true;
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(markOf("qq-search-hit-1-3"), QString("playing"), 15'000);
        QCOMPARE(markOf("qq-search-hit-1-2"), QString("idle"));

        // Opened from the section, an album hit opens its page, where the same song's row plays.
        QVERIFY(s.scrollTo("qq-search-all", "qq-search-hit-3-0"));
        QVERIFY(s.pressAtRest("qq-search-hit-3-0"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/album"), 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/detail/album").last().queryValue("albumId"), QString("800"));
        QVERIFY(s.waitFor("qq-detail-row-3", 10'000));
        QTRY_COMPARE(markOf("qq-detail-row-3"), QString("playing"));
        QCOMPARE(markOf("qq-detail-row-2"), QString("idle"));
        s.qq.namesSongByPath = false;
        QVERIFY(s.backFrom("qq-content-detail-page", "qq-detail-back"));
        QVERIFY(s.backFrom("qq-search-page", "qq-search-back"));
    }

    // A search that fails in every kind shows one state, its failure with "重新搜索" and no tabs;
    // pressed, the same words are searched again and the hits show.
    void searchFailureOffersRetry() {
        PagesStage& s = *m_stage;
        QVERIFY(s.pressAtRest("qq-search"));
        QVERIFY(s.waitFor("qq-search-page"));
        s.qq.searchDown = true;
        // Keys typed once the page has come in land in the field, with no press on it first.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-search-field") && s.item("qq-search-field")->hasActiveFocus(), 10'000);
        for (const QChar c : u"rain"_qs) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(s.window, &press);
            QCoreApplication::sendEvent(s.window, &release);
        }
        QCOMPARE(s.item("qq-search-field")->property("text").toString(), QString("rain"));
        QVERIFY(s.pressAtRest("qq-search-submit"));
        QVERIFY(s.waitFor("qq-search-again", 15'000));
        QObject* search = s.controllerOf("qq-search-page");
        QCOMPARE(search->property("state").toString(), QString("error"));
        QVERIFY(!s.item("qq-search-message")->property("text").toString().isEmpty());
        QVERIFY(!s.item("qq-search-tab-0") && !s.item("qq-search-searching"));
        QVERIFY(s.desktop("qq_pages_search_failed", "qq-search-again"));
        s.qq.searchDown = false;
        const int asked = s.player.requestCount("/qq/music/search/songs");
        QVERIFY(s.pressAtRest("qq-search-again"));
        QVERIFY(s.waitFor("qq-search-hit-1-0", 15'000));
        QCOMPARE(s.player.requestCount("/qq/music/search/songs"), asked + 1);
        QCOMPARE(s.player.requests("/qq/music/search/songs").last().queryValue("keyword"), QString("rain"));
        QVERIFY(!s.item("qq-search-again"));
        QVERIFY(s.backFrom("qq-search-page", "qq-search-back"));
    }
};

QTEST_MAIN(TestScreenQqMusicPages)
#include "tst_screen_qq_music_pages.moc"
