#include "app_localizations.h"
#include "fake_netease_catalogue.h"
#include "netease_screen_stage.h"
#include "presentation/navigation/app_navigator.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "polish_loop_watch.h"
#include "quick_items.h"
#include "row_reading.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// NetEase's detail pages over the real root, the fake player and the fake
// OpenAPI with its generated catalogue: each opened as an opener pushes it,
// its rows, play, collect and paging controls pressed, and what reached the
// player and the OpenAPI read from their logs.
namespace {
const QString kDetailSongsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
const QString kDetailHeaderPath = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
const QString kDetailSubedPath = u"/openapi/music/basic/playlist/subed/get/v2"_qs;
const QString kDetailSubPath = u"/openapi/music/basic/playlist/sub/v2"_qs;
const QString kDetailSingle = u"/netease/music/single"_qs;
const QString kDetailSearchPath = u"/openapi/music/basic/search/song/get/v3"_qs;

struct DetailStage : NetEaseScreenStage {
    FakeNetEaseCatalogue catalogue{openApi};
    bool start() {
        if (!NetEaseScreenStage::start()) return false;
        catalogue.install();
        catalogue.playlistSongs.insert(u"big"_qs, FakeNetEaseCatalogue::tenThousandSongs());
        catalogue.playlistHeaders.insert(u"big"_qs, FakeNetEaseCatalogue::playlistRecord(u"big"_qs, u"Big Mix"_qs, 10'000));
        catalogue.playlistSongs.insert(u"pl8"_qs, FakeNetEaseCatalogue::songs(u"p"_qs, 8));
        catalogue.playlistHeaders.insert(u"pl8"_qs, FakeNetEaseCatalogue::playlistRecord(u"pl8"_qs, u"Eight"_qs, 8));
        return true;
    }
    QQuickItem* openPlaylist(const QString& id, const QString& title, const QVariantMap& extra = {}) {
        QVariantMap properties = extra;
        properties.insert(u"card"_qs, QVariantMap{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, u"Lin"_qs},
                                                  {u"resourceType"_qs, u"playlist"_qs}});
        return openPage(u"NetEasePlaylistDetailPage"_qs, properties, u"netease-playlist-detail-page"_qs);
    }
    QQuickItem* openToplist(const QString& id, const QString& title, const QString& cover = {}) {
        const QVariantMap card{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, u"Charts"_qs},
                               {u"coverUrl"_qs, cover}, {u"resourceType"_qs, u"toplist"_qs}};
        return openPage(u"NetEaseToplistDetailPage"_qs, {{u"card"_qs, card}}, u"netease-toplist-detail-page"_qs);
    }
    QObject* controllerOf(QQuickItem* page) { return qvariant_cast<QObject*>(page->property("controller")); }
    QString text(const QString& name) { return item(name) ? item(name)->property("text").toString() : QString(); }
    // The offsets of the song pages asked for the playlist `id`.
    QList<int> offsetsAsked(const QString& id = u"big"_qs) const {
        QList<int> out;
        for (const QJsonObject& biz : openApi.bizContents(kDetailSongsPath))
            if (biz.value(u"playlistId").toString() == id) out << biz.value(u"offset").toInt();
        return out;
    }
    bool shows(const QString& name) { return item(name) && item(name)->isVisible(); }
    // A drag down from the top of `list` and its release, as a finger pulls it.
    void pull(QQuickItem* list) {
        // Below the page's top bar, which lies over the list's top.
        const QPointF top = list->mapToScene(QPointF(list->width() / 2, list->height() / 4));
        QTest::mousePress(window, Qt::LeftButton, {}, top.toPoint());
        for (int i = 1; i <= 12; ++i) QTest::mouseMove(window, (top + QPointF(0, 25 * i)).toPoint(), 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, (top + QPointF(0, 300)).toPoint(), 16);
    }
    // The list scrolled as a flick would leave it.
    void scrollList(const char* method, int index = -1) {
        QQuickItem* list = item(u"netease-playlist-list"_qs);
        if (index < 0) QMetaObject::invokeMethod(list, method);
        else QMetaObject::invokeMethod(list, method, Q_ARG(int, index), Q_ARG(int, 1));  // ListView.Center
    }
};
}  // namespace

