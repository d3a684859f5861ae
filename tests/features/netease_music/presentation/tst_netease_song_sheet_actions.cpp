/*
 * Drives the song sheet the way a user would, with a fake player and a fake OpenAPI answering on
 * loopback. A stage builds the client-side objects, opens the sheet in a detached coroutine and
 * keeps the coroutine's outcome. Each test then chooses a row, waits for that outcome and checks
 * the toast, the answer and the requests the fakes recorded. Replies have to be set up before the
 * row is chosen, because the choice is what sends the requests.
 */
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/application/netease_song_sheet_actions.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_open_api_library.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "netease_open_api_stage.h"
#include <QSignalSpy>
#include <QtTest>

// NetEase's song sheet over a loopback player and OpenAPI: its rows, and
// each action ending in one toast with its request in a fake's log.
namespace {
// This path is answered by the fake player, while the /openapi paths below are answered by the
// fake OpenAPI.
const QString kListAdd = u"/netease/music/list/add"_qs;
const QString kLike = u"/openapi/music/basic/playlist/song/like/v2"_qs;
const QString kCreated = u"/openapi/music/basic/playlist/created/get/v2"_qs;
const QString kCollect = u"/openapi/music/basic/playlist/song/batch/like"_qs;

// Owns everything one test needs. The members are declared so that the actions are destroyed
// before the sheet, control and data they were given. The detached coroutine writes through a
// pointer to `result`, so a test has to see finished() return true before its stage goes out of
// scope.
struct SongSheetStage : NetEaseOpenApiStage {
    std::unique_ptr<NetEaseOpenApiLibrary> library;
    std::unique_ptr<NetEaseMineData> mine;
    std::unique_ptr<NetEaseDeviceControl> control;
    NetEaseSongSheet sheet;
    NetEaseSongSheetActions actions;
    // Empty while the sheet's coroutine is still running; finished() takes a value here as the
    // sign that it has ended.
    std::optional<Outcome<QString>> result;

    // Has to succeed before open(). The order matters: the library needs the client and player
    // that startOpenApi() provides, the mine data needs the library, and the actions come last
    // because they are handed the finished objects by reference.
    bool start() {
        if (!startOpenApi()) return false;
        signIn();
        library = std::make_unique<NetEaseOpenApiLibrary>(*client, *player);
        mine = std::make_unique<NetEaseMineData>(*client, *library, fixture.clock);
        control = std::make_unique<NetEaseDeviceControl>(*player, fixture.clock);
        actions.use(sheet, *control, *mine);
        return true;
    }
    // Opens the sheet for `request` and waits until it shows.
    bool open(StreamingSongSheetRequest request) {
        // Without the reset, a second open() on the same stage would let finished() return at once
        // on the earlier answer.
        result.reset();
        // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
        // into the coroutine frame and live as long as it does, whereas captures belong to the
        // temporary closure, which is gone once this statement ends.
        Async::startDetached(
            [](NetEaseSongSheetActions* a, StreamingSongSheetRequest r, std::optional<Outcome<QString>>* out)
                -> QCoro::Task<> { *out = co_await a->showSongActionSheet(r); }(&actions, request, &result),
            "test song sheet");
        // Returns while the coroutine is still suspended, waiting for a row to be chosen or the
        // sheet to be dismissed.
        return QTest::qWaitFor([&] { return sheet.isVisible(); }, 5000);
    }
    bool finished() { return QTest::qWaitFor([&] { return result.has_value(); }, 10'000); }
    // Row ids in display order, so comparing them checks both which rows are present and their
    // sequence.
    static QStringList keys(const StreamingRowModel* options) {
        QStringList out;
        for (const StreamingRow& o : options->rows()) out << o.id;
        return out;
    }
};

// The usual request for these tests. Fields not named here keep their defaults, and a test
// overwrites those it cares about on the returned copy.
StreamingSongSheetRequest songSheetSong(const QString& id) {
    return {.songId = id, .title = u"Blue Hit"_qs, .artist = u"Singer"_qs, .artwork = u"https://p1.music.126.net/c.jpg"_qs};
}
}  // namespace

class TestNetEaseSongSheetActions : public QObject {
    Q_OBJECT
private slots:
    void rowsFollowTheRequest_data() {
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QStringList>("keys");
        // The two flags act on separate rows: dropping the favourite action removes "like" from
        // second place, and offering removal appends "remove" at the end.
        QTest::newRow("default") << true << false << QStringList{"queue", "like", "playlist", "artist", "album"};
        QTest::newRow("no favourite, remove") << false << true << QStringList{"queue", "playlist", "artist", "album", "remove"};
    }
    void rowsFollowTheRequest() {
        QFETCH(bool, favorite);
        QFETCH(bool, remove);
        QFETCH(QStringList, keys);
        SongSheetStage s;
        QVERIFY(s.start());
        StreamingSongSheetRequest r = songSheetSong(u"9100"_qs);
        r.showFavoriteAction = favorite;
        r.offersRemove = remove;
        QVERIFY(s.open(r));
        QCOMPARE(SongSheetStage::keys(s.sheet.options()), keys);
        QCOMPARE(s.sheet.title(), u"Blue Hit"_qs);
        // The sheet doesn't open the artist itself; the chosen key comes back as the result, for
        // the caller to act on.
        s.sheet.choose(u"artist"_qs);
        QVERIFY(s.finished());
        QCOMPARE(s.result->value(), u"artist"_qs);
    }

