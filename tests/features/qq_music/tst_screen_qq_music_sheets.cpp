#include "qq_music_screen_stage.h"

// QQ Music with the hub's song played on the player: the hub's search, a
// search hit's song sheet that saves, picks a singer, queues and opens the
// album; the player page's badge and quality sheet, and the mine tab's
// quality sheet.
class TestScreenQqMusicSheets : public QObject {
    Q_OBJECT
    std::unique_ptr<qq_screen_test::Stage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<qq_screen_test::Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
        QVERIFY(m_stage->playHubSong());
    }
    void cleanupTestCase() { m_stage.reset(); }

    // The hub's search opens the QQ Music search page, where only songs react: an album hit opens nothing.
    void hubSearchOnlyPlays() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("favorites-search"));
        QVERIFY(s.pressAtRest("favorites-search"));
        QVERIFY(s.waitFor("qq-search-page"));
        QVERIFY(s.typeText("qq-search-field", "rain"));
        QVERIFY(s.pressAtRest("qq-search-submit"));
        QVERIFY(s.waitFor("qq-search-hit-3-0", 15'000));
        s.player.clearLog();
        QQuickItem* all = s.item("qq-search-all");
        const qreal y = s.item("qq-search-hit-3-0")->mapToItem(all->property("contentItem").value<QQuickItem*>(), QPointF()).y();
        all->setProperty("contentY", y - 20);
        QVERIFY(s.pressAtRest("qq-search-hit-3-0"));
        QVERIFY(s.pressAtRest("qq-search-tab-1"));
        QVERIFY(s.pressAtRest("qq-search-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/playlist"), 1, 10'000);
        QCOMPARE(s.player.requestCount("/qq/music/detail/album"), 0);
        QVERIFY(!s.item("qq-content-detail-page"));
        QVERIFY(s.pressAtRest("qq-search-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-search-page"), 10'000);
    }

    // A search hit's sheet saves the song into the own playlist picked; pictured at both sizes.
    void searchHitSavesThroughThePicker() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.results(QStringLiteral("rain")));
        s.player.clearLog();
        QVERIFY(s.openHitSheet());
        QCOMPARE(s.player.requestCount("/qq/music/favorite/query"), 1);
        QVERIFY(!s.shot("qq_song_sheet_1180x820").isEmpty());
        QVERIFY(s.click("qq-song-sheet-option-save"));
        QVERIFY(s.popupShown("qq-playlist-picker"));
        QVERIFY(s.waitFor("qq-playlist-picker-row-1"));
        QVERIFY(!s.shot("qq_song_sheet_picker_1180x820").isEmpty());
        QVERIFY(s.click("qq-playlist-picker-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/mine/playlists/songs/add"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/mine/playlists/songs/add").value("folderId").toInteger(), 7001);
        QTRY_VERIFY(s.qq.ownPlaylistSongs.value("7001").contains("id:1001"));
        QTRY_VERIFY(s.toasted(QStringLiteral("Saved to Own Playlist 1")));
        QVERIFY(s.sheetClosed("qq-playlist-picker"));

        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.openHitSheet());
        QVERIFY(!s.shot("qq_song_sheet_420x860").isEmpty());
        QVERIFY(s.click("qq-song-sheet-option-save"));
        QVERIFY(s.popupShown("qq-playlist-picker"));
        QVERIFY(s.waitFor("qq-playlist-picker-row-1"));
        QVERIFY(!s.shot("qq_song_sheet_picker_420x860").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);  // dismissed: nothing more is sent
        QVERIFY(s.sheetClosed("qq-playlist-picker"));
        QCOMPARE(s.player.requestCount("/qq/music/mine/playlists/songs/add"), 1);
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // Two singers: the picker asks which one (sized for two); a refused queue append says so.
    void searchHitSingerPickerAndQueue() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.openHitSheet());
        QVERIFY(s.click("qq-song-sheet-option-artist"));
        QVERIFY(s.popupShown("qq-artist-picker"));
        QQuickItem* picker = s.item("qq-artist-picker");
        while (picker && !picker->inherits("QQuickPopupItem")) picker = picker->parentItem();
        QVERIFY(picker);
        QCOMPARE(picker->height(), 248.0);
        QVERIFY(s.waitFor("qq-artist-picker-row-1"));
        QVERIFY(!s.shot("qq_artist_picker_1180x820").isEmpty());
        QVERIFY(s.click("qq-artist-picker-close"));
        QVERIFY(s.sheetClosed("qq-artist-picker"));

        s.qq.playReply = R"({"code":200,"data":{"accepted":"0"}})";
        QVERIFY(s.openHitSheet());
        QVERIFY(s.click("qq-song-sheet-option-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/list/add"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/list/add").value("tracks").toArray().at(0).toObject().value("songMid").toString(),
                 QString("qqmid1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasted("Unable to add to the play queue"), 10'000);
        s.qq.playReply = R"({"code":200,"message":"ok"})";
        QVERIFY(s.sheetClosed("qq-song-sheet"));
        QVERIFY(s.closeResults());
    }

    // A hit's sheet finds the song's album by its name and singer and opens its page, which asks the
    // player for that album.
    void searchHitSheetOpensTheAlbum() {
        qq_screen_test::Stage& s = *m_stage;
        s.qq.albums.append(QJsonObject{{"resourceType", "album"}, {"id", "77"}, {"albumId", "77"}, {"albumMid", "amid77"},
                                       {"title", "QQ Song 1 Album"}, {"artist", "Singer 1"}});
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(s.openHitSheet());
        s.player.clearLog();
        QVERIFY(s.click("qq-song-sheet-option-album"));
        QVERIFY(s.sheetClosed("qq-song-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/album"), 1, 10'000);
        QCOMPARE(s.player.requests("/qq/music/detail/album").first().queryValue("albumId"), QString("77"));
        QVERIFY(s.waitFor("qq-content-detail-page"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("qq-detail-title")->property("text").toString(), QString("Detail album"), 10'000);
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-content-detail-page"), 10'000);
        QVERIFY(s.closeResults());
    }

    // From the keyboard alone: Space on a hit's ⋮ opens its sheet with the first choice ringed, Down
    // walks the ring to "queue", Return queues the song on the player; Escape on a second opening
    // closes the sheet and gives the focus back to the ⋮.
    void searchHitSheetByKeyboard() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(QuickItems::waitAtRest(s.window) && s.waitFor("searchSongRow_" + qq_screen_test::kHitKey));
        const auto focused = [&] { return s.window->activeFocusItem(); };
        const auto openByKeys = [&](QQuickItem* more) {
            more->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(s.window, Qt::Key_Space);
            return s.popupShown("qq-song-sheet");
        };
        QPointer<QQuickItem> more = QuickItems::findVisible(s.item("searchSongRow_" + qq_screen_test::kHitKey), "song-row-more");
        QVERIFY(more);
        s.player.clearLog();
        QVERIFY(openByKeys(more));
        QTRY_VERIFY_WITH_TIMEOUT(focused() && focused()->objectName().startsWith("qq-song-sheet-option-"), 15'000);
        QVERIFY2(focused()->property("visualFocus").toBool(), "the first choice shows no ring");
        for (int i = 0; i < 8 && focused()->objectName() != u"qq-song-sheet-option-queue"; ++i) {
            const QPointer<QQuickItem> was = focused();
            QTest::keyClick(s.window, Qt::Key_Down);
            QTRY_VERIFY2(focused() != was.data(), qPrintable("Down moves no ring from " + was->objectName()));
            QVERIFY(focused()->property("visualFocus").toBool());
        }
        QCOMPARE(focused()->objectName(), QString("qq-song-sheet-option-queue"));
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/list/add"), 1, 10'000);
        QVERIFY(s.sheetClosed("qq-song-sheet"));

        QVERIFY(more);
        QVERIFY(openByKeys(more));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.sheetClosed("qq-song-sheet"));
        QTRY_COMPARE(focused(), more.data());
        QVERIFY(s.closeResults());
    }

    // The singer picked in a hit's sheet comes back to the search results with the sheet's answer,
    // and they open that singer's page, which asks the player for that singer alone.
    void searchHitSheetOpensThePickedSinger() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.results(QStringLiteral("rain")));
        QVERIFY(s.openHitSheet());
        s.player.clearLog();
        QVERIFY(s.click("qq-song-sheet-option-artist"));
        QVERIFY(s.popupShown("qq-artist-picker"));
        QVERIFY(s.waitFor("qq-artist-picker-row-1"));
        QVERIFY(s.click("qq-artist-picker-row-1"));
        QVERIFY(s.sheetClosed("qq-artist-picker"));
        QVERIFY(s.waitFor("qq-artist-detail-page", 15'000));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/detail/artist") >= 1, 10'000);
        for (const RecordedRequest& asked : s.player.requests("/qq/music/detail/artist"))
            QCOMPARE(asked.queryValue("singerMid"), QString("smid-Beta"));
        QVERIFY(s.pressAtRest("qq-detail-back"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("qq-artist-detail-page"), 10'000);
        QVERIFY(s.closeResults());
    }

    // The player page's badge for the playing QQ song is what the player's QQ Music app reports for
    // that song alone.
    void playerPageBadgeAsksTheCurrentSong() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.qq.takenSong());  // the hub's song plays
        s.qq.currentQuality = QStringLiteral("master_tape");
        s.player.clearLog();
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.open("miniPlayerTapArea", "music-screen"));
        QVERIFY(s.waitFor("qq-playback-quality-masterTape", 15'000));
        const QList<RecordedRequest> reads = s.player.requests("/qq/music/quality");
        QVERIFY(!reads.isEmpty());
        const QJsonObject body = QJsonDocument::fromJson(reads.first().body).object();
        QCOMPARE(body.value("scope").toString(), QString("current_song"));
        QVERIFY(body.value("requestId").toString().startsWith("qq_quorvex_quality_"));
        QVERIFY(!s.shot("qq_player_badge_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitFor("qq-playback-quality-masterTape"));
        QVERIFY(!s.shot("qq_player_badge_420x860").isEmpty());
    }

    // The now-playing heart of a QQ song goes to the player's QQ Music favourite and follows its
    // answer; a refused change says so and the heart stays.
    void playerHeartSetsTheQqFavorite() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("player-favorite-button"));  // the page the test before left open
        // The song the player reports playing (the hub's).
        const QString mid =
            QJsonDocument::fromJson(s.qq.nowPlaying()).object().value("track").toObject().value("mediaId").toString();
        QVERIFY(!mid.isEmpty());
        int index = -1;
        for (int i = 0; i < s.qq.songs.size(); ++i)
            if (s.qq.songs.at(i).mid == mid) index = i;
        QVERIFY(index >= 0);
        s.qq.liked.removeAll(index);
        const auto heartFilled = [&] {
            QQuickItem* heart = s.item("player-favorite-button");
            QObject* icon = heart ? heart->property("contentItem").value<QObject*>() : nullptr;
            return icon && icon->property("source").toUrl().toString().contains(u"heart_filled");
        };
        QVERIFY(s.waitAtRest("player-favorite-button"));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("player-favorite-button")->isEnabled(), 10'000);
        QTRY_VERIFY(!heartFilled());
        s.player.clearLog();
        QVERIFY(s.click("player-favorite-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/favorite/set"), 1, 10'000);
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("songIdentity").toString(),
                 QStringLiteral("qqmusic:song:mid:") + mid);
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), true);
        QCOMPARE(s.player.requestCount("/music/external_favorite"), 0);
        QVERIFY(s.qq.liked.contains(index));
        QTRY_VERIFY_WITH_TIMEOUT(heartFilled(), 10'000);

        // Refused by the player (it no longer knows the song): the heart stays and the user is told.
        s.qq.songs[index].mid = QStringLiteral("gone");
        QVERIFY(s.click("player-favorite-button"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/favorite/set"), 2, 10'000);
        // The snack bar is in the tree only while it shows a message.
        const auto snackText = [&] {
            QQuickItem* bar = s.item("player-snack-bar");
            return bar ? bar->property("message").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(snackText(), QStringLiteral("Operation failed, please retry"), 10'000);
        QVERIFY(s.item("player-snack-bar")->property("error").toBool());
        QVERIFY(heartFilled());
        s.qq.songs[index].mid = mid;
    }

    // The player's now playing names the song's liked state too, and a poll asked before a press
    // answers after it with the old state: the heart keeps the player's answer to the press, and
    // the next press sends the other state.
    void playerHeartOutlastsAnOlderPoll() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("player-favorite-button"));  // the page the test before left open
        const QString mid =
            QJsonDocument::fromJson(s.qq.nowPlaying()).object().value("track").toObject().value("mediaId").toString();
        int index = -1;
        for (int i = 0; i < s.qq.songs.size(); ++i)
            if (s.qq.songs.at(i).mid == mid) index = i;
        QVERIFY(index >= 0);
        const auto heartFilled = [&] {
            QQuickItem* heart = s.item("player-favorite-button");
            QObject* icon = heart ? heart->property("contentItem").value<QObject*>() : nullptr;
            return icon && icon->property("source").toUrl().toString().contains(u"heart_filled");
        };
        s.qq.reportsFavorite = true;
        s.qq.liked.removeAll(index);
        QTRY_VERIFY_WITH_TIMEOUT(!heartFilled(), 10'000);

        for (const bool wanted : {true, false}) {
            // A poll is under way when the heart is pressed; it carries the state from before.
            s.qq.holdNextNowPlaying = true;
            QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
            const QByteArray older = s.qq.nowPlaying();
            const int sets = s.player.requestCount("/qq/music/favorite/set");
            QVERIFY(s.click("player-favorite-button"));
            QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/favorite/set"), sets + 1, 10'000);
            QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), wanted);
            QTRY_COMPARE_WITH_TIMEOUT(heartFilled(), wanted, 10'000);
            QCOMPARE(s.qq.liked.contains(index), wanted);

            // The older answer lands; the poll after it (held, so it shows the older one was taken) finds the heart as pressed.
            s.qq.holdNextNowPlaying = true;
            s.player.releaseHeld(FakeReply::json(older));
            QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
            QCOMPARE(heartFilled(), wanted);
            s.player.releaseHeld(FakeReply::json(s.qq.nowPlaying()));
            QTRY_COMPARE_WITH_TIMEOUT(heartFilled(), wanted, 10'000);
        }
        s.qq.reportsFavorite = false;
    }

    // The now-playing QQ badge opens the player's quality sheet: the current song's qualities; a
    // super-VIP refusal keeps it open with its toast; another quality switches the song and closes it.
    void playerBadgeOpensTheQualitySheet() {
        qq_screen_test::Stage& s = *m_stage;
        QVERIFY(s.waitFor("qq-playback-quality-masterTape"));  // the page the test before left open
        s.qq.qualityOptions = QStringList{"standard", "hq", "sq", "excellent", "master_tape"};
        s.player.clearLog();
        QVERIFY(s.click("qq-playback-quality-masterTape"));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(s.waitFor("qq-quality-standard"));
        QCOMPARE(s.lastBody("/qq/music/quality").value("scope").toString(), QString("current_song"));
        QVERIFY(!s.item("qq-quality-excellent"));
        QVERIFY(!s.shot("qq_player_quality_sheet_420x860").isEmpty());

        s.qq.refusedKey = "sq";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "svip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        QVERIFY(s.click("qq-quality-sq"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        QTRY_VERIFY(s.toasted("Super VIP membership is required for this sound quality"));
        QVERIFY(s.item("qq-player-quality-sheet")->isVisible());
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("scope").toString(), QString("current_song"));
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("qualityKey").toString(), QString("sq"));

        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(!s.shot("qq_player_quality_sheet_1180x820").isEmpty());
        const int reads = s.player.requestCount("/qq/music/quality");
        QVERIFY(s.click("qq-quality-hq"));
        QVERIFY(s.sheetClosed("qq-player-quality-sheet"));
        QCOMPARE(s.qq.currentQuality, QString("hq"));
        // Closed, the page asks the song's quality again.
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality") > reads, 10'000);
        QVERIFY(s.waitFor("qq-playback-quality-hq", 15'000));
        QCOMPARE(s.item("qq-playback-quality-hq")->property("label").toString(), QString("HQ"));

        // The sheet marks the playing HQ; the song switched to Dolby gets the Dolby mark, not words.
        s.qq.qualityOptions = QStringList{"standard", "hq", "sq", "dolby", "master_tape"};
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.waitAtRest("qq-music-player-quality-button"));
        QVERIFY(!s.shot("qq_player_badge_1440x900").isEmpty());
        QVERIFY(s.click("qq-music-player-quality-button"));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(s.waitFor("qq-quality-dolby"));
        const QStringList rows{"master_tape", "dolby", "sq", "hq", "standard"};
        for (const QString& key : rows)
            QCOMPARE(s.item("qq-quality-" + key)->property("current").toBool(), key == u"hq");
        QVERIFY(!s.shot("qq_player_quality_sheet_1440x900").isEmpty());
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.popupShown("qq-player-quality-sheet"));
        QVERIFY(!s.shot("qq_player_quality_sheet_720x900").isEmpty());
        QVERIFY(s.click("qq-quality-dolby"));
        QVERIFY(s.sheetClosed("qq-player-quality-sheet"));
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("qualityKey").toString(), QString("dolby"));
        QVERIFY(s.waitFor("qq-playback-quality-dolby-logo", 15'000));
        QVERIFY(!s.item("qq-playback-quality-dolby")->childItems().first()->isVisible());  // no words
        QVERIFY(s.waitAtRest("qq-music-player-quality-button"));
        QVERIFY(!s.shot("qq_player_badge_dolby_720x900").isEmpty());
        // The player back on the song's HQ with its usual qualities, as the next case expects.
        s.qq.currentQuality = QStringLiteral("hq");
        s.qq.qualityOptions = QStringList{"standard", "hq", "sq", "excellent", "master_tape"};
    }

    // The mine tab's quality sheet shows the page's state and switches the app's QQ Music quality
    // as a whole: the request carries no song scope. Pictured at both sizes.
    void mineQualitySheetSendsNoScope() {
        qq_screen_test::Stage& s = *m_stage;
        auto* qq = dynamic_cast<QqMusicService*>(s.screen.app().streamingServices().byPackage("com.vessany.qqmusic"));
        QVERIFY(qq);
        std::unique_ptr<QqMusicHomeProvider> home = qq->createHomeProvider();
        QCoro::waitFor(home->loadPlaybackQuality());
        QCOMPARE(home->playbackQuality().currentQualityKey, QString("hq"));
        QQmlComponent component(&s.screen.engine(),
                                QUrl("qrc:/Vessany/features/qq_music/presentation/QqMusicMineQualitySheet.qml"));
        std::unique_ptr<QObject> sheet(component.createWithInitialProperties(
            {{"provider", QVariant::fromValue<QObject*>(home.get())},
             {"parent", QVariant::fromValue<QObject*>(s.window->contentItem())}}));
        QVERIFY2(sheet, qPrintable(component.errorString()));
        QMetaObject::invokeMethod(sheet.get(), "open");
        QVERIFY(s.popupShown("qq-mine-quality-sheet"));
        QVERIFY(s.item("qq-mine-quality-hq"));
        QVERIFY(!s.shot("qq_mine_quality_sheet_1180x820").isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.popupShown("qq-mine-quality-sheet"));
        QVERIFY(!s.shot("qq_mine_quality_sheet_420x860").isEmpty());
        s.player.clearLog();
        QVERIFY(s.click("qq-mine-quality-master_tape"));
        QVERIFY(s.sheetClosed("qq-mine-quality-sheet"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount("/qq/music/quality/set"), 1, 10'000);
        QVERIFY(!s.lastBody("/qq/music/quality/set").contains("scope"));
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("qualityKey").toString(), QString("master_tape"));
        QTRY_COMPARE(home->playbackQuality().currentQualityKey, QString("master_tape"));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }
};

QTEST_MAIN(TestScreenQqMusicSheets)
#include "tst_screen_qq_music_sheets.moc"
