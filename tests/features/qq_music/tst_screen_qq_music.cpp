#include "qq_music_screen_stage.h"
#include <QScopeGuard>
#include "fake_cover_reply.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"

// QQ Music over the real root and a loopback player whose QQ Music app holds
// the login: the search lane asks only while signed in, a hit and a hub song
// play on the player and stay preparing until the player reports them, the
// hub's sign-in, a liked song's sheet and the cards. The hub's search, a hit's
// song sheet and the quality sheets are a program of their own.
class TestScreenQqMusic : public QObject {
    Q_OBJECT
    std::unique_ptr<qq_screen_test::Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<qq_screen_test::Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    void signedOutSearchSendsNothing() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        s.player.clearLog();
        QVERIFY(s.results("blue"));
        QTRY_VERIFY(s.player.requestCount("/qq/music/login") >= 1);
        QTRY_VERIFY(!s.screen.app().searchState().isRemoteSearching());
        QVERIFY(s.searches().isEmpty());
        QVERIFY(!s.item("searchSongRow_" + qq_screen_test::kHitKey));
        QVERIFY(s.closeResults());
    }

    // The player takes a hit's play but never starts the song: the hit prepares through the 30 s on
    // the app's clock, then the window says so once and the hit stops preparing.
    void searchHitThePlayerNeverStartsIsSaidOnce() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        LiveClock& clock = s.screen.clock();
        QVERIFY(s.showToasts());
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        const QString hit = qq_screen_test::kHitKey;
        s.player.clearLog();
        QVERIFY(s.results(QStringLiteral("storm")));
        QVERIFY(s.waitFor("searchSongRow_" + hit));
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.pressAtRest("searchSongRow_" + hit));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QTRY_COMPARE(s.rowState(hit), QString("preparing"));
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QCOMPARE(s.rowState(hit), QString("preparing"));
        QVERIFY(!s.toasted(notStarted));
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(s.screen.app().toasts().messages().count(notStarted), 1, LiveClock::kCatchUpMs);
        QTRY_COMPARE(s.rowState(hit), QString("idle"));
        QVERIFY(!s.shot("qq_search_not_started_1180x820").isEmpty());
        QVERIFY(s.closeResults());
    }

    // A hit plays its lane's playable hits from itself, and prepares until the player reports it.
    // Pictured at both sizes while it prepares.
    void searchHitPlays() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.player.clearLog();
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(s.waitFor("searchSongRow_" + qq_screen_test::kHitKey));
        QTRY_COMPARE(s.rowState(qq_screen_test::kHitKey), QString("idle"));
        QVERIFY(s.pressAtRest("searchSongRow_" + qq_screen_test::kHitKey));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.lastPlay();
        QCOMPARE(play.value("tracks").toArray().size(), 7);  // the unplayable first hit left out
        QCOMPARE(play.value("currentIndex").toInt(), 0);
        QCOMPARE(play.value("tracks").toArray().at(0).toObject().value("songMid").toString(), QString("qqmid1"));
        QTRY_COMPARE(s.rowState(qq_screen_test::kHitKey), QString("preparing"));
        QVERIFY(!s.shot("qq_search_preparing_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("searchSongRow_" + qq_screen_test::kHitKey));
        QVERIFY(!s.shot("qq_search_preparing_420x860").isEmpty());
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.rowState(qq_screen_test::kHitKey), QString("playing"), 15'000);
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.closeResults());
    }

    // Some firmware names the QQ Music song it plays by the path "qq://song/<id>" alone. A hit the
    // player accepts at once prepares until the player reports it: the spinner ends with that
    // report, well inside its 30 s, and only the reported hit plays, not the hit of its title beside it.
    void aHitThePlayerNamesByPathStopsPreparingOnItsReport() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        const FakePlayerQqMusic::Song first = s.qq.songs[0];
        const auto restore = qScopeGuard([&s, first] {
            s.qq.songs[0] = first;
            s.qq.namesSongByPath = false;
        });
        s.qq.songs[0].playable = true;
        s.qq.songs[0].title = s.qq.songs[1].title;
        s.qq.namesSongByPath = true;
        const QString tapped = QStringLiteral("search-song:qq:qqmusic:song:mid:qqmid0");
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.player.clearLog();
        QVERIFY(s.results(QStringLiteral("river")));
        QVERIFY(s.waitFor("searchSongRow_" + tapped));
        QVERIFY(s.pressAtRest("searchSongRow_" + tapped));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.lastPlay().value("tracks").toArray().at(s.lastPlay().value("currentIndex").toInt()).toObject()
                     .value("songMid").toString(), QString("qqmid0"));
        QTRY_COMPARE(s.rowState(tapped), QString("preparing"));
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.rowState(tapped), QString("playing"), 10'000);
        QTRY_VERIFY(!QuickItems::findVisible(s.item("searchSongRow_" + tapped), "search-hit-preparing-overlay"));
        QVERIFY(s.item("searchResultsPage")->property("controller").value<QObject*>()->property("pendingKey").toString().isEmpty());
        QCOMPARE(s.rowState(qq_screen_test::kHitKey), QString("idle"));
        QVERIFY(!s.shot("qq_search_played_by_path_1180x820").isEmpty());
        QVERIFY(s.closeResults());
    }

    // Signed out, the hub's sign-in button opens the section page, where the player's login is
    // explained; the tab is not checked meanwhile and loads its lists once the page is left.
    void hubSignInOpensTheSection() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.login = FakePlayerQqMusic::Login::signedOut;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHubTab());
        QObject* hub = s.item("favorites-screen")->property("controller").value<QObject*>();
        QTRY_VERIFY_WITH_TIMEOUT(hub->property("panel").toMap().value("signIn").toBool(), 10'000);

        s.qq.login = FakePlayerQqMusic::Login::signedIn;
        s.player.clearLog();
        QVERIFY(s.pressAtRest("favorites-panel-retry"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("qq-music-page"), 10'000);
        QVERIFY(s.waitFor("qq-tab-0"));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/home") >= 1, 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/mine/liked/songs"), 0);

        QVERIFY(s.pressAtRest("qq-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-music-page"), 10'000);
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-3"));
        QVERIFY(s.player.requestCount("/qq/music/mine/liked/songs") >= 1);
        QVERIFY(!hub->property("panel").toMap().value("signIn").toBool());
    }

    // The hub's QQ Music tab lists the liked songs; a pressed one plays them from itself.
    void hubSongPlays() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHubTab());
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-3"));
        QVERIFY(!s.shot("qq_hub_1180x820").isEmpty());
        s.player.clearLog();
        QVERIFY(s.pressAtRest("favorites-song-qq_liked_songs-3"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonObject play = s.lastPlay();
        QCOMPARE(play.value("currentIndex").toInt(), 2);  // the unplayable liked song is left out
        QCOMPARE(play.value("tracks").toArray().size(), 5);
        QCOMPARE(play.value("tracks").toArray().at(2).toObject().value("songMid").toString(), QString("qqmid3"));
        // Accepted, the song stays preparing until the player reports it.
        QTRY_COMPARE(s.tileState("favorites-song-qq_liked_songs-3"), QString("preparing"));
        s.qq.startTakenSong();
        QTRY_COMPARE_WITH_TIMEOUT(s.tileState("favorites-song-qq_liked_songs-3"), QString("selected"), 15'000);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-0"));
        QVERIFY(!s.shot("qq_hub_420x860").isEmpty());
    }

    // A liked song of the hub opens the same sheet, known to be liked: nothing is asked; unliking it
    // goes to the player.
    void hubFavouriteOpensTheSheet() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-song-qq_liked_songs-2"));  // the hub's tab the test before left open
        s.player.clearLog();
        QVERIFY(s.clickIn("favorites-song-qq_liked_songs-2", "favorites-song-more"));
        QVERIFY(s.popupShown("qq-song-sheet"));
        QVERIFY(s.item("qq-song-sheet-option-favorite")->isEnabled());
        QCOMPARE(s.player.requestCount("/qq/music/favorite/query"), 0);
        QVERIFY(s.click("qq-song-sheet-option-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/favorite/set"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), false);
        QTRY_VERIFY(!s.qq.liked.contains(2));
        QVERIFY(s.sheetClosed("qq-song-sheet"));

        // The liked songs are read again: the song has left the list and a play's queue.
        const auto title = [&](int row) {
            QQuickItem* text = QuickItems::findVisible(s.item("favorites-song-qq_liked_songs-" + QString::number(row)),
                                                       "favorites-song-title");
            return text ? text->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(title(2), QString("QQ Song 3"), 10'000);
        QVERIFY(s.player.requestCount("/qq/music/mine/liked/songs") >= 1);
        QVERIFY(!s.item("favorites-song-qq_liked_songs-5"));
        QVERIFY(s.pressAtRest("favorites-song-qq_liked_songs-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        const QJsonArray tracks = s.lastPlay().value("tracks").toArray();
        QCOMPARE(tracks.size(), 4);
        for (const QJsonValue& t : tracks) QVERIFY(t.toObject().value("songMid").toString() != u"qqmid2");
        QCOMPARE(tracks.at(s.lastPlay().value("currentIndex").toInt()).toObject().value("songMid").toString(),
                 QString("qqmid1"));
        s.qq.liked.insert(2, 2);
    }

    // The hub's cards open the QQ Music pages: a saved playlist as collected, a saved album, a
    // followed singer; each section is read again once its page closes.
    void hubCardsOpenTheirPages_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("detailPath");
        QTest::addColumn<QString>("queryKey");
        QTest::addColumn<QString>("queryValue");
        QTest::addColumn<QString>("sectionPath");
        QTest::newRow("saved playlist") << "favorites-card-qq_collected_playlists-1" << "qq-content-detail-page"
                                        << "/qq/music/detail/playlist" << "folderId" << "7101"
                                        << "/qq/music/mine/collected/playlists";
        QTest::newRow("album") << "favorites-card-qq_albums-0" << "qq-content-detail-page" << "/qq/music/detail/album"
                               << "albumId" << "800" << "/qq/music/mine/collected/albums";
        QTest::newRow("singer") << "favorites-card-qq_artists-1" << "qq-artist-detail-page" << "/qq/music/detail/artist"
                                << "singerId" << "501" << "/qq/music/mine/followed/artists";
    }
    void hubCardsOpenTheirPages() {
        QFETCH(QString, card);
        QFETCH(QString, page);
        QFETCH(QString, detailPath);
        QFETCH(QString, queryKey);
        QFETCH(QString, queryValue);
        QFETCH(QString, sectionPath);
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-card-qq_collected_playlists-0", 15'000));
        // The card scrolled into view, as a swipe would: the sections below are made as they come in.
        QQuickItem* sections = s.item("favorites-sections");
        QVERIFY(sections);
        if (!s.item(card)) QMetaObject::invokeMethod(sections, "positionViewAtEnd");
        QVERIFY(s.waitFor(card, 15'000));
        const qreal y = s.item(card)->mapToItem(sections->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        sections->setProperty("contentY", std::max<qreal>(0, y - 40));
        QVERIFY(QuickItems::waitForFrame(s.window));
        s.player.clearLog();
        QVERIFY(s.pressAtRest(card));
        QVERIFY(s.waitFor(page));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(detailPath), 1, 10'000);
        QCOMPARE(s.player.requests(detailPath).first().queryValue(queryKey), queryValue);
        if (page == u"qq-content-detail-page")
            QCOMPARE(s.item(page)->property("initiallyCollected"), QVariant(true));
        else
            QCOMPARE(s.item(page)->property("initiallyFollowed"), QVariant(true));
        const int reads = s.player.requestCount(sectionPath);
        QVERIFY(s.leave("qq-detail-back", page));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(sectionPath) > reads, 10'000);
        QVERIFY(s.waitFor("favorites-card-qq_collected_playlists-0"));
    }

    // A saved playlist's card asks for the cover its record names, not the placeholder; pictured.
    void hubPlaylistCardAsksForItsCover() {
        qq_screen_test::Stage& s = *m_stage;
        // Covers drawn as the app draws them: through the artwork provider.
        if (!s.screen.engine().imageProvider(QStringLiteral("artwork")))
            s.screen.engine().addImageProvider(QStringLiteral("artwork"),
                                               new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                                   s.screen.app().deviceArtwork(), s.screen.app().api().network())));
        s.player.setRouteHandler("GET", "/cover/qq-saved0.png",
                                 [](const RecordedRequest&) { return fakeCoverReply(QColor("#B0452A")); });
        s.qq.collectedPlaylists[0].insert("artworkUrl", s.player.baseUrl().toString() + QStringLiteral("/cover/qq-saved0.png"));
        const int reads = s.player.requestCount("/qq/music/mine/collected/playlists");
        QVERIFY(s.openHubTab());
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/mine/collected/playlists") > reads, 10'000);
        QVERIFY(s.waitFor("favorites-card-qq_collected_playlists-0", 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/cover/qq-saved0.png") >= 1, 10'000);
        QVERIFY(s.waitFor("favorites-card-image-qq_collected_playlists-0"));
        QVERIFY(!s.shot("qq_hub_playlist_cover").isEmpty());
    }
};

QTEST_MAIN(TestScreenQqMusic)
#include "tst_screen_qq_music.moc"
