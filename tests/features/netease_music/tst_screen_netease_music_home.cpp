#include "netease_music_home_stage.h"

using namespace netease_home_screen;

// The entry page's login check (its views, the reload, an expired login) and
// the taps of its tabs with what each sends. The tabs' own sections are in
// tst_screen_netease_music_home_tabs, the search page in
// tst_screen_netease_music_home_search.
class TestScreenNetEaseMusicHome : public QObject {
    Q_OBJECT
private slots:
    // Checking, the sign-in texts of the player's replies, the reload, then the tabs.
    void entryFollowsThePlayersLogin_data() { QmlScreenStage::addWindowSizes(); }
    void entryFollowsThePlayersLogin() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const S en = homeTexts("en");
        s.player.setRoute("GET", kHomeLogin, FakeReply::hold());
        QVERIFY(s.openPage());
        QTRY_VERIFY(s.player.heldCount() >= 1);
        QVERIFY(s.showsView(u"checking"_qs));
        QVERIFY(!s.shot(u"netease_checking_"_qs + suffix).isEmpty());
        s.netease.install();  // the login route answers by the fake's fields again
        s.player.releaseHeld(FakeReply::json(R"({"code":1})"));
        QTRY_VERIFY(s.showsView(u"signIn"_qs));
        QCOMPARE(s.text(u"netease-sign-in-text"_qs), en.neteaseAuthorizeOnDevice());
        QVERIFY(!s.shot(u"netease_sign_in_"_qs + suffix).isEmpty());

