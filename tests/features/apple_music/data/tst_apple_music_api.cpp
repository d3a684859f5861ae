/*
 * Checks what the Apple Music calls send to the player and how they read its replies. Each request
 * test starts a fixture with a loopback player, sets a route, awaits one call and compares the
 * recorded request with the expected fields. Refusal tests set no route and check that no request
 * was recorded, so a call has to fail before it reaches the network. Log lines are checked too,
 * which needs a LogCapture created before the call.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "features/apple_music/data/apple_music_api.h"
#include <QJsonArray>
#include <QtTest>

namespace {

// Wraps the strings as a JSON value because the song list fields take JSON, not string lists.
QJsonValue appleList(const QStringList& items) { return QJsonArray::fromStringList(items); }

// Three songs with untidy input: blanks around the request id and the second id, an empty second
// title, and an album list with nothing but an empty text. Tests change single fields, so a new
// value here alters the expected fields of both the playlist and the list-add test.
AppleMusicApi::SongList appleThreeSongs() {
    AppleMusicApi::SongList songs;
    songs.requestId = QStringLiteral(" am_1 ");
    songs.songIds = appleList({"a", " b ", "c"});
    songs.titles = appleList({"C++ Blues", "", "Tom & Jerry"});
    songs.albums = appleList({""});
    QJsonArray flags{true, false, true};
    songs.isPlayable = flags;
    songs.songMode = 1;
    songs.source = QStringLiteral("apple_music_quorvex");
    return songs;
}

// The login path, shared by the route, the request check and the time-out test so that they cannot
// drift apart.
const QString kAppleHome = QStringLiteral("/apple/music/login");

}  // namespace

class TstAppleMusicApi : public QObject {
    Q_OBJECT
private slots:
    // The title is only blanks and therefore is not sent, and the id arrives trimmed. The two
    // playability fields the song does not set still go out, as false.
    void playSendsFlatFields() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        f.player.setRoute("GET", QStringLiteral("/apple/music/play/single"), FakeReply::json(R"({"code":200,"data":true})"));
        AppleMusicApi::Song song;
        song.songId = QStringLiteral(" 1440 ");
        song.artist = QStringLiteral("Miles+Davis");
        song.title = QStringLiteral("  ");
        song.durationText = QStringLiteral("5:37");
        song.isPlayable = true;
        song.requestId = QStringLiteral("am_2");
        const auto r = ApiTestFixture::await(apple.appleMusicPlay(song));
        QVERIFY2(r.ok() && r->isSuccess(), qPrintable(r.error.toString()));
        // The helper returns an empty string when the request is as expected and a description
        // otherwise, which then becomes the failure message.
        const QString mismatch = requestMismatch(
            f.player.requests(QStringLiteral("/apple/music/play/single")), "GET",
            {"ip=127.0.0.1", "extra_song_id=1440", "extra_artist=Miles+Davis", "extra_duration_text=5:37",
             "extra_request_id=am_2", "extra_playability_known=false", "extra_has_play_parameters=false",
             "extra_is_playable=true"},
            {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Looks at the undecoded target: a bare plus in a query can be read as a space, which
        // would turn the artist into "Miles Davis", so it must travel as %2B.
        QVERIFY(f.player.requests().first().rawTarget.contains("Miles%2BDavis"));
    }

    void playlistRepeatsListItems_data() {
        QTest::addColumn<std::optional<int>>("startIndex");
        QTest::addColumn<std::optional<int>>("mode");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("start 1, mode 1") << std::optional<int>(1) << std::optional<int>(1)
                                         << QStringList{"extra_start_index=1", "extra_song_mode=1"};
        // Values out of range do not fail the call; the fields are left out and the other fields
        // are sent as usual.
        QTest::newRow("start -1, mode 2: neither sent") << std::optional<int>(-1) << std::optional<int>(2) << QStringList();
    }
    void playlistRepeatsListItems() {
        QFETCH(std::optional<int>, startIndex);
        QFETCH(std::optional<int>, mode);
        QFETCH(QStringList, tail);
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        // The code is a string here and still counts as success, so the reply reader must accept
        // both numbers and text.
        f.player.setRoute("GET", QStringLiteral("/apple/music/playlist"), FakeReply::json(R"({"code":"200"})"));
        AppleMusicApi::SongList songs = appleThreeSongs();
        songs.startIndex = startIndex;
        songs.songMode = mode;
        LogCapture log;
        const auto r = ApiTestFixture::await(apple.appleMusicPlaylist(songs));
        QVERIFY2(r.ok() && r->isSuccess(), qPrintable(r.error.toString()));
        // List items are sent as repeated fields in list order. The empty title yields no item,
        // and the album list, which has only an empty text, yields no field at all. A false flag
        // is a real value and is kept.
        const QStringList expected = QStringList{"ip=127.0.0.1", "extra_song_ids=a", "extra_song_ids=b", "extra_song_ids=c",
                                                 "extra_song_titles=C++ Blues", "extra_song_titles=Tom & Jerry",
                                                 "extra_song_is_playable=true", "extra_song_is_playable=false",
                                                 "extra_song_is_playable=true"} +
                                     tail + QStringList{"extra_source=apple_music_quorvex", "extra_request_id=am_1"};
        const QString mismatch = requestMismatch(f.player.requests(QStringLiteral("/apple/music/playlist")), "GET", expected, {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // An optional compares directly with a number, and an empty one would simply be unequal.
        if (mode == 2) {
            QVERIFY(log.contains(QStringLiteral("[ApiService] extra_song_mode 仅支持 0 或 1，当前值: 2")));
            QVERIFY(log.contains(QStringLiteral("songMode=null, startIndex=-1")));
        } else {
            // The id preview shows the ids as they were passed in, so " b " keeps its blanks in
            // the log although the request carries "b".
            QVERIFY(log.contains(QStringLiteral(
                "[ApiService] appleMusicPlaylist request -> path=/apple/music/playlist, ip=127.0.0.1, songCount=3, "
                "songMode=1, startIndex=1, source=apple_music_quorvex, songIdPreview=a, b ,c")));
        }
    }

    // Whole song lists travel in the URL: past the limit the call fails and sends nothing.
    void overlongListIsRefused() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        AppleMusicApi::SongList songs;
        QStringList ids;
        // The zero padding makes each id 11 characters, "song-000000" to "song-000799". Repeated
        // as extra_song_ids fields, 800 of them come to about 21,600 characters; even without
        // field names the ids alone are 8,800.
        for (int i = 0; i < 800; ++i) ids << QStringLiteral("song-%1").arg(i, 6, 10, QChar(u'0'));
        songs.songIds = appleList(ids);
        QVERIFY(!ApiTestFixture::await(apple.appleMusicPlaylist(songs)).ok());
        QVERIFY(!ApiTestFixture::await(apple.appleMusicListAdd(songs)).ok());
        // Neither path has a route, but the check is on recorded requests: the calls have to be
        // refused before sending, not answered with an error.
        QVERIFY(f.player.requests().isEmpty());
    }

    void listAddSendsFlatListsInQueryAndForm() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        // Code 1 counts as success as well as 200.
        f.player.setRoute("POST", QStringLiteral("/apple/music/list/add"), FakeReply::json(R"({"code":1})"));
        AppleMusicApi::SongList songs = appleThreeSongs();
        // Only the ids are shortened. All three flags are still expected below, so the lengths of
        // the lists are not matched to each other.
        songs.songIds = appleList({"a", "b"});
        songs.startIndex = 1;  // not a list-add field
        const auto r = ApiTestFixture::await(apple.appleMusicListAdd(songs));
        QVERIFY2(r.ok() && r->isSuccess(), qPrintable(r.error.toString()));
        // Unlike the playlist call, each list travels as one field holding JSON text, and its
        // booleans become the strings "true" and "false". The start index set above must not show
        // up.
        const QStringList fields{"ip=127.0.0.1", R"(extra_song_ids=["a","b"])", R"(extra_song_titles=["C++ Blues","Tom & Jerry"])",
                                 R"(extra_song_is_playable=["true","false","true"])", "extra_song_mode=1",
                                 "extra_source=apple_music_quorvex", "extra_request_id=am_1"};
        const auto seen = f.player.requests(QStringLiteral("/apple/music/list/add"));
        // value(0) gives an empty request when none was recorded, so the comparison fails with a
        // message where an index access would stop the program.
        RecordedRequest form = seen.value(0);
        QCOMPARE(queryPairs(form), fields);
        form.rawTarget = "/?" + form.body;  // the body reads like the query
        QCOMPARE(queryPairs(form), fields);
        QCOMPARE(seen.value(0).header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    }

    void queueSelect() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        f.player.setRoute("GET", QStringLiteral("/apple/music/queue/select"), FakeReply::json(R"({"code":200})"));
        QVERIFY(ApiTestFixture::await(apple.appleMusicQueueSelect(2, QStringLiteral(" am_3 "), QStringLiteral("s9"))).ok());
        // A song id of blanks counts as missing even though the queue index is given, so the index
        // alone cannot select a song.
        QVERIFY(!ApiTestFixture::await(apple.appleMusicQueueSelect(2, {}, QStringLiteral("  "))).ok());
        const QString mismatch = requestMismatch(f.player.requests(), "GET",
                                                 {"ip=127.0.0.1", "extra_song_id=s9", "extra_queue_index=2", "extra_request_id=am_3"},
                                                 {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void refusals() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        LogCapture log;
        AppleMusicApi::SongList blankIds;
        // The list is not empty, but nothing is left once blank ids are dropped, so it is refused
        // like a missing list.
        blankIds.songIds = appleList({" ", ""});
        QVERIFY(!ApiTestFixture::await(apple.appleMusicPlaylist(blankIds)).ok());
        QVERIFY(!ApiTestFixture::await(apple.appleMusicPlay({})).ok());
        // The log names the method and the missing parameter, which shows that the call failed for
        // this reason and not for another.
        QVERIFY(log.contains(QStringLiteral("[ApiService] appleMusicPlaylist 缺少必要参数 songIds")));
        QVERIFY(log.contains(QStringLiteral("[ApiService] appleMusicPlay 缺少必要参数 songId")));
        QVERIFY(f.player.requests().isEmpty());
    }

    void withoutALocalAddressNothingIsSent() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // A second service on the fixture's network and clock whose address lookup finds nothing.
        // It gets the same device source, so the missing address is the only thing that differs
        // from the calls that work.
        ApiService api(&f.network, f.clock, [](const QString&) { return QString(); });
        api.setCurrentDeviceSource(&f.device);
        AppleMusicApi apple(api);
        LogCapture log;
        AppleMusicApi::Song song;
        song.songId = QStringLiteral("1");
        QVERIFY(!ApiTestFixture::await(apple.appleMusicPlay(song)).ok());
        // Login needs the address too when the caller passes none; an explicit one is used as
        // given in the token test below.
        QVERIFY(!ApiTestFixture::await(apple.appleMusicLogin()).ok());
        QVERIFY(log.contains(QStringLiteral("[ApiService] appleMusicPlay 无法获取本地局域网IP地址")));
        QVERIFY(log.contains(QStringLiteral("[ApiService] appleMusicLogin 无法获取本地局域网IP地址")));
        QVERIFY(f.player.requests().isEmpty());
    }

    void loginMasksTokens() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        f.player.setRoute("GET", kAppleHome,
                          FakeReply::json(R"({"code":200,"data":{"developerToken":"dev-TOK","musicUserToken":"user-TOK"}})"));
        LogCapture log;
        // The arguments are the address, the time limit and the forced refresh. With no limit set,
        // only the other two appear in the query.
        const auto r = ApiTestFixture::await(apple.appleMusicLogin(QStringLiteral("10.0.0.4"), std::nullopt, true));
        QVERIFY(r.ok());
        // Masking concerns the log only: the caller still gets the real token.
        QCOMPARE(r->data.toObject().value("musicUserToken").toString(), QStringLiteral("user-TOK"));
        const QString mismatch = requestMismatch(f.player.requests(kAppleHome), "GET", {"ip=10.0.0.4", "forceRefresh=true"}, {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Proves that the response was logged at all; without it the two checks below would also
        // pass on an empty log.
        QVERIFY(log.contains(QStringLiteral("[ApiService] appleMusicLogin normalized response <- ")));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("dev-TOK")));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("user-TOK")));
    }

    // A limit of 0 is answered locally. The result is ok() and carries code 408 with data false,
    // so callers have to look at the code, not just at ok(), to notice that login ran out of time.
    void loginWithoutTimeLeftAnswersTheTimeOutReply() {
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        const auto r = ApiTestFixture::await(apple.appleMusicLogin(std::nullopt, 0));
        QVERIFY(r.ok());
        QCOMPARE(r->code, 408);
        QCOMPARE(r->message, QStringLiteral("登录超时"));
        QCOMPARE(r->data, QJsonValue(false));
        QVERIFY(f.player.requests().isEmpty());
    }

    void loginTimeOuts_data() {
        QTest::addColumn<std::optional<qint64>>("limit");
        QTest::addColumn<qint64>("endsAfterMs");
        QTest::addColumn<bool>("timeOutReply");
        QTest::newRow("3 s limit: the time-out reply") << std::optional<qint64>(3'000) << qint64(3'000) << true;
        // Without a limit the call ends after 60,000 ms of fake time with an error, whereas the
        // 3,000 ms limit ends in a normal reply with code 408.
        QTest::newRow("no limit: the receive time-out fails") << std::optional<qint64>() << qint64(60'000) << false;
    }
    void loginTimeOuts() {
        QFETCH(std::optional<qint64>, limit);
        QFETCH(qint64, endsAfterMs);
        QFETCH(bool, timeOutReply);
        ApiTestFixture f;
        QVERIFY(f.start());
        AppleMusicApi apple(*f.api);
        // The player never answers, so only a time-out can end the call.
        f.player.setDefaultReply(FakeReply::hang());
        auto task = apple.appleMusicLogin(std::nullopt, limit);
        // Time is moved by the fixture's clock, so the 60-second row does not take a minute to
        // run. The task has to be started first and is only observed here.
        QVERIFY(endsAfterFakeTime(f.player, kAppleHome, f.clock, task, endsAfterMs));
        // The task is handed over to await, so it must not be used after this line.
        const auto r = ApiTestFixture::await(std::move(task));
        QCOMPARE(r.ok(), timeOutReply);
        // The code can be read only when there is a reply; in the other row the result holds an
        // error.
        if (timeOutReply) QCOMPARE(r->code, 408);
    }

    void listValues_data() {
        QTest::addColumn<QJsonValue>("in");
        QTest::addColumn<QString>("flat");
        QTest::newRow("text trimmed") << QJsonValue(" a ") << "a";
        QTest::newRow("blank text") << QJsonValue("  ") << "";
        QTest::newRow("list without blanks") << appleList({" a", "", "b "}) << R"(["a","b"])";
        // Dropping the blanks leaves nothing, and the result is empty rather than the text "[]".
        QTest::newRow("list of blanks") << appleList({"", " "}) << "";
        QTest::newRow("booleans") << QJsonValue(QJsonArray{true, false}) << R"(["true","false"])";
    }
    void listValues() {
        QFETCH(QJsonValue, in);
        QFETCH(QString, flat);
        // A missing value and an empty text look the same after value_or, so this table does not
        // tell them apart.
        QCOMPARE(AppleMusicApi::normalizeListFlatParamValue(in).value_or(QString()), flat);
    }
};

// No window is involved, so a core application with its event loop is enough for the network
// calls.
QTEST_GUILESS_MAIN(TstAppleMusicApi)
#include "tst_apple_music_api.moc"