class TestScreenNetEaseDetail : public QObject {
    Q_OBJECT
private slots:
    // Pages of 100 as the list nears its end; the header pins;
    // a played row and a preparing one.
    void playlistPagesOnAndPlays() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QQuickItem* page = s.openPlaylist(u"big"_qs, u"Big"_qs);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-song-0"_qs), 10'000);
        QTRY_COMPARE(s.text(u"netease-playlist-title"_qs), u"Big Mix"_qs);
        QCOMPARE(s.offsetsAsked(), (QList<int>{0}));
        for (const QJsonObject& biz : s.openApi.bizContents(kDetailSongsPath))
            if (biz.value(u"playlistId").toString() == u"big") QCOMPARE(biz.value(u"limit").toInt(), 100);

        s.scrollList("positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(s.offsetsAsked(), (QList<int>{0, 100}), 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(qvariant_cast<QObject*>(page->property("controller"))->property("songCount").toInt(), 200,
                                  10'000);
        // Back near the top, the big title scrolled away: the bar pins.
        s.scrollList("positionViewAtIndex", 5);
        QTRY_VERIFY(s.controllerOf(page)->property("pinned").toBool());
        QVERIFY(s.waitClick(u"netease-playlist-song-5"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kDetailSingle), 1, 10'000);
        s.netease.reportPlaying(u"big6"_qs, u"Song big6"_qs, u"Artist 0"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(s.item(u"netease-playlist-song-5"_qs), u"netease-playing-cover-overlay"_qs),
                                 10'000);
        QVERIFY(s.waitClick(u"netease-playlist-song-6"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kDetailSingle), 2, 10'000);
        QTRY_VERIFY(QuickItems::findVisible(s.item(u"netease-playlist-song-6"_qs), u"netease-preparing-cover-overlay"_qs));
        QVERIFY(s.shotBoth(u"netease_playlist_pinned_"_qs));
    }

    // The 5th of 8: the older firmware gets the songs from it on, then the ones before;
    // from 1.0.6 on the player takes the playlist by its id. The tap asks the login once.
    void playlistTappedSongStartsThePlay_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("1.0.5") << u"1.0.5"_qs
                               << QStringList{u"p5"_qs, u"p6"_qs, u"p7"_qs, u"p8"_qs, u"p1"_qs, u"p2"_qs, u"p3"_qs, u"p4"_qs};
        QTest::newRow("1.0.6") << u"1.0.6"_qs << QStringList{u"pl8"_qs};
    }
    void playlistTappedSongStartsThePlay() {
        QFETCH(QString, sign);
        QFETCH(QStringList, tracks);
        DetailStage s;
        s.netease.firmwareSign = sign;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPlaylist(u"pl8"_qs, u"Eight"_qs));
        QVERIFY(s.waitFor(u"netease-playlist-song-4"_qs, 10'000));
        s.scrollList("positionViewAtIndex", 4);
        const int logins = s.player.requestCount(u"/netease/music/login"_qs);
        QVERIFY(s.waitClick(u"netease-playlist-song-4"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kDetailSingle), 1, 10'000);
        // The tap asks the player's login once: the sign-in check's answer also tells the firmware.
        QCOMPARE(s.player.requestCount(u"/netease/music/login"_qs), logins + 1);
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(s.trackIds(play), tracks);
        QCOMPARE(play.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"p5"_qs);
    }

    // Not known: the collected state is asked after the first page; a press collects.
    // The listener's own playlist shows no collect and asks nothing.
    void playlistCollect() {
        {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QQuickItem* page = s.openPlaylist(u"pl8"_qs, u"Eight"_qs);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(kDetailSubedPath) >= 1, 10'000);
        QVERIFY(s.waitClick(u"netease-detail-collect"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(kDetailSubPath), 1, 10'000);
        QCOMPARE(s.openApi.bizContents(kDetailSubPath).first().value(u"id").toString(), u"pl8"_qs);
        const S en = lookupS(u"en"_qs);
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(en.favoriteAdded()));
        QTRY_VERIFY(s.controllerOf(page)->property("collected").toBool());
        }  // one root at a time
        DetailStage own;
        QVERIFY2(own.start(), qPrintable(own.screen.errorString()));
        QVERIFY(own.openPlaylist(u"pl8"_qs, u"Eight"_qs, {{u"createdByUser"_qs, true}}));
        QVERIFY(own.waitFor(u"netease-playlist-song-7"_qs, 10'000));
        QVERIFY(!own.shows(u"netease-detail-collect"_qs));
        QCOMPARE(own.openApi.requestCount(kDetailSubedPath), 0);
    }

    // A pull while the next page is under way loads the list afresh; that page's late answer
    // is dropped: the rows are the refreshed list's and paging goes on from its first page.
    void aPullDropsTheNextPageUnderWay() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(420, 860)));
        s.catalogue.playlistSongs.insert(u"pull"_qs, FakeNetEaseCatalogue::songs(u"old"_qs, 250));
        QQuickItem* page = s.openPlaylist(u"pull"_qs, u"Pulled"_qs);
        QVERIFY(page);
        auto* model = qvariant_cast<StreamingRowModel*>(s.controllerOf(page)->property("model"));
        QVERIFY(model);
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 100, 10'000);

        s.catalogue.holdSongsOf.insert(u"pull"_qs);
        s.scrollList("positionViewAtEnd");
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.heldCount(), 1, 10'000);
        QCOMPARE(s.offsetsAsked(u"pull"_qs), (QList<int>{0, 100}));
        QVERIFY(model->loadingMore());

        // The list changed meanwhile; the pull, as a finger drags the list's top down.
        s.catalogue.playlistSongs.insert(u"pull"_qs, FakeNetEaseCatalogue::songs(u"fresh"_qs, 150));
        // Back at the very top, the top margin under the bar included.
        QQuickItem* list = s.item(u"netease-playlist-list"_qs);
        s.scrollList("positionViewAtBeginning");
        list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
        QTRY_VERIFY(list->property("atYBeginning").toBool());
        QVERIFY(QTest::qWaitFor([&] {
            if (s.offsetsAsked(u"pull"_qs).size() > 2) return true;
            if (!list->property("moving").toBool()) s.pull(list);
            return QTest::qWaitFor([&] { return s.offsetsAsked(u"pull"_qs).size() > 2; }, 3'000);
        }, 20'000));
        QCOMPARE(s.offsetsAsked(u"pull"_qs), (QList<int>{0, 100, 0}));
        QTRY_COMPARE_WITH_TIMEOUT(model->recordAt(0).value<NetEaseSongRecord>().name, u"Song fresh1"_qs, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!model->state()->loading(), 10'000);
        QCOMPARE(model->rowCount(), 100);

        // The held page answers now, with the old list's songs 101 to 200.
        QJsonArray late;
        const QJsonArray old = FakeNetEaseCatalogue::songs(u"old"_qs, 200);
        for (int i = 100; i < 200; ++i) late.append(old.at(i));
        const QJsonObject stale{{u"code"_qs, 200}, {u"data"_qs, QJsonObject{{u"records"_qs, late}}}};
        s.openApi.releaseHeld(FakeReply::json(QJsonDocument(stale).toJson()));
        // The next page goes on from the refreshed first page's end: the fresh list's last 50.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.offsetsAsked(u"pull"_qs).size() > 3) return true;
            s.scrollList("positionViewAtEnd");
            return QTest::qWaitFor([&] { return s.offsetsAsked(u"pull"_qs).size() > 3; }, 3'000);
        }, 20'000));
        QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), 150, 10'000);
        QCOMPARE(s.offsetsAsked(u"pull"_qs), (QList<int>{0, 100, 0, 100}));
        for (int i = 0; i < model->rowCount(); ++i)
            QCOMPARE(model->recordAt(i).value<NetEaseSongRecord>().name, u"Song fresh%1"_qs.arg(i + 1));
        QVERIFY(!model->hasMore());
    }

    // A next page that fails keeps the rows shown and says so at the list's end; its Retry
    // asks that page again and the list goes on.
    void aFailedNextPageKeepsTheRowsAndItsRetryLoadsIt() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(420, 860)));
        s.catalogue.playlistSongs.insert(u"more"_qs, FakeNetEaseCatalogue::songs(u"m"_qs, 150));
        QQuickItem* page = s.openPlaylist(u"more"_qs, u"More"_qs);
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(s.controllerOf(page)->property("songCount").toInt(), 100, 10'000);
        s.catalogue.failSongsOf.insert(u"more"_qs);
        s.scrollList("positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-more-retry"_qs), 10'000);
        QCOMPARE(s.offsetsAsked(u"more"_qs), (QList<int>{0, 100}));
        QCOMPARE(s.controllerOf(page)->property("songCount").toInt(), 100);
        QCOMPARE(s.text(u"netease-playlist-more-message"_qs),
                 StreamingFailureText::message(Failure{OutcomeKind::ServerError}, u"en"_qs));
        QVERIFY(!s.shows(u"netease-playlist-retry"_qs));
        QVERIFY(s.screen.app().toasts().messages().contains(lookupS(u"en"_qs).loadFailed()));
        // At the end, as the user scrolls to the words; the move alone asks nothing.
        s.scrollList("positionViewAtEnd");
        QVERIFY(s.readyForPress(u"netease-playlist-more-retry"_qs));
        QCOMPARE(s.offsetsAsked(u"more"_qs), (QList<int>{0, 100}));
        QQuickItem* retry = s.item(u"netease-playlist-more-retry"_qs);
        // The failure's toast may lie over it a moment; the press waits until Retry takes it.
        QTRY_VERIFY_WITH_TIMEOUT(QuickItems::clearOfAndPressable(s.window, retry, QRectF()), 10'000);
        QVERIFY(!s.shot(u"netease_playlist_more_failed_420x860"_qs).isEmpty());
        QVERIFY(s.click(u"netease-playlist-more-retry"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.controllerOf(page)->property("songCount").toInt(), 150, 10'000);
        QCOMPARE(s.offsetsAsked(u"more"_qs), (QList<int>{0, 100, 100}));
        QTRY_VERIFY(!s.shows(u"netease-playlist-more-retry"_qs));
    }

    // A failed first page over nothing shows the error and retry; retry loads.
    void playlistErrorAndRetry() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.catalogue.failSongsOf.insert(u"pl8"_qs);
        QVERIFY(s.openPlaylist(u"pl8"_qs, u"Eight"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-retry"_qs), 10'000);
        // The platform said it failed: the words for that, never its developer text.
        const QString shown = s.text(u"netease-playlist-message"_qs);
        QVERIFY2(shown.contains(StreamingFailureText::message(Failure{OutcomeKind::ServerError}, u"en"_qs)), qPrintable(shown));
        QVERIFY(!shown.contains(u"list down"_qs));
        QVERIFY(s.shotBoth(u"netease_playlist_error_"_qs));
        QVERIFY(s.waitClick(u"netease-playlist-retry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-song-0"_qs), 10'000);
        QCOMPARE(s.offsetsAsked(u"pl8"_qs), (QList<int>{0, 0}));
    }

    // A playlist whose songs fail shows the failure's words with Retry, never an
    // empty list or a spinner past the request's limit; Retry, pressed once the
    // host is healthy again, loads the songs.
    void playlistFaultsShowTheirWordsAndRetryLoads_data() {
        QTest::addColumn<FakeReply>("fault");
        QTest::addColumn<OutcomeKind>("kind");
        QTest::newRow("503") << FakeReply::withStatus(503, "busy") << OutcomeKind::ServerError;
        QTest::newRow("cut connection") << FakeReply::drop() << OutcomeKind::Connection;
        // The answer never comes: the client's 20 s deadline ends the wait (the page's words for it or the kind's).
        QTest::newRow("silent") << FakeReply::hang() << OutcomeKind::Timeout;
    }
    void playlistFaultsShowTheirWordsAndRetryLoads() {
        QFETCH(FakeReply, fault);
        QFETCH(OutcomeKind, kind);
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.catalogue.faultSongsOf.insert(u"pl8"_qs, fault);
        QQuickItem* page = s.openPlaylist(u"pl8"_qs, u"Eight"_qs);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-retry"_qs), 40'000);
        const QString shown = s.text(u"netease-playlist-message"_qs);
        const S en = lookupS(u"en"_qs);
        const QString words = kind == OutcomeKind::Timeout && shown.contains(en.neteasePlaylistSongsLoadTimeout())
                                  ? en.neteasePlaylistSongsLoadTimeout()
                                  : StreamingFailureText::message(Failure{kind}, u"en"_qs);
        QVERIFY2(shown == en.neteasePlaylistLoadFailed(words), qPrintable(shown));
        QVERIFY(!s.shows(u"netease-playlist-loading"_qs));
        QVERIFY(!s.shows(u"netease-playlist-song-0"_qs));
        QVERIFY(qvariant_cast<StreamingListPage*>(s.controllerOf(page)->property("list"))->state()->failed());
        // Play All has nothing to play over the failed list.
        QVERIFY(!s.item(u"netease-detail-play-all"_qs)->isEnabled());
        if (kind == OutcomeKind::ServerError) QVERIFY(s.shotBoth(u"netease_playlist_failed_"_qs));
        s.catalogue.faultSongsOf.clear();
        const int asked = s.offsetsAsked(u"pl8"_qs).size();
        QVERIFY(s.waitClick(u"netease-playlist-retry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-song-0"_qs), 10'000);
        QCOMPARE(s.offsetsAsked(u"pl8"_qs).size(), asked + 1);
        QVERIFY(!s.shows(u"netease-playlist-retry"_qs));
        QTRY_VERIFY(s.item(u"netease-detail-play-all"_qs)->isEnabled());
    }

    // In Arabic the page mirrors: the back button stands at the right edge, a row's
    // cover at its right and its title left of the cover.
    void playlistMirrorsInArabic() {
        DetailStage s;
        s.screen.app().localeProvider().setLanguageTag(u"ar"_qs);
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPlaylist(u"pl8"_qs, u"Eight"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-playlist-song-0"_qs), 10'000);
        const qreal width = s.window->width();
        const auto sceneX = [&](QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, 0)).x(); };
        QQuickItem* back = s.item(u"netease-detail-back"_qs);
        QVERIFY(back);
        QVERIFY2(sceneX(back) > width / 2, qPrintable(QString::number(sceneX(back))));
        QQuickItem* row = s.item(u"netease-playlist-song-0"_qs);
        QQuickItem* title = QuickItems::findVisible(row, u"netease-detail-song-title"_qs);
        QVERIFY(title);
        QVERIFY2(sceneX(title) < sceneX(row) + row->width() / 2, "the title stands left of the cover");
        // Each Latin title's text stands beside its cover, not at the row's far left.
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            QVERIFY(s.resizeTo(size));
            QVERIFY(QuickItems::waitAtRest(s.window));
            for (int i = 0; i < 3; ++i) {
                QQuickItem* song = s.item(QStringLiteral("netease-playlist-song-%1").arg(i));
                const QString wrong = RowReading::fromItsCover(song, QuickItems::findVisible(song, u"netease-detail-song-cover"_qs),
                                                               QuickItems::findVisible(song, u"netease-detail-song-title"_qs), true);
                QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1x%2, row %3: ").arg(size.width()).arg(size.height()).arg(i) + wrong));
            }
        }
        QVERIFY(s.shotBoth(u"netease_playlist_arabic_"_qs));
    }

    // In Arabic a playlist or chart page comes to rest at both sizes with songs that carry tags and
    // the liked heart before their artist: the rows show, frames keep coming and no polish loop is
    // reported (a second line sized from its own mirrored x never settled and hung the app).
    void detailPagesComeToRestInArabic_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char* kind : {"playlist", "toplist"})
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                QTest::addRow("%s %dx%d", kind, size.width(), size.height()) << QString::fromLatin1(kind) << size;
    }
    void detailPagesComeToRestInArabic() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        PolishLoopWatch polish;
        DetailStage s;
        s.screen.app().localeProvider().setLanguageTag(u"ar"_qs);
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        // Every other song a VIP one of a high quality and liked: tags and the heart lead its second line.
        QJsonArray songs = FakeNetEaseCatalogue::songs(u"t"_qs, 12);
        for (int i = 0; i < songs.size(); i += 2) {
            QJsonObject song = songs.at(i).toObject();
            song.insert(u"vipFlag"_qs, true);
            song.insert(u"vipPlayFlag"_qs, true);
            song.insert(u"isLiked"_qs, true);
            song.insert(u"liked"_qs, true);
            song.insert(u"hasHighQuality"_qs, true);
            songs.replace(i, song);
        }
        s.catalogue.playlistHeaders.insert(u"tags"_qs, FakeNetEaseCatalogue::playlistRecord(u"tags"_qs, u"Tagged"_qs, 12));
        s.catalogue.playlistSongs.insert(u"tags"_qs, songs);
        s.catalogue.chartSongs.insert(u"tags"_qs, songs);
        QQuickItem* page = kind == u"playlist" ? s.openPlaylist(u"tags"_qs, u"Tagged"_qs) : s.openToplist(u"tags"_qs, u"Tagged"_qs);
        QVERIFY(page);
        const QString rowName = u"netease-"_qs + kind + u"-song-0"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(rowName), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* row = s.item(rowName);
        // The window still draws: a layout that never settles starves the frames.
        QVERIFY(PolishLoopWatch::framesKeepComing(s.window));
        QCOMPARE(polish.loops(), 0);
        QQuickItem* artist = QuickItems::findVisible(row, u"netease-detail-song-artist"_qs);
        QVERIFY(artist);
        const QRectF line = artist->mapRectToScene(QRectF(0, 0, artist->width(), artist->height()));
        QVERIFY2(line.left() >= 0 && line.right() <= s.window->width() && line.width() > 20,
                 qPrintable(QStringLiteral("%1..%2").arg(line.left()).arg(line.right())));
        QVERIFY(!s.shot(QStringLiteral("netease_%1_arabic_rest_%2x%3").arg(kind).arg(size.width()).arg(size.height())).isEmpty());
    }

    // A player signed out of NetEase: a row's tap and Play All on a playlist or a chart say to
    // authorise on the player and send no play (it would be refused and show nothing); signed in
    // again, the same tap plays.
    void aSignedOutPlayerIsAskedBeforeAnyPlay_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("press");
        for (const char* kind : {"playlist", "toplist"})
            for (const char* press : {"row", "all"})
                QTest::addRow("%s %s", kind, press) << QString::fromLatin1(kind) << QString::fromLatin1(press);
    }
    void aSignedOutPlayerIsAskedBeforeAnyPlay() {
        QFETCH(QString, kind);
        QFETCH(QString, press);
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.catalogue.chartSongs.insert(u"pl8"_qs, FakeNetEaseCatalogue::songs(u"c"_qs, 8));
        QQuickItem* page = kind == u"playlist" ? s.openPlaylist(u"pl8"_qs, u"Eight"_qs) : s.openToplist(u"pl8"_qs, u"Eight"_qs);
        QVERIFY(page);
        const QString row = u"netease-"_qs + kind + u"-song-1"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(row), 10'000);
        s.netease.loginReply = QByteArrayLiteral(R"({"code":200,"data":{"isLogin":false}})");
        const QString authorise = lookupS(u"en"_qs).neteaseAuthorizeOnDevice();
        const int logins = s.player.requestCount(u"/netease/music/login"_qs);
        QVERIFY(s.waitClick(press == u"row" ? row : u"netease-detail-play-all"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(authorise), 10'000);
        QVERIFY(s.player.requestCount(u"/netease/music/login"_qs) > logins);
        QCOMPARE(s.player.requestCount(kDetailSingle), 0);
        s.netease.loginReply.reset();
        QVERIFY(s.waitClick(press == u"row" ? row : u"netease-detail-play-all"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kDetailSingle), 1, 10'000);
    }

    // A chart with its playlist: the blurred cover behind, ranks, a tapped song plays with the chart as source.
    void toplistPlaysASong() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        const QString cover = s.openApi.serveCover(u"chart-hot"_qs);
        QJsonObject header = FakeNetEaseCatalogue::playlistRecord(u"hot"_qs, u"Hot Chart"_qs, 12);
        header.insert(u"coverImgUrl"_qs, cover);
        header.insert(u"createTime"_qs, 1'700'000'000'000LL);
        s.catalogue.playlistHeaders.insert(u"hot"_qs, header);
        QJsonArray songs = FakeNetEaseCatalogue::songs(u"h"_qs, 12);
        for (int i = 0; i < songs.size(); ++i) songs.replace(i, s.withCover(songs.at(i).toObject()));
        s.catalogue.chartSongs.insert(u"hot"_qs, songs);
        QQuickItem* page = s.openToplist(u"hot"_qs, u"Hot"_qs, cover);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-toplist-song-3"_qs), 10'000);
        QTRY_COMPARE(s.text(u"netease-toplist-title"_qs), u"Hot Chart"_qs);
        QVERIFY(s.shows(u"netease-toplist-date"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!qvariant_cast<QImage>(s.controllerOf(page)->property("backdrop")).isNull(), 10'000);
        // The cover came over the platform client, with the CDN's browser-like headers.
        const QList<RecordedRequest> coverAsked = s.openApi.requests(QUrl(cover).path());
        QVERIFY(!coverAsked.isEmpty());
        QCOMPARE(coverAsked.first().header("Referer"), QByteArray("https://music.163.com/"));
        QVERIFY(s.waitClick(u"netease-toplist-song-1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kDetailSingle), 1, 10'000);
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(play.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"h2"_qs);
        QCOMPARE(s.trackIds(play), QStringList{u"hot"_qs});
        QVERIFY(s.shotBoth(u"netease_toplist_"_qs));
    }

    // The row under the shell's floating volume button keeps its more icon clear of it, and the icon opens the sheet.
    void songRowMoreClearsTheVolumeButton_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const QString kind : {u"playlist"_qs, u"toplist"_qs}) {
            QTest::newRow(qPrintable(kind + u" 420x860"_qs)) << kind << QSize(420, 860);
            QTest::newRow(qPrintable(kind + u" 1180x820"_qs)) << kind << QSize(1180, 820);
        }
    }
    void songRowMoreClearsTheVolumeButton() {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        s.catalogue.playlistSongs.insert(u"hot"_qs, FakeNetEaseCatalogue::songs(u"h"_qs, 40));
        s.catalogue.playlistHeaders.insert(u"hot"_qs, FakeNetEaseCatalogue::playlistRecord(u"hot"_qs, u"Hot"_qs, 40));
        s.catalogue.chartSongs.insert(u"hot"_qs, FakeNetEaseCatalogue::songs(u"h"_qs, 40));
        QQuickItem* page = kind == u"playlist" ? s.openPlaylist(u"hot"_qs, u"Hot"_qs) : s.openToplist(u"hot"_qs, u"Hot"_qs);
        QVERIFY(page);
        const QString prefix = u"netease-"_qs + kind + u"-song-"_qs;
        QVERIFY(s.waitFor(prefix + u"3"_qs, 10'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* row = QuickItems::rowAcross(s.window, button, prefix, 40);
        QVERIFY2(row, "no row lies under the volume button");
        QQuickItem* more = QuickItems::findVisible(row, u"netease-detail-song-more"_qs);
        QVERIFY(more);
        QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                     qPrintable(QuickItems::notClearOf(s.window, more, button)));
        QVERIFY(!s.shot(u"netease_"_qs + kind + u"_lane_"_qs + QString::number(size.width())).isEmpty());
        const int index = row->objectName().section(u'-', -1).toInt();
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(s.text(u"netease-song-sheet-title"_qs), u"Song h%1"_qs.arg(index + 1), 10'000);
        QCOMPARE(s.player.requestCount(kDetailSingle), 0);  // the press reached the icon, not the row
    }

    // A row's sheet shows the song's liked heart as the row has it; its like press reaches the platform,
    // and once the platform took it the row and its next sheet show the song liked. A refused like
    // says so and leaves the song unliked.
    void aRowsSheetShowsItsLikedHeartAndLikes() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QJsonArray songs = FakeNetEaseCatalogue::songs(u"lk"_qs, 2);
        QJsonObject liked = songs.at(0).toObject();
        liked.insert(u"liked"_qs, true);
        songs.replace(0, liked);
        s.catalogue.playlistSongs.insert(u"lk"_qs, songs);
        QVERIFY(s.openPlaylist(u"lk"_qs, u"Liked"_qs));
        QVERIFY(s.waitFor(u"netease-playlist-song-1"_qs, 10'000));
        const auto heartOf = [&]() -> QString {
            QQuickItem* like = s.item(u"netease-song-action-like"_qs);
            if (!like || !like->isVisible()) return {};
            for (QQuickItem* child : like->findChildren<QQuickItem*>())
                if (child->inherits("QQuickImage")) return child->property("source").toUrl().fileName();
            return {};
        };
        const auto openSheet = [&](int row) {
            return s.click(u"netease-detail-song-more"_qs, s.item(u"netease-playlist-song-"_qs + QString::number(row)));
        };
        QVERIFY(openSheet(0));
        QTRY_COMPARE_WITH_TIMEOUT(heartOf(), u"icon_heart_save.svg"_qs, 10'000);
        QVERIFY(s.shotBoth(u"netease_playlist_sheet_"_qs));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(heartOf().isEmpty(), 10'000);
        QVERIFY(openSheet(1));
        QTRY_COMPARE_WITH_TIMEOUT(heartOf(), u"icon_heart.svg"_qs, 10'000);
        const QString likePath = u"/openapi/music/basic/playlist/song/like/v2"_qs;
        s.openApi.serveData(likePath, [](const QJsonObject&) { return QJsonValue(true); });
        const auto rowHeart = [&](int row) {
            return QuickItems::findVisible(s.item(u"netease-playlist-song-"_qs + QString::number(row)),
                                           u"netease-detail-song-heart"_qs) != nullptr;
        };
        QVERIFY(rowHeart(0));
        QVERIFY(!rowHeart(1));

        // Refused: the toast says so, the song stays unliked.
        QStringList seen;  // every toast shown, however short it stays
        ToastUtils& toasts = s.screen.app().toasts();
        QObject::connect(&toasts, &ToastUtils::messagesChanged, &toasts, [&] {
            for (const QString& m : toasts.messages())
                if (!seen.contains(m)) seen << m;
        });
        s.openApi.overrideBody = QByteArrayLiteral(R"({"code":405,"message":"Too many likes today"})");
        QVERIFY(s.pressAtRest(u"netease-song-action-like"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(likePath), 1, 10'000);
        const QString refusal = lookupS(u"en"_qs).favoriteOperationException(StreamingFailureText::message(
            Failure{OutcomeKind::Refused, u"Too many likes today"_qs, 405}, u"en"_qs));
        QTRY_VERIFY2(seen.contains(refusal), qPrintable(seen.join(u" | ")));
        s.openApi.overrideBody.reset();
        s.openApi.clearLog();
        QVERIFY(!rowHeart(1));
        QTRY_VERIFY_WITH_TIMEOUT(heartOf().isEmpty(), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(openSheet(1));
        QTRY_COMPARE_WITH_TIMEOUT(heartOf(), u"icon_heart.svg"_qs, 10'000);

        QVERIFY(s.pressAtRest(u"netease-song-action-like"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(likePath), 1, 10'000);
        QVERIFY(QJsonDocument(s.openApi.bizContents(likePath).first()).toJson().contains("lk2"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(lookupS(u"en"_qs).operationSuccess()));
        QTRY_VERIFY(rowHeart(1));
        QTRY_VERIFY_WITH_TIMEOUT(heartOf().isEmpty(), 10'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(openSheet(1));
        QTRY_COMPARE_WITH_TIMEOUT(heartOf(), u"icon_heart_save.svg"_qs, 10'000);
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            QVERIFY(s.resizeTo(size) && QuickItems::waitAtRest(s.window));
            QVERIFY(!s.shot(u"netease_playlist_sheet_liked_"_qs + QString::number(size.width())).isEmpty());
        }
    }

    // A row's sheet offers the listener's own playlists in its picker: the pressed one is where the
    // platform adds the song, and the liked list is not offered.
    void aRowsSheetAddsTheSongToAPickedPlaylist() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        const QString collectPath = u"/openapi/music/basic/playlist/song/batch/like"_qs;
        s.catalogue.createdPlaylists = {FakeNetEaseCatalogue::playlistRecord(u"p-heart"_qs, u"Liked"_qs),
                                        FakeNetEaseCatalogue::playlistRecord(u"p-road"_qs, u"Road songs"_qs)};
        // The liked list is the star list's id.
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"id"_qs, u"p-heart"_qs}}; });
        s.openApi.serveData(collectPath, [](const QJsonObject&) { return QJsonObject(); });
        s.catalogue.playlistSongs.insert(u"pk"_qs, FakeNetEaseCatalogue::songs(u"pk"_qs, 2));
        QVERIFY(s.openPlaylist(u"pk"_qs, u"Picks"_qs));
        QVERIFY(s.waitFor(u"netease-playlist-song-1"_qs, 10'000));
        QVERIFY(s.click(u"netease-detail-song-more"_qs, s.item(u"netease-playlist-song-1"_qs)));
        QVERIFY(s.waitFor(u"netease-song-action-playlist"_qs, 10'000));
        QVERIFY(s.pressAtRest(u"netease-song-action-playlist"_qs));
        QVERIFY(s.waitFor(u"netease-playlist-picker-0"_qs, 10'000));
        QVERIFY(!s.item(u"netease-playlist-picker-1"_qs));
        QVERIFY(s.shotBoth(u"netease_playlist_picker_"_qs));
        QVERIFY(s.pressAtRest(u"netease-playlist-picker-0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(collectPath), 1, 10'000);
        QCOMPARE(s.openApi.bizContents(collectPath).first().value(u"playlistId"_qs).toString(), u"p-road"_qs);
        QVERIFY(QJsonDocument(s.openApi.bizContents(collectPath).first()).toJson().contains("pk2"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(lookupS(u"en"_qs).addedToNamedPlaylist(u"Road songs"_qs)));
    }
    // A chart without an id: no playlist asked, the first 100 songs its title finds;
    // collect then says it failed and sends nothing.
    void toplistWithoutIdSearchesItsTitle() {
        DetailStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openToplist(QString(), u"Blue"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.shows(u"netease-toplist-song-2"_qs), 10'000);
        QVERIFY(s.offsetsAsked(QString()).isEmpty());
        QCOMPARE(s.openApi.requestCount(kDetailHeaderPath), 0);
        const QJsonObject search = s.openApi.bizContents(kDetailSearchPath).last();
        QCOMPARE(search.value(u"keyword").toString(), u"Blue"_qs);
        QCOMPARE(search.value(u"limit").toInt(), 100);
        QVERIFY(s.waitClick(u"netease-detail-collect"_qs));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains(lookupS(u"en"_qs).favoriteOperationFailed()));
        QCOMPARE(s.openApi.requestCount(kDetailSubPath), 0);
    }
};

QTEST_MAIN(TestScreenNetEaseDetail)
#include "tst_screen_netease_detail.moc"