        struct Row { QByteArray reply; QString view, text; };
        const QList<Row> rows{{R"({"code":500,"message":"登录超时"})", u"signIn"_qs, en.pleaseCheckDeviceSide()},
                              // A text other than "1"/"true" at the top level is no login.
                              {R"({"code":3,"is_login":"yes"})", u"signIn"_qs, en.neteaseAuthorizeOnDevice()},
                              {R"({"code":200,"data":{"access_token":"T2"}})", u"tabs"_qs, {}}};
        for (const Row& row : rows) {
            const int before = s.player.requestCount(kHomeLogin);
            s.netease.loginReply = row.reply;
            QVERIFY(s.waitClick(u"netease-reload"_qs));
            QTRY_COMPARE(s.player.requestCount(kHomeLogin), before + 1);
            QTRY_VERIFY2(s.showsView(row.view), row.reply.constData());
            if (!row.text.isEmpty()) QTRY_COMPARE(s.text(u"netease-sign-in-text"_qs), row.text);
        }
        QVERIFY(s.client()->hasDeviceLoginToken());
        QTRY_VERIFY(s.item(u"netease-quick-daily_song_rec"_qs));
    }

    // Taps of the recommend, square and hi-fi tabs and what each sends.
    void tabPressesReachThePlayer() {
        HomeStage s;
        s.netease.firmwareSign = u"1.0.8"_qs;
        for (const QString tag : {u"华语"_qs, u"推荐"_qs, u"流行"_qs, u"官方"_qs, u"民谣"_qs}) {
            QJsonArray lists;
            for (int i = 1; i <= 3; ++i)
                lists.append(QJsonObject{{u"id"_qs, tag + QString::number(i)}, {u"name"_qs, tag + u" list "_qs + QString::number(i)}});
            s.catalogue.playlistsByTag.insert(tag, lists);
        }
        s.catalogue.hifiModules = {FakeNetEaseCatalogue::hifiSongModule(u"Hi-Res zone"_qs, u"hiresmusicpos"_qs, u"hr"_qs, 3),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Master tapes"_qs, u"x"_qs, u"mt"_qs, 3),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Immersive"_qs, u"skmusicpos"_qs, u"sk"_qs, 4)};
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage());
        // The home has loaded: its quick cards are the service's.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-0"_qs), 15'000);

        // The daily card opens today's songs in the album page's daily mode; nothing goes to the player.
        QVERIFY(s.waitClick(u"netease-quick-daily_song_rec"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.topRouteName(), u"NetEaseAlbumDetailPage"_qs, 20'000);
        QVERIFY(s.topRoute());
        QCOMPARE(s.topRoute()->property("pageProperties").toMap().value(u"isDailyRecommendEntry"_qs).toBool(), true);
        QCOMPARE(s.player.requestCount(kHomeSingle), 0);
        QVERIFY(s.leaveAtRest(u"netease-detail-back"_qs, u"netease-album-page"_qs));

        // Roaming that cannot be read says so and lets the card go.
        s.openApi.queueReply("GET", u"/openapi/music/basic/private/fm/roaming/song/list"_qs,
                             FakeReply::json(R"({"code":500,"message":"roaming down"})"));
        QVERIFY(s.waitClick(u"netease-quick-fm"_qs));
        QTRY_VERIFY(s.toastShows(homeTexts("en").loadFailed()));
        QTRY_VERIFY(!s.field(u"netease-quick-fm"_qs, u"busy"_qs).toBool());
        QVERIFY(s.field(u"netease-quick-fm"_qs, u"kind"_qs).toString() == u"fm"_qs);
        QCOMPARE(s.player.requestCount(kHomeSingle), 0);

        // Tag B while tag A's first page is still on its way: A's answer is dropped.
        s.openApi.queueReply("GET", kHomeTagPath, FakeReply::hang());
        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_COMPARE(s.openApi.heldCount(), 1);
        QVERIFY(s.waitClick(u"netease-chip-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        const QString second = s.item(u"netease-playlist-0"_qs)->property("title").toString();
        s.openApi.releaseHeld(FakeReply::json(R"({"code":200,"data":{"records":[{"id":"late","name":"Late list"}]}})"));
        QTRY_COMPARE(s.openApi.heldCount(), 0);
        QTRY_COMPARE(s.itemProperty(u"netease-playlist-0"_qs, "title").toString(), second);
        QVERIFY(second.contains(u" list 1"_qs));

        // A "for you" song under the second sub-tab goes as a hi-fi snapshot of the immersive kind.
        QVERIFY(s.showTab(3, u"netease-hifi-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-guess-tab-1"_qs), 10'000);
        // Scrolled as a user would, so the "for you" rows stand clear of the bottom bars.
        QMetaObject::invokeMethod(s.item(u"netease-hifi-list"_qs), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 0));
        QVERIFY(s.waitAtRest(u"netease-guess-tab-1"_qs));
        QVERIFY(s.waitClick(u"netease-guess-tab-1"_qs));
        QTRY_VERIFY(s.field(u"netease-hifi-guess-0"_qs, u"id"_qs).toString().startsWith(u"sk"_qs));
        QVERIFY(s.waitClick(u"netease-hifi-guess-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kHomeSingle) == 1, 10'000);
        const QJsonObject snapshot = s.plays().last().value(u"card"_qs).toObject();
        QCOMPARE(snapshot.value(u"queueMode"_qs).toString(), u"snapshot"_qs);
        QCOMPARE(snapshot.value(u"category"_qs).toString(), u"surround_sound"_qs);

        // The Dolby zone plays a song on its own, by the legacy form.
        QVERIFY(s.showTab(4, u"netease-dolby-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-hires-0"_qs), 10'000);
        QVERIFY(s.waitClick(u"netease-hifi-hires-0"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kHomeSingle) == 2, 10'000);
        const QJsonObject legacy = s.plays().last();
        QVERIFY(!legacy.value(u"card"_qs).toObject().contains(u"queueMode"_qs));
        QCOMPARE(legacy.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"ds1"_qs);

        // The mine tab's quality sheet: the current quality again sends nothing, another one is set.
        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts("en").neteasePlaybackQualityJymaster());
        QVERIFY(s.waitClick(u"netease-mine-quality"_qs));
        QVERIFY(s.pressAtRest(u"netease-mine-quality-jymaster"_qs));
        QTRY_VERIFY(!s.item(u"netease-mine-quality-jymaster"_qs) || !s.item(u"netease-mine-quality-jymaster"_qs)->isVisible());
        QCOMPARE(s.player.requestCount(u"/netease/music/quality/set"_qs), 0);
        QVERIFY(s.waitClick(u"netease-mine-quality"_qs));
        QVERIFY(s.pressAtRest(u"netease-mine-quality-hires"_qs));
        QTRY_COMPARE(s.player.requestCount(u"/netease/music/quality/set"_qs), 1);
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts("en").neteasePlaybackQualityHires());
    }

    // In German: an expired login in the mine state's error brings sign-in; the raised flag asks nothing until reload.
    void expiredLoginLeadsBackToSignIn() {
        HomeStage s;
        s.screen.app().localeProvider().setLocale({"de", "DE"});
        s.openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"nickname"_qs, u"Lin"_qs}}; });
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.openApi.queueReply("GET", u"/openapi/music/basic/user/profile/get/v2"_qs,
                             FakeReply::json(R"({"code":401,"message":"ACCESS TOKEN EXPIRED"})"));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"signIn"_qs), 15'000);
        QCOMPARE(s.text(u"netease-sign-in-text"_qs), homeTexts("de").neteaseAuthorizeOnDevice());
        QVERIFY(!s.client()->hasDeviceLoginToken());
        QVERIFY(s.client()->authExpired());

        // Opened again with the flag raised: no login request until the reload.
        const int logins = s.player.requestCount(kHomeLogin);
        QVERIFY(s.waitClick(u"netease-back"_qs));
        QTRY_VERIFY(!s.item(u"netease-page"_qs));
        QVERIFY(s.openPage());
        QTRY_VERIFY(s.showsView(u"signIn"_qs));
        QCOMPARE(s.player.requestCount(kHomeLogin), logins);
        QVERIFY(s.waitClick(u"netease-reload"_qs));
        QTRY_COMPARE(s.player.requestCount(kHomeLogin), logins + 1);
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHome)
#include "tst_screen_netease_music_home.moc"