    // Adding to the queue and adding to a playlist share one failure text, while "like" has its
    // own.
    void aBlankSongIdSendsNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toast");
        const S s;
        QTest::newRow("queue") << "queue" << s.addToPlaylistFailed();
        QTest::newRow("like") << "like" << s.favoriteOperationFailed();
        QTest::newRow("playlist") << "playlist" << s.addToPlaylistFailed();
    }
    void aBlankSongIdSendsNothing() {
        QFETCH(QString, key);
        QFETCH(QString, toast);
        SongSheetStage s;
        QVERIFY(s.start());
        QSignalSpy toasts(&s.sheet, &NetEaseSongSheet::toastRequested);
        QVERIFY(s.open(songSheetSong(u"  "_qs)));
        // Requests the player got while the stage started and the sheet opened are dropped, so the
        // count below covers the choice alone.
        s.fixture.player.clearLog();
        s.sheet.choose(key);
        QVERIFY(s.finished());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), toast);
        QCOMPARE(s.fixture.player.requestCount(kListAdd), 0);
        // This log isn't cleared beforehand, so opening the sheet must not have asked the OpenAPI
        // for anything either.
        QVERIFY(s.openApi.requests().isEmpty());
    }

    void theQueueAddShowsThePlayersWords_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("toast");
        // A message in the reply is shown as it stands, here "ok" even though the code is 1 and
        // not 200. Without a message the code decides: 200 gives the text naming the song, 500 the
        // failure text.
        QTest::newRow("its own text") << QByteArray(R"({"code":1,"message":"ok"})") << "ok";
        QTest::newRow("silent success") << QByteArray(R"({"code":200})") << S().addedToPlaylist(u"Blue Hit"_qs);
        QTest::newRow("silent refusal") << QByteArray(R"({"code":500})") << S().addToPlaylistFailed();
    }
    void theQueueAddShowsThePlayersWords() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, toast);
        SongSheetStage s;
        QVERIFY(s.start());
        s.fixture.player.setRoute("POST", kListAdd, FakeReply::json(reply));
        QSignalSpy toasts(&s.sheet, &NetEaseSongSheet::toastRequested);
        QVERIFY(s.open(songSheetSong(u"9100"_qs)));
        s.sheet.choose(u"queue"_qs);
        QVERIFY(s.finished());
        // Polled because the toast may arrive after the coroutine has already delivered its
        // result.
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), toast);
        // One tap must lead to exactly one add, carrying the song's id inside the card object.
        const QList<QJsonObject> adds = s.netease.listAdds();
        QCOMPARE(adds.size(), 1);
        QCOMPARE(adds.first().value(u"action"_qs).toString(), u"add_song_to_current_playlist"_qs);
        QCOMPARE(adds.first().value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"9100"_qs);
    }

    // The like entry likes a song, and asks for a liked one's like back: that
    // counts only once the liked songs no longer hold it (the platform may
    // answer success and keep the like). The answer carries the state the
    // song is in.
    void theLikeEntryFlipsTheSong_data() {
        QTest::addColumn<bool>("liked");
        QTest::addColumn<bool>("platformKeepsIt");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("toast");
        const S en = lookupS(u"en"_qs);
        // The icon and label describe the sheet before the tap, the toast what came of it. That is
        // why both liked rows share the filled heart and the unfavourite label but end in
        // different toasts.
        QTest::newRow("not liked") << false << false << u"icon_heart.svg"_qs << en.neteaseAddToLikedMusic()
                                   << en.operationSuccess();
        QTest::newRow("liked, the like goes") << true << false << u"icon_heart_save.svg"_qs << en.unfavoriteAction()
                                              << en.favoriteRemoved();
        QTest::newRow("liked, the platform keeps it")
            << true << true << u"icon_heart_save.svg"_qs << en.unfavoriteAction()
            << en.favoriteOperationException(en.uiUnlikeSongFailed());
    }
    // Sets up the liked list as the platform would report it after the request, taps "like" and
    // compares the answer, the toast and the request sent.
    void theLikeEntryFlipsTheSong() {
        QFETCH(bool, liked);
        QFETCH(bool, platformKeepsIt);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        QFETCH(QString, toast);
        SongSheetStage s;
        QVERIFY(s.start());
        // An empty data object is a successful reply, so in the third row the failure has to come
        // from reading the liked songs and not from this request.
        s.openApi.serveData(kLike, [](const QJsonObject&) { return QJsonObject(); });
        // The unlike check takes two steps: this reply gives the id of the liked list, and the
        // song list served below gives its contents. Song 9100 is in those contents only if the
        // platform keeps the like.
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"id"_qs, u"p-heart"_qs}}; });
        const QJsonObject other{{u"id"_qs, u"9200"_qs}, {u"name"_qs, u"Other Hit"_qs}};
        const QJsonObject asked{{u"id"_qs, u"9100"_qs}, {u"name"_qs, u"Blue Hit"_qs}};
        const QJsonArray stillLiked = platformKeepsIt ? QJsonArray{other, asked} : QJsonArray{other};
        s.openApi.serveData(u"/openapi/music/basic/playlist/song/list/get/v3"_qs,
                            [stillLiked](const QJsonObject&) { return QJsonObject{{u"records"_qs, stillLiked}}; });
        QSignalSpy toasts(&s.sheet, &NetEaseSongSheet::toastRequested);
        StreamingSongSheetRequest r = songSheetSong(u"9100"_qs);
        r.isFavorite = liked;
        std::optional<Outcome<StreamingSongSheetAnswer>> answer;
        // open() isn't used here because it calls showSongActionSheet, whose outcome is just a
        // string; showSongSheet returns the answer with the favourite state.
        Async::startDetached(
            [](NetEaseSongSheetActions* a, StreamingSongSheetRequest r, std::optional<Outcome<StreamingSongSheetAnswer>>* out)
                -> QCoro::Task<> { *out = co_await a->showSongSheet(r); }(&s.actions, r, &answer),
            "test like entry");
        QTRY_VERIFY(s.sheet.isVisible());
        // Row 1 is the like entry, since "queue" comes first in the default order.
        QVERIFY(s.sheet.options()->rows().at(1).cover.endsWith(icon));
        QCOMPARE(s.sheet.options()->rows().at(1).title, label);
        s.sheet.choose(u"like"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10'000);
        QVERIFY(answer->ok());
        // Not liked gives true and a like that goes gives false. When the platform keeps the like
        // the outcome is still ok, but the favourite holds no value, so the caller has no change
        // to apply.
        QCOMPARE((*answer)->favourite, platformKeepsIt ? std::optional<bool>() : std::optional<bool>(!liked));
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), toast);
        // A like that is still there isn't asked back a second time: one request in all three
        // rows, with isLike the opposite of the starting state.
        QCOMPARE(s.openApi.bizContents(kLike).size(), 1);
        QCOMPARE(s.openApi.bizContents(kLike).first().value(u"isLike"_qs).toBool(), !liked);
        QCOMPARE(s.openApi.bizContents(kLike).first().value(u"songId"_qs).toString(), u"9100"_qs);
    }

    // Follows the playlist row through its second step: the picker opens, a playlist is chosen,
    // and the toast names it.
    void aSongGoesIntoAChosenPlaylist() {
        SongSheetStage s;
        QVERIFY(s.start());
        // This id is how the liked list is recognised among the created playlists, so it has to
        // match the p-heart record below.
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"id"_qs, u"p-heart"_qs}}; });
        s.openApi.serveData(kCreated, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"p-heart"_qs}, {u"name"_qs, u"Liked"_qs}},
                                                          QJsonObject{{u"id"_qs, u"p-road"_qs}, {u"name"_qs, u"Road songs"_qs}}}}};
        });
        s.openApi.serveData(kCollect, [](const QJsonObject&) { return QJsonObject(); });
        QSignalSpy toasts(&s.sheet, &NetEaseSongSheet::toastRequested);
        QVERIFY(s.open(songSheetSong(u"9100"_qs)));
        s.sheet.choose(u"playlist"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(s.sheet.isPickerVisible(), 10'000);
        QCOMPARE(s.sheet.playlists()->rowCount(), 1);  // the liked list is not offered
        QCOMPARE(s.sheet.playlists()->rows().first().title, u"Road songs"_qs);
        // The index counts the rows on offer and not the records in the reply. Two playlists were
        // served and p-heart was left out, so index 0 is p-road, the second record.
        s.sheet.choosePlaylist(0);
        QVERIFY(s.finished());
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), S().addedToNamedPlaylist(u"Road songs"_qs));
        QCOMPARE(s.openApi.bizContents(kCollect).first().value(u"playlistId"_qs).toString(), u"p-road"_qs);
    }

    // The liked list is the sole created playlist, so leaving it out leaves nothing to pick. The
    // action then ends by itself with a toast, without a choice in the picker.
    void withoutOwnPlaylistsNoPickerOpens() {
        SongSheetStage s;
        QVERIFY(s.start());
        s.openApi.serveData(u"/openapi/music/basic/playlist/star/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"id"_qs, u"p-heart"_qs}}; });
        s.openApi.serveData(kCreated, [](const QJsonObject&) {
            return QJsonObject{{u"records"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"p-heart"_qs}, {u"name"_qs, u"Liked"_qs}}}}};
        });
        QSignalSpy toasts(&s.sheet, &NetEaseSongSheet::toastRequested);
        QVERIFY(s.open(songSheetSong(u"9100"_qs)));
        s.sheet.choose(u"playlist"_qs);
        QVERIFY(s.finished());
        QTRY_COMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toString(), S().noPlaylistsAvailable());
        QVERIFY(!s.sheet.isPickerVisible());
    }

    // A sheet that has shown no request falls back to "S". Once a request is shown, the letter
    // comes from the trimmed title, so "  Abc" gives "A", and an artist made of spaces counts as
    // no subtitle.
    void theFallbackLetterAndSubtitle() {
        NetEaseSongSheet sheet;
        QCOMPARE(sheet.fallbackLetter(), u"S"_qs);
        SongSheetStage s;
        QVERIFY(s.start());
        StreamingSongSheetRequest r = songSheetSong(u"1"_qs);
        r.title = u"  Abc"_qs;
        r.artist = u"   "_qs;
        r.artwork.clear();
        QVERIFY(s.open(r));
        QCOMPARE(s.sheet.fallbackLetter(), u"A"_qs);
        QVERIFY(!s.sheet.showsSubtitle());
        QVERIFY(s.sheet.cover().isEmpty());
        // Dismissing is not an error: the coroutine ends with a value, and that value is an empty
        // key.
        s.sheet.dismiss();
        QVERIFY(s.finished());
        QVERIFY(s.result->value().isEmpty());
    }
};

QTEST_MAIN(TestNetEaseSongSheetActions)
#include "tst_netease_song_sheet_actions.moc"
