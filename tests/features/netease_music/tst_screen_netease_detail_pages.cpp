#include "app_localizations.h"
#include "fake_netease_album_artist.h"
#include "fake_netease_catalogue.h"
#include "focus_walk.h"
#include "netease_screen_stage.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/screens/search/search_results_controller.h"
#include "providers/device_settings_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

// NetEase's album and artist pages over the real root, the fake player and
// the fake OpenAPI: each control pressed where it is drawn and its request
// found in a fake's log; the pages' pictures at both window sizes.
namespace {
const QString kPagesSingle = u"/netease/music/single"_qs;

struct DetailPagesStage : NetEaseScreenStage {
    FakeNetEaseCatalogue catalogue{openApi};
    FakeNetEaseAlbumArtist albumArtist{openApi};

    bool begin() {
        if (!start()) return false;
        catalogue.install();
        albumArtist.install();
        // Covers on the stand-in CDN, so the pictures show them.
        FakeNetEaseAlbumArtist::Album& album = albumArtist.albums[u"al80"_qs];
        album.picUrl = openApi.serveCover(u"al80"_qs);
        for (int i = 0; i < album.songs.size(); ++i) album.songs.replace(i, withCover(album.songs.at(i).toObject()));
        QJsonArray& artistAlbums = albumArtist.artistAlbums[u"ar30"_qs];
        for (int i = 0; i < artistAlbums.size(); ++i) {
            QJsonObject a = artistAlbums.at(i).toObject();
            a.insert(u"picUrl"_qs, openApi.serveCover(a.value(u"id"_qs).toString()));
            artistAlbums.replace(i, a);
        }
        return resizeTo(QSize(1180, 820));
    }
    // The page of `route` pushed onto Home as an opener pushes it, come to rest.
    bool pushPage(const QString& route, const QVariantMap& properties, const QString& pageName) {
        if (!waitFor(u"home-screen"_qs)) return false;
        AppNavigator& navigator = screen.app().appNavigator();
        return QTest::qWaitFor([&] {
                   return navigator.push(item(u"home-screen"_qs), route, {{u"properties"_qs, properties}}) != nullptr;
               }, 10'000) &&
               QTest::qWaitFor([&] { return settled(pageName); }, 10'000);
    }
    // `name` inside the visible item `scope`.
    QQuickItem* inside(const QString& scope, const QString& name) const {
        return QuickItems::findVisible(item(scope), name);
    }
    bool toastShown(const QString& text) {
        return QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(text); }, 10'000);
    }
    // Both window sizes' pictures of what shows now, with `name` at rest.
    bool shots(const QString& base, const QString& name) {
        if (!waitAtRest(name) || shot(base + u"_1180x820"_qs).isEmpty()) return false;
        if (!resizeTo(QSize(420, 860)) || !waitAtRest(name) || shot(base + u"_420x860"_qs).isEmpty()) return false;
        return resizeTo(QSize(1180, 820));
    }
    QStringList playedSongIds() const {
        QStringList ids;
        for (const QJsonObject& p : netease.plays()) ids << p.value(u"songId"_qs).toString(p.value(u"card"_qs).toObject().value(u"id"_qs).toString());
        return ids;
    }
};

QVariantMap detailScreenAlbumCard() {
    return {{u"id"_qs, u"al80"_qs}, {u"title"_qs, u"City Nights"_qs}, {u"artist"_qs, u"Artist 1"_qs},
            {u"resourceType"_qs, u"album"_qs}};
}
}  // namespace

class TestScreenNetEaseDetailPages : public QObject {
    Q_OBJECT
private slots:
    void anAlbumPlaysPagesOnAndCollects() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        QVERIFY(s.pushPage(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, detailScreenAlbumCard()}}, u"netease-album-page"_qs));
        QVERIFY(s.waitFor(u"netease-album-song-3"_qs, 15'000));
        QTRY_COMPARE_WITH_TIMEOUT(s.item(u"netease-album-title"_qs)->property("text").toString(), u"City Nights"_qs, 10'000);
        QVERIFY(s.shots(u"netease_album"_qs, u"netease-album-song-3"_qs));

        // A song plays the album from it.
        QVERIFY(s.click(u"netease-detail-song-tap"_qs, s.item(u"netease-album-song-2"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 10'000);
        const QByteArray play = QJsonDocument(s.netease.plays().first()).toJson(QJsonDocument::Compact);
        // The tapped song leads; the album is the source.
        QVERIFY2(play.contains("al3") && play.contains("al80"), play.constData());

        // Collect, then the end of the list asks the next page at 80.
        QVERIFY(s.click(u"netease-detail-collect"_qs, s.item(u"netease-album-actions"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(FakeNetEaseAlbumArtist::kCollectPath), 1, 10'000);
        QVERIFY(s.toastShown(S().operationSuccess()));
        // The list brought to its end, as a long scroll brings it.
        QMetaObject::invokeMethod(s.item(u"netease-album-list"_qs), "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumSongsPath) >= 2, 15'000);
        const QList<QJsonObject> pages = s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumSongsPath);
        QCOMPARE(pages.at(1).value(u"offset"_qs).toInt(), 80);
        // The top bar is pinned once the title has scrolled away.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-album-page"_qs)->property("pinned").toBool(), 10'000);
    }

    // From the keyboard alone: a song's more icon, the song row and the artist line are Tab stops
    // with the ring; Space and Enter press them as a click does.
    void anAlbumFromTheKeyboard() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        QVERIFY(s.pushPage(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, detailScreenAlbumCard()}}, u"netease-album-page"_qs));
        QVERIFY(s.waitFor(u"netease-album-song-3"_qs, 15'000));
        QVERIFY(s.waitAtRest(u"netease-album-song-0"_qs));
        const QString first = QuickItems::findVisible(s.item(u"netease-album-song-0"_qs), u"netease-detail-song-title"_qs)
                                  ->property("text").toString();
        QVERIFY(!first.isEmpty());

        // Row 0 and then its icon, in reading order.
        QVERIFY(FocusWalk::tabTo(s.window, u"netease-detail-song-tap"_qs, 60));
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 10'000);
        const QByteArray play = QJsonDocument(s.netease.plays().first()).toJson(QJsonDocument::Compact);
        QVERIFY2(play.contains("\"al1\"") && play.contains("al80"), play.constData());

        QVERIFY(FocusWalk::tabTo(s.window, u"netease-detail-song-more"_qs, 1));
        QVERIFY(!s.shot(u"netease_album_song_more_ring"_qs).isEmpty());
        QTest::keyClick(s.window, Qt::Key_Space);
        const auto sheetTitle = [&] {
            QQuickItem* title = s.item(u"netease-song-sheet-title"_qs);
            return title ? title->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(sheetTitle(), first, 10'000);
        QCOMPARE(s.netease.plays().size(), 1);  // the icon's press, not the row's
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item(u"netease-song-sheet-title"_qs), 10'000);

        // Back up past the actions to the artist line above them.
        const auto onLink = [&] {
            QQuickItem* focused = s.window->activeFocusItem();
            return focused && focused->objectName() == u"netease-album-artist-link"_qs;
        };
        for (int press = 0; press < 12 && !onLink(); ++press) QTest::keyClick(s.window, Qt::Key_Backtab);
        QVERIFY(onLink());
        QTest::keyClick(s.window, Qt::Key_Enter);
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-artist-page"_qs); }, 10'000));
    }

    void todaysSongsAsAnAlbumHaveNoCollectOrMore() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        const QVariantMap daily{{u"id"_qs, u"daily-1"_qs}, {u"title"_qs, u""_qs}, {u"resourceType"_qs, u"daily_song_rec"_qs}};
        QVERIFY(s.pushPage(u"NetEaseAlbumDetailPage"_qs, {{u"card"_qs, daily}, {u"isDailyRecommendEntry"_qs, true}},
                           u"netease-album-page"_qs));
        QVERIFY(s.waitFor(u"netease-album-song-1"_qs, 15'000));
        QCOMPARE(s.item(u"netease-album-title"_qs)->property("text").toString(), S().neteaseQuickDailyRecommend());
        QVERIFY(!s.inside(u"netease-album-actions"_qs, u"netease-detail-collect"_qs));
        QVERIFY(!s.inside(u"netease-album-top-bar"_qs, u"netease-detail-more"_qs));
        QVERIFY(s.shots(u"netease_album_daily"_qs, u"netease-album-song-1"_qs));
        QVERIFY(s.click(u"netease-detail-song-tap"_qs, s.item(u"netease-album-song-1"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 10'000);
        QVERIFY(QJsonDocument(s.netease.plays().first()).toJson().contains("daily_recommend"));
        QCOMPARE(s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumSongsPath), 0);
    }

    void anArtistPlaysAndOpensItsAlbums() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        const QVariantMap artist{{u"id"_qs, u"ar30"_qs}, {u"title"_qs, u"Zone Artist"_qs},
                                 {u"coverUrl"_qs, s.openApi.serveCover(u"ar30"_qs)}, {u"resourceType"_qs, u"artist"_qs}};
        QVERIFY(s.pushPage(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, artist}}, u"netease-artist-page"_qs));
        QVERIFY(s.waitFor(u"netease-artist-song-3"_qs, 15'000));
        QVERIFY(s.shots(u"netease_artist"_qs, u"netease-artist-song-3"_qs));

        QVERIFY(s.click(u"netease-detail-play-all"_qs, s.item(u"netease-artist-actions"_qs)));
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 10'000);
        QCOMPARE(s.netease.plays().first().value(u"tracks"_qs).toArray().first().toObject().value(u"id"_qs).toString(),
                 u"ar30"_qs);

        QVERIFY(s.click(u"netease-artist-tab-1"_qs));
        QVERIFY(s.waitFor(u"netease-artist-album-1"_qs, 10'000));
        QVERIFY(s.shots(u"netease_artist_albums"_qs, u"netease-artist-album-1"_qs));
        QVERIFY(s.click(u"netease-artist-album-tap"_qs, s.item(u"netease-artist-album-1"_qs)));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-album-page"_qs); }, 10'000));
        QTRY_VERIFY_WITH_TIMEOUT(!s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumPath).isEmpty(), 10'000);
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumPath).last().value(u"albumId"_qs).toString(), u"ara2"_qs);
    }

    // The artist's albums answer 503: the albums tab says why (never an
    // empty grid, never "no albums"); Retry asks the albums again alone.
    void anArtistsFailedAlbumsShowWhyAndRetry() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        s.albumArtist.artistAlbumsStatus = 503;
        const QVariantMap artist{{u"id"_qs, u"ar30"_qs}, {u"title"_qs, u"Zone Artist"_qs}, {u"resourceType"_qs, u"artist"_qs}};
        QVERIFY(s.pushPage(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, artist}}, u"netease-artist-page"_qs));
        QVERIFY(s.waitFor(u"netease-artist-song-3"_qs, 15'000));
        QVERIFY(s.click(u"netease-artist-tab-1"_qs));
        QVERIFY(s.waitFor(u"netease-artist-albums-retry"_qs, 10'000));
        const QString words = s.item(u"netease-artist-albums-message"_qs)->property("text").toString();
        QVERIFY(!words.trimmed().isEmpty());
        QVERIFY(words != S().noAlbums());
        QVERIFY(!s.inside(u"netease-artist-albums"_qs, u"netease-artist-album-0"_qs));
        QVERIFY(s.shots(u"netease_artist_albums_failed"_qs, u"netease-artist-albums-retry"_qs));
        const int songRequests = s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistSongsPath);

        s.albumArtist.artistAlbumsStatus = 200;
        const int asked = s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistAlbumsPath);
        QVERIFY(s.click(u"netease-artist-albums-retry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistAlbumsPath) > asked, 10'000);
        QVERIFY(s.waitFor(u"netease-artist-album-3"_qs, 10'000));
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kArtistAlbumsPath).last().value(u"artistId"_qs).toString(),
                 u"ar30"_qs);
        QVERIFY(!s.inside(u"netease-artist-page"_qs, u"netease-artist-albums-retry"_qs));
        QCOMPARE(s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistSongsPath), songRequests);
    }

    // The albums tab's next page (an album search) answers 503: the cards stay,
    // the footer says why, and its Retry asks that page alone again.
    void anArtistsFailedNextAlbumsKeepTheCardsAndRetry() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        s.albumArtist.artistAlbums[u"ar30"_qs] = FakeNetEaseAlbumArtist::albumRecords(u"ara"_qs, 30, u"Zone Artist"_qs);
        s.albumArtist.albumSearch = FakeNetEaseAlbumArtist::albumRecords(u"ara"_qs, 33, u"Zone Artist"_qs);
        const QVariantMap artist{{u"id"_qs, u"ar30"_qs}, {u"title"_qs, u"Zone Artist"_qs}, {u"resourceType"_qs, u"artist"_qs}};
        QVERIFY(s.pushPage(u"NetEaseArtistDetailPage"_qs, {{u"card"_qs, artist}}, u"netease-artist-page"_qs));
        QVERIFY(s.waitFor(u"netease-artist-song-3"_qs, 15'000));
        QVERIFY(s.click(u"netease-artist-tab-1"_qs));
        QVERIFY(s.waitFor(u"netease-artist-album-1"_qs, 10'000));
        auto* controller = qvariant_cast<QObject*>(s.item(u"netease-artist-page"_qs)->property("controller"));
        QVERIFY(controller);
        auto* list = qvariant_cast<StreamingListPage*>(controller->property("list"));
        QVERIFY(list);
        StreamingRowModel* albums = list->rowsOf(1);
        QCOMPARE(albums->rowCount(), 30);
        const int songRequests = s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistSongsPath);
        const int albumRequests = s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistAlbumsPath);

        QQuickItem* grid = s.item(u"netease-artist-albums"_qs);
        s.openApi.queueReply("GET", FakeNetEaseAlbumArtist::kAlbumSearchPath, FakeReply::withStatus(503, "busy"));
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QMetaObject::invokeMethod(grid, "positionViewAtEnd");
                                     return !albums->moreFailure().isEmpty();
                                 }()),
                                 20'000);
        QCOMPARE(albums->rowCount(), 30);
        QVERIFY(albums->state()->loaded());
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QVERIFY(s.waitFor(u"netease-artist-albums-more-retry"_qs, 10'000));
        QCOMPARE(s.item(u"netease-artist-albums-more-message"_qs)->property("text").toString(), albums->moreFailure());
        const int searched = s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumSearchPath);
        // Scrolled on to the end the footer grew to: its words and Retry stand whole in the window.
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QVERIFY(s.waitAtRest(u"netease-artist-albums-more-retry"_qs));
        for (const QString& piece : {u"netease-artist-albums-more-message"_qs, u"netease-artist-albums-more-retry"_qs}) {
            const QString cut = QuickItems::notWholeInWindow(s.window, s.item(piece));
            QVERIFY2(cut.isEmpty(), qPrintable(cut));
        }
        QVERIFY(s.shots(u"netease_artist_albums_more_failed"_qs, u"netease-artist-albums-more-retry"_qs));

        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QVERIFY(s.waitAtRest(u"netease-artist-albums-more-retry"_qs));
        QVERIFY(s.click(u"netease-artist-albums-more-retry"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(albums->moreFailure().isEmpty() && !albums->loadingMore(), 20'000);
        QCOMPARE(s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumSearchPath), searched + 1);
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumSearchPath).last().value(u"offset"_qs).toInt(), 30);
        // Three of the 33 searched albums are new; the first page and the songs are not asked again.
        QTRY_COMPARE(albums->rowCount(), 33);
        QCOMPARE(s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistAlbumsPath), albumRequests);
        QCOMPARE(s.openApi.requestCount(FakeNetEaseAlbumArtist::kArtistSongsPath), songRequests);
        QVERIFY(!s.inside(u"netease-artist-page"_qs, u"netease-artist-albums-more-retry"_qs));
    }

    // A heart-mode song of the recommend tab: the ring over its cover while
    // its play waits, the bars once the player reports it.
    void aRecommendSongCardShowsItsMarks() {
        DetailPagesStage s;
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        QVERIFY(s.waitFor(u"home-screen"_qs));
        QVERIFY(QTest::qWaitFor([&] {
            return s.screen.app().appNavigator().push(s.item(u"home-screen"_qs), u"NetEaseMusicPage"_qs) != nullptr;
        }, 10'000));
        QVERIFY(s.waitFor(u"netease-card-heart-1"_qs, 20'000));
        // The player takes the play but reports nothing yet.
        QVERIFY(s.waitClick(u"netease-card-heart-1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 10'000);
        const auto markIn = [&](const QString& name) {
            QQuickItem* card = s.item(u"netease-card-heart-1"_qs);
            return card && QuickItems::findVisible(card, name) != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(markIn(u"netease-preparing-cover-overlay"_qs), 10'000);
        s.netease.reportPlaying(u"heart2"_qs, u"Song heart2"_qs, u"Artist 2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(markIn(u"netease-playing-cover-overlay"_qs), 15'000);
        QVERIFY(!markIn(u"netease-preparing-cover-overlay"_qs));
        QVERIFY(s.shots(u"netease_recommend_playing"_qs, u"netease-card-heart-1"_qs));
    }

    // Each opener pressed where it is drawn lands on its page: the recent
    // list's "view artist" and "view album", the hub's album card and the
    // Search tab's album row, and its "View More" list's; a search hit's sheet also queues the song.
    void theOpenersLandOnTheirPages() {
        DetailPagesStage s;
        s.favorites.recent.append({.recordId = 1, .name = u"Blue Hit 0"_qs, .sourcePlatform = u"netease"_qs, .album = u"City Nights"_qs});
        QVERIFY2(s.begin(), qPrintable(s.screen.errorString()));
        s.albumArtist.albumSearch = QJsonArray{QJsonObject{{u"id"_qs, u"al80"_qs}, {u"name"_qs, u"City Nights"_qs},
                                                           {u"artistName"_qs, u"Artist 1"_qs}}};
        s.albumArtist.collectedAlbums = s.albumArtist.albumSearch;
        const auto albumAsked = [&](int times) {
            return QTest::qWaitFor([&] { return s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumPath) >= times; }, 15'000);
        };

        // The recent list's NetEase song (shown in Greater China): its sheet's artist entry, then its album entry.
        DeviceSettingsProvider& settings = s.screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        QTRY_COMPARE(settings.deviceTimeZoneId().value_or(QString()), u"Asia/Shanghai"_qs);
        QVERIFY(s.waitFor(u"home-screen"_qs));
        QMetaObject::invokeMethod(s.item(u"home-screen"_qs), "openRecentList");
        QVERIFY(s.waitFor(u"recent-row-0"_qs, 15'000));
        QVERIFY(s.clickIn(u"recent-row-0"_qs, u"song-row-more"_qs));
        QVERIFY(s.waitFor(u"netease-song-action-artist"_qs, 10'000));
        QVERIFY(s.pressAtRest(u"netease-song-action-artist"_qs));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-artist-page"_qs); }, 15'000));
        QTRY_COMPARE_WITH_TIMEOUT(s.item(u"netease-artist-name"_qs)->property("text").toString(), u"Recent Singer"_qs, 10'000);
        QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-artist-page"_qs));
        QVERIFY(s.clickIn(u"recent-row-0"_qs, u"song-row-more"_qs));
        QVERIFY(s.waitFor(u"netease-song-action-album"_qs, 10'000));
        QVERIFY(s.pressAtRest(u"netease-song-action-album"_qs));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-album-page"_qs); }, 15'000));
        // The card has no id: the page finds the album by its name.
        QVERIFY(albumAsked(1));
        QTRY_COMPARE_WITH_TIMEOUT(s.item(u"netease-album-title"_qs)->property("text").toString(), u"City Nights"_qs, 10'000);
        QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-album-page"_qs));

        // The hub's collected album.
        QVERIFY(s.leave(u"recent-back"_qs, u"recent-played-page"_qs));
        QVERIFY(s.waitAndClick(u"home-feature-favorite"_qs));
        QVERIFY(s.waitAndClick(u"favorites-tab-netease"_qs));
        QVERIFY(s.waitFor(u"favorites-card-netease_albums-0"_qs, 15'000));
        // The service's entry card stands above the sections: the albums are scrolled
        // clear of the bottom bar (the list may be laid out again while its sections load).
        QQuickItem* sections = s.item(u"favorites-sections"_qs);
        QVERIFY(sections);
        QVERIFY(QTest::qWaitFor([&] {
            QQuickItem* card = s.item(u"favorites-card-netease_albums-0"_qs);
            if (!card) return false;
            if (card->mapToScene(QPointF(0, card->height())).y() < s.window->height() - 200) return true;
            sections->setProperty("contentY", sections->property("contentY").toReal() + 80);
            return false;
        }, 10'000));
        QVERIFY(s.waitClick(u"favorites-card-netease_albums-0"_qs));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-album-page"_qs); }, 15'000));
        QVERIFY(albumAsked(2));
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumPath).last().value(u"albumId"_qs).toString(), u"al80"_qs);
        QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-album-page"_qs));

        // The Search tab's NetEase album row; three albums found, the third shown only behind "View More".
        s.albumArtist.albumSearch.append(FakeNetEaseAlbumArtist::albumRecords(u"alm"_qs, 2, u"Artist 1"_qs).at(0));
        s.albumArtist.albumSearch.append(FakeNetEaseAlbumArtist::albumRecords(u"alm"_qs, 2, u"Artist 1"_qs).at(1));
        QQuickItem* results = s.searchResults();
        QVERIFY(results);
        QQuickItem* songHit = s.firstHit(results);
        QVERIFY(songHit);
        // A song hit's sheet: its queue entry appends the song to the player's queue.
        QVERIFY(s.clickIn(songHit->objectName(), u"song-row-more"_qs));
        QVERIFY(s.waitFor(u"netease-song-action-queue"_qs, 10'000));
        QVERIFY(s.pressAtRest(u"netease-song-action-queue"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.listAdds().size(), 1, 10'000);
        const QJsonObject queued = s.netease.listAdds().first();
        QCOMPARE(queued.value(u"action"_qs).toString(), u"add_song_to_current_playlist"_qs);
        QCOMPARE(queued.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"9100"_qs);
        // A press while the list still settles may miss: pressed again while no row shows.
        QQuickItem* albumRow = nullptr;
        const auto albumRowShown = [&] {
            return (albumRow = neteaseItemNamedFrom(results, u"searchCollectionRow_netease_album_al80"_qs)) != nullptr;
        };
        QVERIFY2(QTest::qWaitFor([&] {
                     if (albumRowShown()) return true;
                     s.waitClick(u"searchResultsTab1"_qs);
                     return QTest::qWaitFor(albumRowShown, 5'000);
                 }, 30'000),
                 qPrintable(u"album searches: %1"_qs.arg(s.openApi.requestCount(FakeNetEaseAlbumArtist::kAlbumSearchPath))));
        QVERIFY(s.waitClick(albumRow->objectName()));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-album-page"_qs); }, 15'000));
        QTRY_COMPARE_WITH_TIMEOUT(s.item(u"netease-album-title"_qs)->property("text").toString(), u"City Nights"_qs, 10'000);
        QVERIFY(albumAsked(3));
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumPath).last().value(u"albumId"_qs).toString(), u"al80"_qs);

        // The third album, listed only behind "View More", opens its page from there.
        QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-album-page"_qs));
        auto* resultsController = qvariant_cast<SearchResultsController*>(results->property("controller"));
        QVERIFY(resultsController);
        const QString moreButton =
            u"searchResultsMore%1"_qs.arg(resultsController->numberOf(SearchMusicSource::service(u"netease"_qs)));
        QVERIFY(!neteaseItemNamedFrom(results, u"searchCollectionRow_netease_album_alm2"_qs));
        QVERIFY(s.open(moreButton, u"searchMoreResultsPage"_qs));
        QVERIFY(s.waitFor(u"searchMoreCollectionRow_netease_album_alm2"_qs, 10'000));
        QVERIFY(s.waitClick(u"searchMoreCollectionRow_netease_album_alm2"_qs));
        QVERIFY(QTest::qWaitFor([&] { return s.settled(u"netease-album-page"_qs); }, 15'000));
        QTRY_COMPARE_WITH_TIMEOUT(s.item(u"netease-album-title"_qs)->property("text").toString(), u"Album alm2"_qs, 10'000);
        QVERIFY(albumAsked(4));
        QCOMPARE(s.openApi.bizContents(FakeNetEaseAlbumArtist::kAlbumPath).last().value(u"albumId"_qs).toString(), u"alm2"_qs);
    }
};

QTEST_MAIN(TestScreenNetEaseDetailPages)
#include "tst_screen_netease_detail_pages.moc"
