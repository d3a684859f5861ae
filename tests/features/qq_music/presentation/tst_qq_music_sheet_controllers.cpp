/*
 * Runs QQ Music's sheet controllers against a fake player and checks what they show, signal and
 * send. Each test builds its own SheetStage, prepares the fake's songs or replies, acts on a
 * controller, then reads its signals, its toasts or notices and the player's request log. Requests
 * finish on the event loop, so the tests wait with QTRY macros, while effects that must happen
 * inside the call itself are compared directly. The song sheet is created by hand in the earlier
 * tests and reached through the service's screens in the later ones; the quality sheets get their
 * data from the screens or a home provider.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/presentation/qq_music_quality_sheet_controller.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/qq_music_service.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace qq_sheet_test {
// Must outlive the sheets it makes: their toast callback captures this stage by pointer. Tests
// declare the stage first, so it is destroyed last. The same rule orders the members: service is
// built on f's api, clock and device and is declared after them, so it goes first.
struct SheetStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicService> service;
    QStringList toasts;
    // Returns a bool for the caller's QVERIFY, since a QVERIFY in here would only leave this
    // helper. The order counts: f.api is dereferenced only once the fixture has started, and the
    // fake is installed on the player before the service exists.
    bool start() {
        if (!f.start()) return false;
        qq.install(f.player);
        service = std::make_unique<QqMusicService>(*f.api, f.clock, f.device);
        // sheet() dereferences the client, so a null one has to stop the test here.
        return service->client() != nullptr;
    }
    // Leaving out liked means the state is unknown, and the started sheet asks the player for it.
    // Passing false means known and not liked, which keeps that query out of tests about other
    // entries.
    std::unique_ptr<QqMusicSongSheetController> sheet(const QJsonObject& song, std::optional<bool> liked = std::nullopt) {
        auto c = std::make_unique<QqMusicSongSheetController>(
            *service->client(), *service->deviceControl(), [this](const QString& t) { toasts << t; },
            QqMusicSongSheetRequest{QqMusicItem::fromJson(song), false, liked});
        c->start();
        return c;
    }
    // Needs at least one logged request for the path, because last() must not be called on an
    // empty list; wait for the request or its effect first. A body that is not a JSON object gives
    // an empty object, whose fields read as false, 0 or empty text.
    QJsonObject lastBody(const QString& path) const {
        return QJsonDocument::fromJson(f.player.requests(path).last().body).object();
    }
};

// An unknown key gives an empty map, which reads as disabled with an empty label. A check for
// "disabled" therefore needs a label check beside it to prove that the entry exists.
QVariantMap optionOf(const QqMusicSongSheetController& c, const QString& key) {
    for (const QVariant& o : c.options())
        if (o.toMap().value("key") == key) return o.toMap();
    return {};
}
}  // namespace qq_sheet_test

// QQ Music's song sheet and quality sheets against the fake player: every
// entry's request is in the player's log and its outcome is one toast.
class TestQqMusicSheetControllers : public QObject {
    Q_OBJECT

private slots:
    // Refusal can come from accepted (false or the text "0") or from a code that is not success,
    // here 1. The player's message, trimmed, is then the toast; without one the general failure
    // text is used.
    void qqQueueReplyDecidesTheToast_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("accepted as text 0") << QByteArray(R"({"code":200,"data":{"accepted":"0"}})") << "添加到当前播放列表失败";
        QTest::newRow("refused with a message") << QByteArray(R"({"code":200,"message":" 队列已满 ","data":{"accepted":false}})")
                                                << "队列已满";
        QTest::newRow("TRUE in capitals") << QByteArray(R"({"code":200,"data":{"accepted":"TRUE"}})") << "已添加到当前播放列表";
        // The code may be text as well: "200" counts the same as 200.
        QTest::newRow("text 1") << QByteArray(R"({"code":"200","data":{"accepted":"1"}})") << "已添加到当前播放列表";
        // A missing accepted is no refusal; the successful code alone decides.
        QTest::newRow("no accepted") << QByteArray(R"({"code":200,"data":{}})") << "已添加到当前播放列表";
        QTest::newRow("code 1 refuses") << QByteArray(R"({"code":1,"message":"设备忙"})") << "设备忙";
    }
    void qqQueueReplyDecidesTheToast() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        s.qq.playReply = reply;
        auto sheet = s.sheet(s.qq.songs.at(2).toJson(), false);
        // Both spies must be attached before choose(), because closeRequested is emitted inside
        // that call.
        QSignalSpy closing(sheet.get(), &QqMusicSongSheetController::closeRequested);
        QSignalSpy done(sheet.get(), &QqMusicSongSheetController::finished);
        sheet->choose("queue");
        QCOMPARE(closing.size(), 1);  // closed before the request runs
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(s.toasts, QStringList{toast});
        QCOMPARE(s.f.player.requestCount("/qq/music/list/add"), 1);
        QCOMPARE(s.lastBody("/qq/music/list/add").value("tracks").toArray().at(0).toObject().value("songMid").toString(),
                 QString("qqmid2"));
        // An empty entry tells the receiver that nothing is left to open; the singer test shows
        // the filled case.
        QVERIFY(done.first().first().value<QqMusicSongSheetChoice>().entry.isEmpty());
    }

    void qqSaveToAnOwnPlaylistThroughThePicker() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        auto sheet = s.sheet(s.qq.songs.at(3).toJson(), false);
        sheet->choose("save");
        // The playlists come from the player, so the picker appears only after the reply.
        QTRY_COMPARE(sheet->pickerKind(), QString("playlist"));
        QCOMPARE(sheet->pickerRows().size(), 2);
        QCOMPARE(sheet->pickerRows().at(1).toMap().value("title").toString(), QString("Own Playlist 1"));
        // Height depends on the kind of picker and not just its rows: two playlists give 420 here,
        // two singers give 248 further down.
        QCOMPARE(sheet->pickerHeight(), 420);
        sheet->answerPicker(1);
        QTRY_COMPARE(s.toasts, QStringList{"已保存到Own Playlist 1"});
        // toInteger() yields 0 for JSON text, so this also proves that the id is sent as a number.
        // Row 1 of the picker maps to folder 7001.
        QCOMPARE(s.lastBody("/qq/music/mine/playlists/songs/add").value("folderId").toInteger(), 7001);
        // Reads the fake's stored state, which shows that the player understood the request and
        // did not merely receive it.
        QCOMPARE(s.qq.ownPlaylistSongs.value("7001"), QStringList{"id:1003"});
    }

    void qqDismissedPickerSendsNothing() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        auto sheet = s.sheet(s.qq.songs.at(3).toJson(), false);
        QSignalSpy done(sheet.get(), &QqMusicSongSheetController::finished);
        sheet->choose("save");
        QTRY_COMPARE(sheet->pickerKind(), QString("playlist"));
        sheet->dismissed();  // the sheet's own close, late: the picker stays
        QCOMPARE(sheet->pickerKind(), QString("playlist"));
        // -1 means the picker was closed without a choice: the sheet finishes silently, with
        // neither request nor toast.
        sheet->answerPicker(-1);
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(sheet->pickerKind(), QString());
        QCOMPARE(s.f.player.requestCount("/qq/music/mine/playlists/songs/add"), 0);
        QVERIFY(s.toasts.isEmpty());
    }

    void qqNoOwnPlaylistWithAFolderId() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        // A folderId of blanks counts as none. The only playlist is thus dropped, the list is
        // empty, and a toast takes the place of the picker.
        s.qq.ownPlaylists = {QJsonObject{{"resourceType", "playlist"}, {"title", "No id"}, {"folderId", "  "}}};
        auto sheet = s.sheet(s.qq.songs.at(3).toJson(), false);
        QSignalSpy done(sheet.get(), &QqMusicSongSheetController::finished);
        sheet->choose("save");
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(s.toasts, QStringList{"暂无可用的QQ音乐自建歌单"});
        QCOMPARE(sheet->pickerKind(), QString());
    }

    // Unknown, the liked state is asked once and the entry waits for it; known, nothing is asked.
    void qqLikedStateReadOnce() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        auto asked = s.sheet(s.qq.songs.at(1).toJson());
        // Read before the event loop runs, so the reply cannot have arrived yet. Until it does,
        // the entry is disabled and carries the label for adding.
        QCOMPARE(qq_sheet_test::optionOf(*asked, "favorite").value("enabled").toBool(), false);
        QCOMPARE(qq_sheet_test::optionOf(*asked, "favorite").value("label").toString(), QString("添加到喜欢的歌曲"));
        QTRY_VERIFY(qq_sheet_test::optionOf(*asked, "favorite").value("enabled").toBool());
        QCOMPARE(qq_sheet_test::optionOf(*asked, "favorite").value("label").toString(), QString("从喜欢的歌曲中删除"));
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/query"), 1);
        auto known = s.sheet(s.qq.songs.at(9).toJson(), false);
        QVERIFY(qq_sheet_test::optionOf(*known, "favorite").value("enabled").toBool());
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/query"), 1);
    }

    void qqLikeToggle_data() {
        QTest::addColumn<bool>("confirmsOld");
        QTest::addColumn<QString>("toast");
        // Column confirmsOld makes the player answer code 200 but report isFavorite false,
        // although true was asked for.
        QTest::newRow("liked") << false << "已添加到喜欢的歌曲";
        QTest::newRow("player keeps the old state") << true << "添加到喜欢的歌曲失败";
    }
    // Success is judged by the state the player reports back, not by the code alone: target true
    // with a reported false ends in the failure toast.
    void qqLikeToggle() {
        QFETCH(bool, confirmsOld);
        QFETCH(QString, toast);
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        // Has to come after start(), which installs the fake's own routes.
        if (confirmsOld)
            s.f.player.setRoute("POST", "/qq/music/favorite/set",
                                FakeReply::json(R"({"code":200,"data":{"isFavorite":false}})"));
        auto sheet = s.sheet(s.qq.songs.at(9).toJson(), false);
        sheet->choose("favorite");
        QTRY_COMPARE(s.toasts, QStringList{toast});
        // The target is the opposite of the known state: liked false sends true, in both rows.
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), true);
    }

    // One singer opens without a picker; two ask which one, the picker sized for two. A singer
    // with its mid needs no search.
    void qqSingerPicker_data() {
        QTest::addColumn<QStringList>("singers");
        QTest::addColumn<bool>("picker");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("one") << QStringList{"Alpha"} << false << "Alpha";
        QTest::newRow("two") << QStringList{"Alpha", "Beta"} << true << "Beta";
    }
    void qqSingerPicker() {
        QFETCH(QStringList, singers);
        QFETCH(bool, picker);
        QFETCH(QString, chosen);
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        // A copy, so changing the singers leaves the fake's own song as it was.
        FakePlayerQqMusic::Song song = s.qq.songs.at(4);
        song.singers = singers;
        auto sheet = s.sheet(song.toJson(), false);
        QSignalSpy done(sheet.get(), &QqMusicSongSheetController::finished);
        sheet->choose("artist");
        if (picker) {
            QTRY_COMPARE(sheet->pickerKind(), QString("artist"));
            QCOMPARE(sheet->pickerHeight(), 248);
            QCOMPARE(sheet->pickerRows().at(1).toMap().value("name").toString(), QString("Beta"));
            // Index 1 of Alpha, Beta picks Beta, so the choice must carry "smid-Beta". With one
            // singer this block is skipped and finished follows directly from choose().
            sheet->answerPicker(1);
        }
        QTRY_COMPARE(done.size(), 1);
        const auto choice = done.first().first().value<QqMusicSongSheetChoice>();
        QCOMPARE(choice.entry, QString("artist"));
        QCOMPARE(choice.item.value("title").toString(), chosen);
        QCOMPARE(choice.item.value("singerMid").toString(), "smid-" + chosen);
        QCOMPARE(s.f.player.requestCount("/qq/music/search/artists"), 0);
    }

    // Without a singer on the song, the song's artist name is looked up; no hit of that name: a toast.
    void qqSingerLookedUpByName() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        // This song carries neither singers nor an artist name, so no singer can be matched.
        auto sheet = s.sheet(QJsonObject{{"resourceType", "song"}, {"songMid", "m1"}, {"title", "T"}, {"playable", true}}, false);
        sheet->choose("artist");
        QTRY_COMPARE(s.toasts, QStringList{"未找到对应艺人"});
        auto named = s.sheet(s.qq.songs.at(2).toJson(), false);
        QSignalSpy done(named.get(), &QqMusicSongSheetController::finished);
        // The album entry goes through a search too; its keyword must not be empty.
        named->choose("album");
        QTRY_COMPARE(done.size(), 1);
        QCOMPARE(s.f.player.requests("/qq/music/search/albums").last().queryValue("keyword").isEmpty(), false);
    }


    // A recent play opens the one sheet of the window by its song mid; the sheet's close ends the step.
    void qqRecentPlayOpensTheSheet() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        StreamingRecentSong recent;
        recent.record.title = QStringLiteral("QQ Song 4");
        recent.record.artist = QStringLiteral("Singer 4");
        recent.mediaId = QStringLiteral("qqmid4");
        auto step = s.service->songActions()->openRecentSong(QPointer<QObject>(this), recent);
        // Read without waiting: openRecentSong() must have created the sheet by the time it
        // returns.
        QqMusicSongSheetController* sheet = s.service->screens()->songSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QString("QQ Song 4"));
        QCOMPARE(sheet->secondaryText(), QString("Singer 4"));
        // A recent play does not say whether the song is liked, hence one query. Waiting for it
        // also makes lastBody() valid on the next line.
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/favorite/query"), 1);
        QCOMPARE(s.lastBody("/qq/music/favorite/query").value("songMid").toString(), QString("qqmid4"));
        sheet->dismissed();
        QTRY_VERIFY(step.isReady());
        QTRY_VERIFY(!s.service->screens()->songSheet());
    }

    // A row's sheet through the shared host: a known favourite is not asked about, and its unlike,
    // once the player took it, shows on the row in its list.
    void qqRowSheetThroughTheHost() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        // The second argument marks the row as a favourite, and the sheet takes its liked state
        // from there.
        const StreamingRow row = QqMusicRecentSongActions::rowFor(s.qq.songs.at(2).toJson(), true);
        QVERIFY(row.favourite);
        StreamingRowModel model;
        model.setRows({row});
        // The model is passed along so that the result can be written back to the row; it has to
        // live until answer is ready.
        auto answer = StreamingSongSheetHost::open(*s.service->songActions(), QPointer<QObject>(this), row, &model);
        QqMusicSongSheetController* sheet = s.service->screens()->songSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), s.qq.songs.at(2).toJson().value("title").toString());
        sheet->choose("favorite");
        QTRY_VERIFY(answer.isReady());
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/query"), 0);
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("targetFavorite").toBool(), false);
        // The identity is a fixed prefix followed by the song mid, here qqmid2.
        QCOMPARE(s.lastBody("/qq/music/favorite/set").value("songIdentity").toString(), QString("qqmusic:song:mid:qqmid2"));
        QVERIFY(!model.data(model.index(0), StreamingRowModel::FavouriteRole).toBool());
    }

    // The hub's song sheet goes the same way: a liked song's sheet knows it, any other asks the player.
    void qqHubSongSheetKnowsALikedSong_data() {
        QTest::addColumn<bool>("liked");
        QTest::addColumn<int>("queries");
        QTest::newRow("liked") << true << 0;
        // A saved song may or may not be liked, so that role leaves the state unknown and costs
        // one query.
        QTest::newRow("saved") << false << 1;
    }
    void qqHubSongSheetKnowsALikedSong() {
        QFETCH(bool, liked);
        QFETCH(int, queries);
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        FavoriteItem item;
        item.resourceType = FavoriteResourceType::song;
        item.membershipRole = liked ? FavoriteMembershipRole::liked : FavoriteMembershipRole::saved;
        item.resourceRef.raw = s.qq.songs.at(3).toJson();
        auto done = s.service->hub()->openSongActions(item);
        QqMusicSongSheetController* sheet = s.service->screens()->songSheet();
        QVERIFY(sheet);
        // With 0 expected this passes at once and proves little, so the count is compared again
        // after the sheet has closed.
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/favorite/query"), queries);
        // Guarded because the liked row logs no query, and lastBody() needs one.
        if (queries) QCOMPARE(s.lastBody("/qq/music/favorite/query").value("songMid").toString(), QString("qqmid3"));
        sheet->dismissed();
        QTRY_VERIFY(done.isReady());
        QCOMPARE(s.f.player.requestCount("/qq/music/favorite/query"), queries);
    }

    // The player sheet: the current song's qualities in the sheet's order; the current one closes
    // without a request; a refusal keeps the sheet open; a tap while switching does nothing.
    void qqPlayerQualitySheet() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        QqMusicQualitySheetController sheet;
        sheet.setProperty("screens", QVariant::fromValue(s.service->screens()));
        QSignalSpy closing(&sheet, &QqMusicQualitySheetController::closeRequested);
        QSignalSpy notices(&sheet, &QqMusicQualitySheetController::noticeRequested);
        sheet.load();
        // The loading state is set inside load(), before any reply.
        QCOMPARE(sheet.state(), QString("loading"));
        QTRY_COMPARE(sheet.state(), QString("options"));
        QCOMPARE(s.lastBody("/qq/music/quality").value("scope").toString(), QString("current_song"));
        QStringList keys;
        for (const QVariant& r : sheet.rows()) keys << r.toMap().value("key").toString();
        QCOMPARE(keys, (QStringList{"master_tape", "sq", "hq"}));
        QVERIFY(sheet.rows().at(1).toMap().value("selected").toBool());

        sheet.select("sq");
        QCOMPARE(closing.size(), 1);
        QCOMPARE(s.f.player.requestCount("/qq/music/quality/set"), 0);

        s.qq.refusedKey = "master_tape";
        // The sdkErrorCode selects the notice, not the 403: "208" gives the super VIP text here,
        // while "200" gives the VIP text in the mine sheet test.
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "svip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        sheet.select("master_tape");
        QCOMPARE(sheet.switchingKey(), QString("master_tape"));
        // Row 2 is hq: the other qualities are disabled while a switch is running.
        QVERIFY(!sheet.rows().at(2).toMap().value("enabled").toBool());
        sheet.select("hq");  // ignored while switching
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString("qqMusicQualityRequiresSuperVip"));
        QCOMPARE(closing.size(), 1);  // still open
        QCOMPARE(s.f.player.requestCount("/qq/music/quality/set"), 1);
        QCOMPARE(sheet.switchingKey(), QString());
        // After the refusal the selection is still sq, the quality that is really playing.
        QVERIFY(sheet.rows().at(1).toMap().value("selected").toBool());

        // Only master_tape is refused, so hq goes through, and closing rises from 1 to 2 once the
        // player has accepted.
        sheet.select("hq");
        QTRY_COMPARE(closing.size(), 2);
        QCOMPARE(s.lastBody("/qq/music/quality/set").value("scope").toString(), QString("current_song"));
        QCOMPARE(s.qq.currentQuality, QString("hq"));
    }

    void qqPlayerQualitySheetRetriesAFailedRead() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        s.f.player.setRoute("POST", "/qq/music/quality", FakeReply::withStatus(500));
        QqMusicQualitySheetController sheet;
        sheet.setProperty("screens", QVariant::fromValue(s.service->screens()));
        sheet.load();
        QTRY_COMPARE(sheet.state(), QString("failed"));
        // Installing the fake again puts its working quality route back in place of the 500, so a
        // second load() can leave the failed state.
        s.qq.install(s.f.player);
        sheet.load();
        QTRY_COMPARE(sheet.state(), QString("options"));
    }

    // The mine sheet shows the page's state and switches the app's quality as a whole: no scope.
    void qqMineQualitySheetSendsNoScope() {
        qq_sheet_test::SheetStage s;
        QVERIFY(s.start());
        std::unique_ptr<QqMusicHomeProvider> home = s.service->createHomeProvider();
        // Awaited first because the sheet only shows what the provider already holds; its rows are
        // read right after setProvider().
        ApiTestFixture::await(home->loadPlaybackQuality());
        QqMusicMineQualitySheetController sheet;
        // The sheet gets a plain pointer and home keeps ownership. Declared earlier, home is
        // destroyed after the sheet.
        sheet.setProvider(home.get());
        QCOMPARE(sheet.rows().size(), 3);
        QSignalSpy closing(&sheet, &QqMusicMineQualitySheetController::closeRequested);
        QSignalSpy notices(&sheet, &QqMusicMineQualitySheetController::noticeRequested);
        sheet.choose("hq");
        // This sheet closes inside choose(), before the player answers, whereas the player sheet
        // waits for success. A refusal therefore reaches the user as a notice only.
        QCOMPARE(closing.size(), 1);
        QTRY_COMPARE(home->playbackQuality().currentQualityKey, QString("hq"));
        QVERIFY(!s.lastBody("/qq/music/quality/set").contains("scope"));
        s.qq.refusedKey = "master_tape";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "vip"}, {"data", QJsonObject{{"sdkErrorCode", "200"}}}};
        sheet.choose("master_tape");
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.first().first().toString(), QString("qqMusicQualityRequiresVip"));
    }
};

// The .moc include below is required because a Q_OBJECT class is defined in a .cpp file; without
// it the class's meta-object code would be missing at link time.
QTEST_MAIN(TestQqMusicSheetControllers)
#include "tst_qq_music_sheet_controllers.moc"
