/*
 * Drives the listener's NetEase list pages in a real window, with fake catalogue records behind
 * the service and a fake player to play to. A test builds its own MineStage, changes the records
 * or the window where it needs to, opens a page by route name and then waits for items by their
 * object names. Titles, cards and rows are compared with the records, while request counts at the
 * fake service and player tell what was asked or played. The data functions hold routes and
 * properties, so one test body serves several pages. Records have to be changed before the page
 * that reads them opens.
 */
#include "app_localizations.h"
#include "fake_netease_catalogue.h"
#include "netease_screen_stage.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/device_settings_provider.h"
#include "providers/locale_provider.h"
#include "quick_items.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QJsonArray>
#include <algorithm>
#include <QQuickItem>
#include <QTest>

// The listener's NetEase lists in full over the real root and the fakes:
// each mine page opened as the mine tab opens it, its title's count, a card
// opening its page, a song playing the list from it.
namespace {
// The request count on this player path tells whether a song was sent to play: one after a row is
// tapped, none after a more icon is pressed.
const QString kMineSingle = u"/netease/music/single"_qs;

// A screen stage whose catalogue is already filled. The catalogue is bound to openApi, a member of
// the base, which is constructed before this struct's own members.
struct MineStage : NetEaseScreenStage {
    FakeNetEaseCatalogue catalogue{openApi};
    // Starts the base stage first and gives up if that fails, so that a caller can print the
    // screen's error. No page is open yet when the records go in, so the first page opened finds
    // them all.
    bool start() {
        if (!NetEaseScreenStage::start()) return false;
        catalogue.install();
        // Nine playlists, own1 to own9. Nine is kept below the known count of 12 that a grid test
        // passes in, so the two numbers can be told apart in the title.
        for (int i = 1; i <= 9; ++i)
            catalogue.createdPlaylists.append(
                FakeNetEaseCatalogue::playlistRecord(u"own%1"_qs.arg(i), u"Own %1"_qs.arg(i), i * 3));
        for (int i = 1; i <= 4; ++i) {
            catalogue.collectedPlaylists.append(
                FakeNetEaseCatalogue::playlistRecord(u"sub%1"_qs.arg(i), u"Saved %1"_qs.arg(i), 10));
            catalogue.collectedAlbums.append(QJsonObject{{u"id"_qs, u"al%1"_qs.arg(i)}, {u"name"_qs, u"Album %1"_qs.arg(i)},
                                                         {u"picUrl"_qs, u"https://p1.music.126.net/al%1.jpg"_qs.arg(i)}});
            catalogue.collectedArtists.append(QJsonObject{{u"id"_qs, u"ar%1"_qs.arg(i)}, {u"name"_qs, u"Singer %1"_qs.arg(i)},
                                                          {u"picUrl"_qs, u"https://p1.music.126.net/ar%1.jpg"_qs.arg(i)}});
        }
        // Only own1 gets songs here; a test that opens another playlist up to its song rows has to
        // insert them itself. Three songs give rows 0 to 2.
        catalogue.playlistSongs.insert(u"own1"_qs, FakeNetEaseCatalogue::songs(u"o"_qs, 3));
        catalogue.recentSongs = FakeNetEaseCatalogue::songs(u"r"_qs, 5);
        return true;
    }
    // A missing item reads as an empty string, so a retried comparison can poll for an item that
    // has not been created yet.
    QString text(const QString& name) { return item(name) ? item(name)->property("text").toString() : QString(); }
};
}  // namespace

