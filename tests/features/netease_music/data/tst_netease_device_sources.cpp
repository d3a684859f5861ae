/*
 * Checks the forms in which the control hands songs and collections to the player, which depend on
 * the firmware sign the fake player reports. A stage test sets the sign, starts the stage, awaits
 * a call and compares the recorded JSON, the outcome and often the pending song id. Playing by
 * source id needs 1.0.6, a heart snapshot 1.0.7 and a hi-fi snapshot 1.0.8; below that the songs
 * themselves are sent. Appends and the wording of outcomes are checked against the same fake
 * player. The last test wires feedback, row marks and the music provider by hand, without a stage.
 */
#include "netease_open_api_stage.h"
#include "data/models/streaming/third_party_music_info.h"
#include "fake_player_netease.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_open_api_records.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "features/netease_music/domain/netease_playback_hooks.h"
#include "providers/music_provider.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
// Ids count up from firstId, so with the default the song at index 5 is 2005. Other bases, such as
// 7000 or 8000, give cards that cannot collide with the main list. Title, subtitle and artist all
// differ, so a test can tell which of them was sent.
QList<NetEaseQueueCard> sourceSongs(int count, int firstId = 2000) {
    QList<NetEaseQueueCard> cards;
    for (int i = 0; i < count; ++i) {
        NetEaseQueueCard c;
        c.id = QString::number(firstId + i);
        c.title = u"Track %1"_qs.arg(i);
        c.subtitle = u"Album"_qs;
        c.artistName = u"Singer"_qs;
        cards << c;
    }
    return cards;
}

QStringList sourceTrackIds(const QJsonArray& tracks) {
    QStringList ids;
    for (const QJsonValue& t : tracks) ids << t.toObject().value(u"id").toString();
    return ids;
}

struct SourcesStage : NetEaseControlStage {
    // Sets the sign before the stage runs, so that the first read already sees it. This overload
    // hides the base start(), hence the qualified call.
    bool start(const QString& sign) {
        netease.firmwareSign = sign;
        return NetEaseControlStage::start();
    }
    template <typename T>
    T await(QCoro::Task<T> task) {
        // Runs the event loop until the task ends and hands back its result. It does not move the
        // fake clock, so a task sleeping on that clock would keep the test waiting here; such
        // plays need their gap passed by hand.
        return QCoro::waitFor(std::move(task));
    }
    // Counts login requests, which stand for reads of the firmware sign: a cached sign adds none.
    int logins() const { return fixture.player.requestCount(u"/netease/music/login"_qs); }
};

// Filled by position: p1 is the id sent in place of a track, playlist the category that must be
// known to the control, and Mixed the subtitle expected on the card. Tests that need another
// category change a copy.
const NetEaseDeviceControl::Source kPlaylistSource{u"p1"_qs, u"playlist"_qs, u"Road Songs"_qs, u"Mixed"_qs,
                                                   u"https://img.example/p1.jpg"_qs};
}  // namespace

// The firmware-gated hand-over forms: by the collection's id, snapshot queues, queue appends.
class TestNetEaseDeviceSources : public QObject {
    Q_OBJECT
private slots:
    void firmwareChoosesTheForm_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("bySource");
        QTest::newRow("1.0.6") << "1.0.6" << "playlist" << true;
        // Version parts compare as numbers. As text, 1.0.10 would sort before 1.0.6 and lose the
        // source form.
        QTest::newRow("1.0.10 is later") << "1.0.10" << "playlist" << true;
        // A sign with anything after the numbers does not qualify, even when its numeric part
        // alone would.
        QTest::newRow("a beta suffix") << "1.0.6-beta" << "playlist" << false;
        QTest::newRow("older") << "1.0.5" << "playlist" << false;
        QTest::newRow("blank") << "" << "playlist" << false;
        // Categories match by exact case, so this one falls back although the firmware is new
        // enough.
        QTest::newRow("category in capitals") << "1.0.6" << "Playlist" << false;
    }
    void firmwareChoosesTheForm() {
        QFETCH(QString, sign);
        QFETCH(QString, category);
        QFETCH(bool, bySource);
        SourcesStage s;
        QVERIFY(s.start(sign));
        NetEaseDeviceControl::Source source = kPlaylistSource;
        source.category = category;
        // The tapped song is the second of three, 2001. Its id differs from both the collection's
        // and the first song's, so a wrong pick would show.
        QVERIFY(s.await(s.control->playSingleFromSource(sourceSongs(3).at(1), source)).ok());
        const QJsonObject play = s.netease.plays().first();
        const QJsonObject card = play.value(u"card").toObject();
        QCOMPARE(card.value(u"id").toString(), u"2001"_qs);
        if (bySource) {
            // In the source form the only track entry is the collection's id, while the card names
            // the song to start with. The card's subtitle is then the source's, Mixed.
            QCOMPARE(play.value(u"tracks").toArray(), (QJsonArray{QJsonObject{{u"id"_qs, u"p1"_qs}}}));
            QCOMPARE(card.value(u"resourceType").toString(), u"song"_qs);
            QCOMPARE(card.value(u"category").toString(), u"playlist"_qs);
            QCOMPARE(card.value(u"subtitle").toString(), u"Mixed"_qs);
        } else {
            // The plain form sends the song as its own track, without a category, and its title
            // serves as the card's subtitle.
            QCOMPARE(sourceTrackIds(play.value(u"tracks").toArray()), QStringList{u"2001"_qs});
            QVERIFY(!card.contains(u"category"));
            QCOMPARE(card.value(u"subtitle").toString(), u"Track 1"_qs);
        }
    }

    // The sign is read once per player; another player is asked again.
    void firmwareIsReadOncePerPlayer() {
        SourcesStage s;
        QVERIFY(s.start(u"1.0.7"_qs));
        // Three questions in a row cost one login. 1.0.7 is enough for source ids and snapshots
        // but not for hi-fi snapshots, which start at 1.0.8.
        QVERIFY(s.await(s.control->supportsSourceIdPlayMode()));
        QVERIFY(s.await(s.control->supportsSnapshotQueueMode()));
        QVERIFY(!s.await(s.control->supportsHifiSnapshotQueueMode()));
        QCOMPARE(s.logins(), 1);
        // The new sign is set before the other device is bound, so a fresh read finds it. Host and
        // port stay the same and only the name and sn-2 differ, so the second login comes from the
        // change of player, not of address.
        s.netease.firmwareSign = u"1.0.5"_qs;
        s.fixture.bindDevice({u"Other"_qs, s.fixture.player.host(), s.fixture.player.httpPort(), u"sn-2"_qs});
        QVERIFY(!s.await(s.control->supportsSourceIdPlayMode()));
        QCOMPARE(s.logins(), 2);
        QCOMPARE(s.control->deviceSign().value_or(QString()), u"1.0.5"_qs);
    }

    void collectionPlaysBySourceOrFallsBackToTheList() {
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        QVERIFY(s.await(s.control->playCollectionFromSource(sourceSongs(4), kPlaylistSource)).ok());
        QJsonObject play = s.netease.plays().last();
        QCOMPARE(play.value(u"tracks").toArray(), (QJsonArray{QJsonObject{{u"id"_qs, u"p1"_qs}}}));
        // No song was tapped, so the collection's first song is the one shown as pending, although
        // only p1 went out as a track.
        QCOMPARE(s.pendingSongId(), u"2000"_qs);
        // An unknown category plays the songs themselves.
        NetEaseDeviceControl::Source odd = kPlaylistSource;
        odd.category = u"mixtape"_qs;
        // The firmware would allow the source form here; the category alone forces the fallback.
        // The four songs fit one batch, so no gap has to be passed, and the card is that of the
        // first song.
        QVERIFY(s.await(s.control->playCollectionFromSource(sourceSongs(4), odd)).ok());
        play = s.netease.plays().last();
        QCOMPARE(sourceTrackIds(play.value(u"tracks").toArray()), (QStringList{"2000", "2001", "2002", "2003"}));
        QCOMPARE(play.value(u"card").toObject().value(u"id").toString(), u"2000"_qs);
    }

    void heartSnapshot_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("1.0.7") << "1.0.7" << 3 << true;
        QTest::newRow("1.0.6 plays the song alone") << "1.0.6" << 3 << false;
        // The first 12 unique songs are 2000 to 2011. Index 15 is 2015, which lies outside them,
        // so the song is played alone rather than in a queue that lacks it.
        QTest::newRow("past the first 12 unique") << "1.0.7" << 15 << false;
    }
    void heartSnapshot() {
        QFETCH(QString, sign);
        QFETCH(int, tapped);
        QFETCH(bool, snapshot);
        SourcesStage s;
        QVERIFY(s.start(sign));
        QList<NetEaseQueueCard> list = sourceSongs(16);
        const NetEaseQueueCard repeat = list.at(0);
        // The list now has 17 entries and 16 different songs. Cutting to 12 before removing
        // repeats would leave only 11 songs, so the size check below also guards the order of the
        // two steps.
        list.insert(2, repeat);  // a repeat keeps the first
        // Taken from a fresh list because the insert above moved the later songs by one place:
        // index 3 is 2003 here.
        const NetEaseQueueCard song = sourceSongs(16).at(tapped);
        QVERIFY(s.await(s.control->playHeartSongFromSnapshot(song, list, u"heart-9"_qs, u"Heart"_qs)).ok());
        const QJsonObject play = s.netease.plays().first();
        const QJsonArray tracks = play.value(u"tracks").toArray();
        const QJsonObject card = play.value(u"card").toObject();
        QCOMPARE(card.value(u"id").toString(), song.id);
        QCOMPARE(s.pendingSongId(), song.id);
        // The song alone carries no queueMode, which is how the two forms are told apart.
        if (!snapshot) {
            QCOMPARE(sourceTrackIds(tracks), QStringList{song.id});
            QVERIFY(!card.contains(u"queueMode"));
            return;
        }
        QStringList ids = sourceTrackIds(tracks);
        QCOMPARE(ids.size(), 12);
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 12);
        QStringList selected;
        // Exactly one entry may be marked, and it must be the tapped song; collecting the ids
        // catches a second mark as well as a wrong one.
        for (const QJsonValue& t : tracks)
            if (t.toObject().value(u"selected").toBool()) selected << t.toObject().value(u"id").toString();
        QCOMPARE(selected, QStringList{song.id});
        QCOMPARE(card.value(u"queueMode").toString(), u"snapshot"_qs);
        QCOMPARE(card.value(u"extPlaylistId").toString(), u"heart-9"_qs);
        QCOMPARE(card.value(u"category").toString(), u"love_song"_qs);
    }

    // A hi-fi module's songs go as a snapshot of at most 12 song cards, the tapped one also as the index.
    void hifiSnapshot_data() {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("1.0.8") << "1.0.8" << "hires" << true;
        QTest::newRow("1.0.10 is later") << "1.0.10" << "master_quality" << true;
        QTest::newRow("1.0.7 plays the song alone") << "1.0.7" << "hires" << false;
        QTest::newRow("not a hi-fi category") << "1.0.8" << "playlist" << false;
        QTest::newRow("category in capitals") << "1.0.8" << "Hires" << false;
    }
    void hifiSnapshot() {
        QFETCH(QString, sign);
        QFETCH(QString, category);
        QFETCH(bool, snapshot);
        SourcesStage s;
        QVERIFY(s.start(sign));
        // After the inserts the module reads 2000, 7000, 2001, 3000, 2000, 2002, 2003 and so on.
        // Without the album and the repeat, the tapped 2005 stands at index 6, and the twelfth
        // song is 2010.
        QList<NetEaseQueueCard> module = sourceSongs(16);
        NetEaseQueueCard album = sourceSongs(1, 7000).first();
        album.kind = u"album"_qs;  // not a song: left out
        module.insert(1, album);
        NetEaseQueueCard entry = sourceSongs(1, 8000).first();
        entry.kind = u"playlist"_qs;
        // The song id wins over the card's own: the track goes out as 3000, not 8000.
        entry.songId = u"3000"_qs;  // a song id makes it a song
        module.insert(3, entry);
        module.insert(4, module.at(0));  // a repeat keeps the first
        const NetEaseQueueCard song = sourceSongs(16).at(5);
        QVERIFY(s.await(s.control->playHifiSongFromSnapshot(song, module, category, u"Hi-Res"_qs)).ok());
        // Whichever form is chosen, one request is sent; the fallback does not follow a failed
        // snapshot.
        QCOMPARE(s.netease.plays().size(), 1);
        const QJsonObject play = s.netease.plays().first();
        const QJsonObject card = play.value(u"card").toObject();
        const QStringList ids = sourceTrackIds(play.value(u"tracks").toArray());
        QCOMPARE(card.value(u"id").toString(), song.id);
        QCOMPARE(s.pendingSongId(), song.id);
        if (!snapshot) {
            QCOMPARE(ids, QStringList{song.id});
            QVERIFY(!card.contains(u"queueMode"));
            return;
        }
        QCOMPARE(ids, (QStringList{"2000", "2001", "3000", "2002", "2003", "2004", "2005", "2006", "2007", "2008",
                                   "2009", "2010"}));
        // The index counts places in the filtered queue, not in the module, where 2005 stands at
        // 8. It has to agree with the entry marked as selected.
        QCOMPARE(play.value(u"currentIndex").toInt(), 6);
        QVERIFY(play.value(u"tracks").toArray().at(6).toObject().value(u"selected").toBool());
        QCOMPARE(card.value(u"queueMode").toString(), u"snapshot"_qs);
        // The hi-fi category is passed on unchanged. There is no playlist behind the module, so
        // extPlaylistId is left out, unlike in the heart snapshot.
        QCOMPARE(card.value(u"category").toString(), category);
        QVERIFY(!card.contains(u"extPlaylistId"));
    }

    void listAppendGoesInChunksOfTen() {
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        QList<NetEaseQueueCard> cards = sourceSongs(23);
        // Of 24 cards 23 can be sent, which makes chunks of 10, 10 and 3.
        cards[4].id.clear();  // skipped, its place still counted
        cards.append(sourceSongs(1, 5000));
        // The chunks follow one another without a clock gap, unlike the batches of a list play, so
        // the task can be awaited directly.
        QVERIFY(s.await(s.control->addListToCurrentPlaylist(cards)).ok());
        const QList<QJsonObject> adds = s.netease.listAdds();
        QCOMPARE(adds.size(), 3);
        QCOMPARE(adds.at(0).value(u"action").toString(), u"add_list_to_current_playlist"_qs);
        QCOMPARE(adds.at(0).value(u"tracks").toArray().size(), 10);
        QCOMPARE(adds.at(1).value(u"tracks").toArray().size(), 10);
        QCOMPARE(adds.at(2).value(u"tracks").toArray().size(), 3);
        // With 2004 skipped, the fifth entry sent is 2005. Its index is its place in the given
        // list counted from 1, so 6 and not 5; the last card, 5000, likewise keeps 24.
        const QJsonObject fifth = adds.at(0).value(u"tracks").toArray().at(4).toObject();
        QCOMPARE(fifth.value(u"id").toString(), u"2005"_qs);
        QCOMPARE(fifth.value(u"index").toInt(), 6);
        QCOMPARE(adds.at(2).value(u"tracks").toArray().last().toObject().value(u"index").toInt(), 24);
    }

    // What a play and an append end with, as the pages show it: the player's words, else the request's; a
    // player signed out of NetEase asks for its sign-in on a play only.
    void answersAsShown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("playKind");
        QTest::addColumn<QString>("playText");
        QTest::addColumn<int>("appendKind");
        QTest::addColumn<QString>("appendText");
        const int none = int(OutcomeKind::None), failed = int(OutcomeKind::Failed), signIn = int(OutcomeKind::NotSignedIn);
        // A play that succeeds carries no text, while an append returns the player's words as its
        // value.
        QTest::newRow("taken") << 200 << QByteArray(R"({"code":200,"message":"已添加"})") << none << "" << none << "已添加";
        QTest::newRow("accepted") << 200 << QByteArray(R"({"code":100,"accepted":true,"message":"later"})") << none << ""
                                  << none << "later";
        QTest::newRow("refused") << 200 << QByteArray(R"({"code":500,"message":"设备忙"})") << failed << "设备忙" << failed
                                 << "设备忙";
        QTest::newRow("refused without words") << 200 << QByteArray(R"({"code":0})") << failed << "" << failed << "";
        // A 401 inside a reply sent with HTTP 200 still means signed out for a play, which then
        // drops the words. An append treats it as a plain failure and keeps them.
        QTest::newRow("401 in the reply") << 200 << QByteArray(R"({"code":401,"message":"token expired"})") << signIn << ""
                                          << failed << "token expired";
        // The word is recognised despite the spaces around it, and an append shows the text
        // untrimmed.
        QTest::newRow("the player's sign-in word") << 200 << QByteArray(R"({"code":0,"message":" NOT_LOGIN "})") << signIn
                                                   << "" << failed << " NOT_LOGIN ";
        QTest::newRow("HTTP 401") << 401 << QByteArray(R"({"code":401,"message":"need login"})") << signIn << "" << failed
                                  << "HTTP 401";
        // On an HTTP error a play still looks into the body for words or the sign-in word, whereas
        // an append reports only the status.
        QTest::newRow("HTTP 500 with words") << 500 << QByteArray(R"({"message":"播放器忙"})") << failed << "播放器忙"
                                             << failed << "HTTP 500";
        QTest::newRow("HTTP 500 sign-in word") << 500 << QByteArray(R"({"message":"netease_login_required"})") << signIn
                                               << "" << failed << "HTTP 500";
        // With no body to read, both fall back to the HTTP status as text.
        QTest::newRow("HTTP 503 without a body") << 503 << QByteArray() << failed << "HTTP 503" << failed
                                                 << "HTTP 503";
    }
    void answersAsShown() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, playKind);
        QFETCH(QString, playText);
        QFETCH(int, appendKind);
        QFETCH(QString, appendText);
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        // Plays and appends are answered separately, so the same reply is set for both. The route
        // is set after the start and serves the single and the list append alike.
        s.netease.singleReply = FakeReply::json(body, status);
        s.fixture.player.setRoute("POST", u"/netease/music/list/add"_qs, FakeReply::json(body, status));
        const Outcome<> played = s.await(s.control->playSingleFromCard(sourceSongs(1).first()));
        QCOMPARE(int(played.kind()), playKind);
        QCOMPARE(played.message(), playText);
        const Outcome<QString> added = s.await(s.control->addSingleToCurrentPlaylist(sourceSongs(1).first()));
        QCOMPARE(int(added.kind()), appendKind);
        // A success holds its text in the value and a failure in the message, so the one expected
        // column covers both.
        QCOMPARE(added.ok() ? added.value() : added.message(), appendText);
        const Outcome<> listed = s.await(s.control->addListToCurrentPlaylist(sourceSongs(2)));
        QCOMPARE(int(listed.kind()), appendKind);
        // A list append has no value to return, so its text is compared only when it fails.
        if (!listed.ok()) QCOMPARE(listed.message(), appendText);
        // One play and two appends were asked for and as many arrived, so a refusal or HTTP error
        // does not make the control send again.
        QCOMPARE(s.plays(), 1);
        QCOMPARE(s.netease.listAdds().size(), 2);
    }

    // Each way the platform spells a song's id is read where its record is parsed; the song then reaches the
    // player's queue under that id alone.
    void platformSongIdsReachTheQueue_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("id");
        const QByteArray hex = "0123456789abcdef0123456789abcdef";
        QTest::newRow("id") << QByteArray(R"({"id":77,"name":"S"})") << "77";
        QTest::newRow("extSongId") << QByteArray(R"({"extSongId":")" + hex + R"(","name":"S"})") << QString::fromLatin1(hex);
        // The record also has an id of 5: the id in extData takes precedence over it.
        QTest::newRow("extData.songId") << QByteArray(R"({"extData":{"songId":")" + hex + R"("},"id":5,"name":"S"})")
                                        << QString::fromLatin1(hex);
        QTest::newRow("extData.extSongId") << QByteArray(R"({"extData":{"extSongId":")" + hex + R"("},"name":"S"})")
                                           << QString::fromLatin1(hex);
        QTest::newRow("resourceId") << QByteArray(R"({"resourceId":"81","name":"S"})") << "81";
        QTest::newRow("songId") << QByteArray(R"({"songId":"82","name":"S"})") << "82";
        QTest::newRow("songID") << QByteArray(R"({"songID":"83","name":"S"})") << "83";
        // Ids given as JSON numbers, as here and in the first row, come out as text: 84 becomes
        // "84".
        QTest::newRow("song_id") << QByteArray(R"({"song_id":84,"name":"S"})") << "84";
        QTest::newRow("trackId") << QByteArray(R"({"trackId":"85","name":"S"})") << "85";
    }
    void platformSongIdsReachTheQueue() {
        QFETCH(QByteArray, record);
        QFETCH(QString, id);
        // The record takes the app's path: parsed, turned into a queue card by the hub, then
        // handed to the control. An id lost at any of these steps would show below.
        const auto parsed = NetEaseOpenApiRecords::songCard(QJsonDocument::fromJson(record).object());
        QVERIFY(parsed);
        const NetEaseQueueCard card = NetEaseMusicHub::cardOf(*parsed);
        QCOMPARE(card.resolvedSongId(), id);
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        QVERIFY(s.await(s.control->addSingleToCurrentPlaylist(card)).ok());
        QVERIFY(s.await(s.control->addListToCurrentPlaylist({card})).ok());
        const QList<QJsonObject> adds = s.netease.listAdds();
        QCOMPARE(adds.size(), 2);
        const QJsonObject added = adds.at(0).value(u"card").toObject();
        QCOMPARE(added.value(u"id").toString(), id);
        // The id is sent under both names, whichever key it was read from.
        QCOMPARE(added.value(u"extSongId").toString(), id);
        QCOMPARE(added.value(u"title").toString(), u"S"_qs);
        const QJsonArray tracks = adds.at(1).value(u"tracks").toArray();
        QCOMPARE(tracks.size(), 1);
        QCOMPARE(tracks.first().toObject().value(u"id").toString(), id);
        // Places count from 1, so a lone song has index 1.
        QCOMPARE(tracks.first().toObject().value(u"index").toInt(), 1);
    }

    void singleAndCollectionAppends() {
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        QVERIFY(s.await(s.control->addSingleToCurrentPlaylist(sourceSongs(1).first())).ok());
        QVERIFY(s.await(s.control->addCollectionToCurrentPlaylistFromSource(kPlaylistSource)).ok());
        // An append by source has no songs to fall back on, so an unknown category fails before
        // anything is sent. The count of 2 below shows that no third request went out.
        NetEaseDeviceControl::Source none = kPlaylistSource;
        none.category = u"tape"_qs;
        QVERIFY(!s.await(s.control->addCollectionToCurrentPlaylistFromSource(none)).ok());
        const QList<QJsonObject> adds = s.netease.listAdds();
        QCOMPARE(adds.size(), 2);
        QCOMPARE(adds.at(0).value(u"action").toString(), u"add_song_to_current_playlist"_qs);
        QCOMPARE(adds.at(0).value(u"card").toObject().value(u"artist").toString(), u"Singer"_qs);
        // A collection append names the collection in sourceId instead of listing tracks.
        QCOMPARE(adds.at(1).value(u"sourceId").toString(), u"p1"_qs);
    }

    // An early close of the play is taken as accepted: the song prepares until the 30 s run out.
    void earlyCloseStaysPreparingUntilItsTime() {
        SourcesStage s;
        QVERIFY(s.start(u"1.0.6"_qs));
        s.netease.singleReply = FakeReply::drop();
        QVERIFY(s.await(s.control->playSingleFromSource(sourceSongs(1).first(), kPlaylistSource)).ok());
        QCOMPARE(s.pendingSongId(), u"2000"_qs);
        // The await left the clock alone, so the limit is counted from the present time: one
        // millisecond before it the song is still pending, and the last one ends it.
        s.fixture.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QCOMPARE(s.pendingSongId(), u"2000"_qs);
        s.fixture.clock.advance(1);
        QTRY_VERIFY(s.pendingSongId().isEmpty());
    }

    void playerReportEndsPreparing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ends");
        QTest::newRow("that song") << "com.vessany.vsncloudmusic" << "external_com.vessany.vsncloudmusic:2000" << true;
        QTest::newRow("another song") << "com.vessany.vsncloudmusic" << "external_com.vessany.vsncloudmusic:2999"
                                      << false;
        // The bare path equals the pending id, yet it must not match: the source decides first
        // whose song is reported.
        QTest::newRow("another app's") << "com.vessany.qqmusic" << "2000" << false;
    }
    void playerReportEndsPreparing() {
        QFETCH(QString, source);
        QFETCH(QString, path);
        QFETCH(bool, ends);
        // The clock comes first because the feedback and the provider are built on it, and locals
        // are destroyed in reverse order, so it outlives both.
        FakeClock clock;
        StreamingPlayFeedback feedback(clock);
        MusicProvider music{clock};
        const NeteasePlaybackHooks hooks;
        RegistryRowMarks marks(music, hooks);
        // Following starts before the song is begun and before the report arrives, so the marks
        // see both changes.
        marks.followFeedback(&feedback);
        feedback.begin(u"2000"_qs);
        ThirdPartyMusicInfo track;
        track.source = source;
        track.songPath = path;
        track.title = u"Track 0"_qs;
        // Song and playing flag are set in a single apply(), so the report is one change rather
        // than a new track that is briefly not playing.
        music.apply([&](PlaybackRules& r) {
            r.state().app.thirdPartyMusicInfo = track;
            r.state().track.isPlaying = true;
        });
        QTRY_COMPARE(feedback.pendingId().isEmpty(), ends);
    }
};

// As with the control tests, an event loop without a GUI is enough, even though the feedback and
// row marks come from the widgets folder.
QTEST_GUILESS_MAIN(TestNetEaseDeviceSources)
#include "tst_netease_device_sources.moc"