class TestScreenNetEaseMine : public QObject {
    Q_OBJECT
private slots:
    // Each grid under its title; the opener's count wins over the cards loaded, else the cards count.
    void collectionGrids_data() {
        // The column names and types here have to match the QFETCH lines of the test body, which
        // look them up by name.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstCard");
        // The expected titles are built from the English localizations, so a change of wording
        // there does not break the rows.
        const S en = lookupS(u"en"_qs);
        // The opener says 12 while nine cards load, so the title has to end in (12).
        QTest::newRow("created, 12 known, 9 loaded")
            << u"NetEaseMinePlaylistCollectionPage"_qs << u"netease-mine-playlists-page"_qs
            << QVariantMap{{u"collectionType"_qs, u"created"_qs}, {u"knownCount"_qs, 12}}
            << en.neteaseMineCreatedPlaylists() + u"(12)"_qs << u"Own 1"_qs;
        // A known count of zero stands for no count: the title falls back on the four cards loaded
        // and ends in (4).
        QTest::newRow("collected, none known") << u"NetEaseMinePlaylistCollectionPage"_qs << u"netease-mine-playlists-page"_qs
                                               << QVariantMap{{u"collectionType"_qs, u"collected"_qs}, {u"knownCount"_qs, 0}}
                                               << en.neteaseMineCollectedPlaylists() + u"(4)"_qs << u"Saved 1"_qs;
        QTest::newRow("albums") << u"NetEaseMineAlbumCollectionPage"_qs << u"netease-mine-albums-page"_qs
                                << QVariantMap{{u"knownCount"_qs, 4}} << en.neteaseMineCollectedAlbums() + u"(4)"_qs
                                << u"Album 1"_qs;
        QTest::newRow("artists") << u"NetEaseMineArtistCollectionPage"_qs << u"netease-mine-artists-page"_qs
                                 << QVariantMap{{u"knownCount"_qs, 0}} << en.neteaseMineFollowedArtists() + u"(4)"_qs
                                 << u"Singer 1"_qs;
    }
    void collectionGrids() {
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, title);
        QFETCH(QString, firstCard);
        MineStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage(route, properties, pageName));
        // The null check comes first because the item may not exist during the early polls.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-card-0"_qs) && s.item(u"netease-mine-card-0"_qs)->isVisible(), 10'000);
        QCOMPARE(s.text(u"netease-mine-title"_qs), title);
        QCOMPARE(s.item(u"netease-mine-card-0"_qs)->property("title").toString(), firstCard);
        // The tag up to its first comma names the pictures: "created, 12 known, 9 loaded" gives
        // "netease_mine_created_", and a tag without a comma is used whole.
        QVERIFY(s.shotBoth(u"netease_mine_"_qs + QString::fromLatin1(QTest::currentDataTag()).section(u',', 0, 0) + u'_'));
    }

    // A list whose first answer fails says its own failure words with the error, over Retry; once the
    // list comes back empty, the kind's own empty words.
    void failureThenEmptyWords_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failed");  // "%1": the error's own words
        QTest::addColumn<QString>("empty");
        const S en = lookupS(u"en"_qs);
        const QString base = u"/openapi/music/basic"_qs;
        // The path has to be the one this page loads its list from, since the failing reply is
        // queued on it. Passing "%1" as the argument keeps a placeholder in the localized
        // sentence, which the test fills once the actual error is known.
        QTest::newRow("created") << u"NetEaseMinePlaylistCollectionPage"_qs << u"netease-mine-playlists-page"_qs
                                 << QVariantMap{{u"collectionType"_qs, u"created"_qs}, {u"knownCount"_qs, 0}}
                                 << base + u"/playlist/created/get/v2"_qs << en.neteasePlaylistLoadFailed(u"%1"_qs)
                                 << en.noPlaylistsAvailable();
        QTest::newRow("albums") << u"NetEaseMineAlbumCollectionPage"_qs << u"netease-mine-albums-page"_qs
                                << QVariantMap{{u"knownCount"_qs, 0}} << base + u"/album/subed/get/v2"_qs
                                << en.getAlbumListException(u"%1"_qs) << en.noFavoriteAlbums();
        QTest::newRow("artists") << u"NetEaseMineArtistCollectionPage"_qs << u"netease-mine-artists-page"_qs
                                 << QVariantMap{{u"knownCount"_qs, 0}} << base + u"/artist/subed/get/v2"_qs
                                 << en.getArtistListException(u"%1"_qs) << en.noFavoriteArtists();
        QTest::newRow("recent") << u"NetEaseMineRecentPlayPage"_qs << u"netease-mine-songs-page"_qs
                                << QVariantMap{{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}}
                                << base + u"/song/play/record/list"_qs << en.loadFailed() + u": %1"_qs << en.noPlayHistory();
    }
    void failureThenEmptyWords() {
        QFETCH(QString, route);
        QFETCH(QString, pageName);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, path);
        QFETCH(QString, failed);
        QFETCH(QString, empty);
        MineStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // Empties the lists that start() filled, for the four kinds in the rows. It has to come
        // before Retry is pressed, as the second answer is read from them.
        s.catalogue.createdPlaylists = s.catalogue.collectedAlbums = s.catalogue.collectedArtists = s.catalogue.recentSongs = {};
        // One failing reply is queued, before the page opens: the first load meets the 503, and
        // the load after Retry gets the catalogue's empty list.
        s.openApi.queueReply("GET", path, FakeReply::withStatus(503, "busy"));
        QVERIFY(s.openPage(route, properties, pageName));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-retry"_qs) && s.item(u"netease-mine-retry"_qs)->isVisible(), 10'000);
        // The page exposes its controller, and the controller its list. The list holds the failure
        // from which the expected words are made, so the test does not spell out the error itself.
        auto* list = qvariant_cast<StreamingListPage*>(
            qvariant_cast<QObject*>(s.item(pageName)->property("controller"))->property("list"));
        QVERIFY(list && list->state()->failed());
        QTRY_COMPARE(s.text(u"netease-mine-message"_qs), failed.arg(StreamingFailureText::message(list->state()->failure(), u"en"_qs)));
        QVERIFY(s.waitClick(u"netease-mine-retry"_qs));
        // The empty words take the place of the failure in the same message item, so the wait ends
        // only when the second load has been shown.
        QTRY_COMPARE_WITH_TIMEOUT(s.text(u"netease-mine-message"_qs), empty, 10'000);
        QVERIFY(!s.item(u"netease-mine-retry"_qs) || !s.item(u"netease-mine-retry"_qs)->isVisible());
    }

    // A created playlist opens as the listener's own: no collect, nothing asked about it.
    void createdPlaylistOpensAsOwn() {
        MineStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage(u"NetEaseMinePlaylistCollectionPage"_qs,
                       {{u"collectionType"_qs, u"created"_qs}, {u"knownCount"_qs, 12}}, u"netease-mine-playlists-page"_qs));
        QVERIFY(s.waitClick(u"netease-mine-card-0"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.settled(u"netease-playlist-detail-page"_qs), 10'000);
        // Rows count from 0, so row 2 is the last of own1's three songs.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-song-2"_qs), 10'000);
        QVERIFY(!QuickItems::findVisible(s.item(u"netease-playlist-detail-page"_qs), u"netease-detail-collect"_qs));
        // Zero can be asked for outright, because this test opens no page that lists collected
        // playlists from the same path.
        QCOMPARE(s.openApi.requestCount(u"/openapi/music/basic/playlist/subed/get/v2"_qs), 0);
    }

    // The hub's created and saved playlist cards open the playlist page, as the listener's own
    // (no collect) and as collected; neither asks the collected state, and closing the page
    // loads that section of the hub again.
    void hubPlaylistCardsOpenTheirPages() {
        // This path serves the hub's collected section and would also be the one to ask for a
        // playlist's collected state, so the test compares counts before and after rather than
        // expecting zero.
        const QString subedPath = u"/openapi/music/basic/playlist/subed/get/v2"_qs;
        MineStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // The stage gives songs to own1 only, and the saved playlist's page is checked down to its
        // third row.
        s.catalogue.playlistSongs.insert(u"sub1"_qs, FakeNetEaseCatalogue::songs(u"s"_qs, 3));
        // The hub shows NetEase's tab for a player in Greater China.
        DeviceSettingsProvider& settings = s.screen.app().deviceSettingsProvider();
        // The time zone has to arrive before the hub is opened, or the NetEase tab may not be
        // there to click. Until then the value is empty and reads as an empty string.
        settings.refreshSettings();
        QTRY_COMPARE_WITH_TIMEOUT(settings.deviceTimeZoneId().value_or(QString()), u"Asia/Shanghai"_qs, 10'000);
        QVERIFY(s.waitAndClick(u"home-feature-favorite"_qs));
        QVERIFY(s.waitAndClick(u"favorites-tab-netease"_qs));
        QVERIFY(s.waitFor(u"favorites-card-netease_created_playlists-0"_qs, 15'000));
        QVERIFY(s.waitFor(u"favorites-card-netease_collected_playlists-0"_qs, 15'000));
        struct HubCard {
            QString section, listPath, id;
            bool own;
        };
        // For the listener's own playlist the page shows no collect button and reports collected
        // as false; for the saved one both are the other way round.
        const QList<HubCard> cards{
            {u"netease_created_playlists"_qs, u"/openapi/music/basic/playlist/created/get/v2"_qs, u"own1"_qs, true},
            {u"netease_collected_playlists"_qs, subedPath, u"sub1"_qs, false}};
        for (const HubCard& c : cards) {
            const QString card = u"favorites-card-%1-0"_qs.arg(c.section);
            QVERIFY2(s.waitFor(card, 15'000), qPrintable(card));
            // The hub's list moved so that the card shows, as a user scrolls to it.
            QQuickItem* sections = s.item(u"favorites-sections"_qs);
            QVERIFY(sections);
            // Mapping the card into the content item gives its place in the whole list, whatever
            // the present scroll position.
            auto* content = qvariant_cast<QQuickItem*>(sections->property("contentItem"));
            const qreal cardTop = s.item(card)->mapToItem(content, QPointF(0, 0)).y();
            // The farthest the list can scroll. The floor of 0 matters when the content is shorter
            // than the view, because std::clamp needs its lower bound not to exceed its upper one.
            // With content 2000 high in a view of 800, this is 1200.
            const qreal most = std::max(0.0, sections->property("contentHeight").toReal() - sections->height());
            // Aims to put the card a quarter of the way down the view. With a view of 800 and a
            // limit of 1200, a card at 900 scrolls to 700, one at 100 stays at 0, and one at 1500
            // stops at 1200.
            sections->setProperty("contentY", std::clamp(cardTop - sections->height() / 4, 0.0, most));
            QVERIFY(s.waitAtRest(card));
            // Both counts are taken just before the card is opened, so that what is measured
            // afterwards belongs to this round and not to the hub's earlier loads.
            const int listed = s.openApi.requestCount(c.listPath);
            const int subed = s.openApi.requestCount(subedPath);
            // Pressed again while the hub still lays out its sections.
            QVERIFY(s.open(card, u"netease-playlist-detail-page"_qs));
            QTRY_VERIFY_WITH_TIMEOUT(s.settled(u"netease-playlist-detail-page"_qs), 15'000);
            QQuickItem* page = s.item(u"netease-playlist-detail-page"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(QuickItems::findVisible(page, u"netease-playlist-song-2"_qs), 10'000);
            auto* controller = qvariant_cast<QObject*>(page->property("controller"));
            QVERIFY(controller);
            QCOMPARE(controller->property("card").toMap().value(u"id"_qs).toString(), c.id);
            QCOMPARE(controller->property("collected").toBool(), !c.own);
            QCOMPARE(QuickItems::findVisible(page, u"netease-detail-collect"_qs) != nullptr, !c.own);
            // Has to be checked while the page is still open: leaving it loads the section again,
            // and for the collected section that request goes to this very path.
            QCOMPARE(s.openApi.requestCount(subedPath), subed);
            QVERIFY(s.leave(u"netease-detail-back"_qs, u"netease-playlist-detail-page"_qs));
            // Asks for more requests than before, not for an exact number, since only the fact of
            // a new load matters.
            QTRY_VERIFY_WITH_TIMEOUT(s.openApi.requestCount(c.listPath) > listed, 15'000);
        }
    }

    // The 3rd of five recent songs plays 3, 4, 5, 1, 2 (the older firmware's list play);
    // the liked songs list under its own title.
    void songListsPlayFromTheTappedSong() {
        const S en = lookupS(u"en"_qs);
        {
        MineStage s;
        // Set before start(), so that it holds from the app's first contact with the fake player.
        s.netease.firmwareSign = u"1.0.5"_qs;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage(u"NetEaseMineRecentPlayPage"_qs, {{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}},
                       u"netease-mine-songs-page"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-song-4"_qs), 10'000);
        QCOMPARE(s.text(u"netease-mine-title"_qs), en.recentPlayed() + u"(5)"_qs);
        // Row 2 is the third song, r3.
        QVERIFY(s.waitClick(u"netease-mine-song-2"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kMineSingle), 1, 10'000);
        // The one play request carries all five songs, turned so that the tapped one leads: from
        // index 2 come r3, r4, r5, then r1 and r2 from the front.
        QCOMPARE(s.trackIds(s.netease.plays().first()), (QStringList{u"r3"_qs, u"r4"_qs, u"r5"_qs, u"r1"_qs, u"r2"_qs}));
        QVERIFY(s.shotBoth(u"netease_mine_recent_"_qs));
        }  // one root at a time

        // Built only after the block above has destroyed the first stage. The same route serves
        // both lists, with listKind choosing between them.
        MineStage liked;
        QVERIFY2(liked.start(), qPrintable(liked.screen.errorString()));
        QVERIFY(liked.openPage(u"NetEaseMineRecentPlayPage"_qs, {{u"listKind"_qs, u"liked"_qs}, {u"knownCount"_qs, 40}},
                           u"netease-mine-songs-page"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(liked.item(u"netease-mine-song-2"_qs), 10'000);
        // The known count of 40 goes into the title as it was passed in.
        QCOMPARE(liked.text(u"netease-mine-title"_qs), en.neteaseMineLiked() + u"(40)"_qs);
        QVERIFY(liked.shotBoth(u"netease_mine_liked_"_qs));
    }

    // A song's row reads in the language's direction: its cover at the leading edge, then its title
    // drawn whole, clear of the cover and of its more icon.
    void songRowsReadInTheLanguagesDirection_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << u"en"_qs;
        QTest::newRow("Arabic") << u"ar"_qs;
    }
    void songRowsReadInTheLanguagesDirection() {
        QFETCH(QString, language);
        const bool rightToLeft = language == u"ar";
        MineStage s;
        // Language and mirrored shell are both set before start(), so the window is built right to
        // left from the beginning.
        if (rightToLeft) {
            s.screen.app().localeProvider().setLanguageTag(language);
            s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage(u"NetEaseMineRecentPlayPage"_qs, {{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}},
                           u"netease-mine-songs-page"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-song-0"_qs) && s.item(u"netease-mine-song-0"_qs)->isVisible(), 10'000);
        QQuickItem* row = s.item(u"netease-mine-song-0"_qs);
        // Searched for inside the row, because other song rows hold items with the same names.
        QQuickItem* title = QuickItems::findVisible(row, u"netease-mine-song-title"_qs);
        QQuickItem* cover = QuickItems::findVisible(row, u"netease-mine-song-cover"_qs);
        QQuickItem* more = QuickItems::findVisible(row, u"netease-mine-song-more"_qs);
        QVERIFY(title && cover && more);
        QCOMPARE(title->property("text").toString(), u"Song r1"_qs);
        // Positions are read only once nothing moves any more, or the boxes could come from
        // different frames.
        QVERIFY(QuickItems::waitAtRest(s.window));
        // The helper returns a description of what is cut off, so an empty string means the title
        // is whole.
        QCOMPARE(QuickItems::notWholeInWindow(s.window, title), QString());
        // Measures the words as drawn, not the title item, whose box can be wider than its text.
        // The other boxes are mapped to the scene too, so that their edges can be subtracted from
        // one another.
        const QRectF words = QuickItems::drawnTextBox(title);
        const QRectF coverBox = cover->mapRectToScene(cover->boundingRect());
        const QRectF moreBox = more->mapRectToScene(more->boundingRect());
        const QRectF rowBox = row->mapRectToScene(row->boundingRect());
        const QString where = u"row %1..%2, cover %3..%4, title %5..%6, more %7..%8"_qs.arg(rowBox.left()).arg(rowBox.right())
                                  .arg(coverBox.left()).arg(coverBox.right()).arg(words.left()).arg(words.right())
                                  .arg(moreBox.left()).arg(moreBox.right());
        // The cover at the row's leading edge, the title just beside it, the more icon past the title.
        const double coverEdge = rightToLeft ? rowBox.right() - coverBox.right() : coverBox.left() - rowBox.left();
        // Each gap is taken in reading direction, so a negative value means an overlap in either
        // language. A cover ending at 64 with words starting at 76 gives 12 in English; mirrored,
        // a cover starting at 336 with words ending at 324 gives 12 as well.
        const double besideCover = rightToLeft ? coverBox.left() - words.right() : words.left() - coverBox.right();
        const double beforeMore = rightToLeft ? words.left() - moreBox.right() : moreBox.left() - words.right();
        // Half a pixel is allowed for fractional layout positions.
        QVERIFY2(qAbs(coverEdge) < 0.5, qPrintable(where));
        QVERIFY2(besideCover >= 0 && besideCover <= 16, qPrintable(where));
        QVERIFY2(beforeMore >= 0, qPrintable(where));
        QVERIFY(!s.shot(u"netease_mine_song_row_"_qs + language).isEmpty());
    }

    // The recent song under the shell's floating volume button keeps its more icon clear of it; the icon opens the sheet.
    void songMoreClearsTheVolumeButton_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("420x860") << QSize(420, 860);
        QTest::newRow("1180x820") << QSize(1180, 820);
    }
    void songMoreClearsTheVolumeButton() {
        QFETCH(QSize, size);
        MineStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        // Replaces the five songs from start() before the page opens, so that the list is long
        // enough to have a row level with the volume button.
        s.catalogue.recentSongs = FakeNetEaseCatalogue::songs(u"r"_qs, 30);
        QVERIFY(s.openPage(u"NetEaseMineRecentPlayPage"_qs, {{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}},
                       u"netease-mine-songs-page"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-mine-song-3"_qs), 10'000);
        // An empty rectangle would mean there is no button to keep clear of, and the checks below
        // would prove nothing.
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        // The rows below the first ones are laid out on a later frame: the test waits for them as a user sees them.
        QQuickItem* row = nullptr;
        // The assignment sits inside the retried condition, so row keeps the pointer from the poll
        // that succeeded.
        QTRY_VERIFY_WITH_TIMEOUT((row = QuickItems::rowAcross(s.window, button, u"netease-mine-song-"_qs, 30)) != nullptr, 10'000);
        QQuickItem* more = QuickItems::findVisible(row, u"netease-mine-song-more"_qs);
        QVERIFY(more);
        QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                     qPrintable(QuickItems::notClearOf(s.window, more, button)));
        QVERIFY(!s.shot(u"netease_mine_recent_lane_"_qs + QString::number(size.width())).isEmpty());
        // Which row lies beside the button depends on the window size, so its index is read from
        // its name: "netease-mine-song-7" gives 7. Song names count from 1, so the sheet should
        // then read "Song r8".
        const int index = row->objectName().section(u'-', -1).toInt();
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(s.text(u"netease-song-sheet-title"_qs), u"Song r%1"_qs.arg(index + 1), 10'000);
        QCOMPARE(s.player.requestCount(kMineSingle), 0);  // the press reached the icon, not the row
    }
};

// Makes a main function that runs the private slots, each once per row of its _data function where
// it has one. The moc output is included below because the Q_OBJECT class is declared in this
// source file and not in a header.
QTEST_MAIN(TestScreenNetEaseMine)
#include "tst_screen_netease_mine.moc"
