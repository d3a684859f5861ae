/*
 * Plays songs through QqMusicDeviceControl against a fake player and checks two results: the JSON
 * body that reached the player, and whether a pending mark is left behind. ControlStage builds the
 * chain from HTTP client to control. A test awaits one of the control's coroutines, then reads the
 * recorded request back from the fake player. The control and, in one test, a list page share a
 * single StreamingPlayFeedback, so the mark is state seen from both sides. Its time limit runs on
 * the fixture's clock, which a test moves by hand.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/qq_music_feedback_marking.h"
#include "features/qq_music/data/qq_music_playback_queue.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QJsonArray>
#include <QSignalSpy>
#include <QJsonDocument>
#include <QtTest>

namespace qq_control_test {
// Both ids come from n, so a song found in a request body tells its place in the source list:
// song(3) has songId "1003" and songMid "qqmid3".
QqMusicItem song(int n, bool playable = true) {
    QqMusicItem s;
    s.resourceType = "song";
    s.songId = QString::number(1000 + n);
    s.songMid = QStringLiteral("qqmid%1").arg(n);
    s.playable = playable;
    return s;
}
// unplayable holds positions, not ids: songs(10, {2, 5}) gives ten songs of which the ones at 2
// and 5 are not playable.
QList<QqMusicItem> songs(int count, QList<int> unplayable = {}) {
    QList<QqMusicItem> out;
    for (int n = 0; n < count; ++n) out.append(song(n, !unplayable.contains(n)));
    return out;
}

// The members stand in the order they are built on one another. C++ destroys them in reverse, so
// the control goes before the marking and the client it was given, and the fixture goes last. Keep
// that order when adding a member.
struct ControlStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicApi> api;
    std::unique_ptr<QqMusicClient> client;
    std::unique_ptr<StreamingPlayFeedback> feedback;
    std::unique_ptr<QqMusicFeedbackMarking> marking;
    std::unique_ptr<QqMusicDeviceControl> control;
    // Has to return true before a test uses control: when the fixture fails to start, the pointers
    // below are still null. The fake's routes are installed before the client exists, so no
    // request can come ahead of them.
    bool start() {
        if (!f.start()) return false;
        qq.songs = FakePlayerQqMusic::catalogue(20);
        qq.install(f.player);
        api = std::make_unique<QqMusicApi>(*f.api);
        client = std::make_unique<QqMusicClient>(*api, f.clock);
        feedback = std::make_unique<StreamingPlayFeedback>(f.clock);
        marking = std::make_unique<QqMusicFeedbackMarking>(*feedback);
        control = std::make_unique<QqMusicDeviceControl>(*client, *marking);
        return true;
    }
    // Needs at least one recorded request for the path, because it takes the last of the list. A
    // body that isn't a JSON object comes back as an empty object, whose values then read as 0 or
    // empty text.
    QJsonObject lastBody(const QString& path) const {
        return QJsonDocument::fromJson(f.player.requests(path).last().body).object();
    }
};

// A list of one song, and its row played through the service's play path, as QQ Music's pages do.
class OneSong final : public StreamingPageSource {
public:
    int pageSize() const override { return 20; }
    // Gives the same single row whatever page is asked for. The row's id is song(3).songId,
    // "1003", the song that OneSongRoad::playRow sends, so the mark made by the play path can be
    // found under the row's id.
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int, QString) override {
        StreamingPage page;
        page.rows << StreamingRow{song(3).songId, u"Song"_qs, u"Band"_qs, {}, {}, false, QVariantMap{}};
        co_return Outcome<StreamingPage>::success(std::move(page));
    }
};
class OneSongRoad final : public StreamingListRoad {
public:
    explicit OneSongRoad(QqMusicDeviceControl& control) : m_control(control) {}
    // Ignores the row and its index and plays song(3). A missing reply and a reply with a failure
    // code both become Refused with no text of their own, which is why the two cases lead to the
    // same sentence on the page.
    QCoro::Task<Outcome<>> playRow(StreamingRow, int) override {
        const QqMusicDeviceControl::Reply reply = co_await m_control.playSingle(song(3));
        // Counted before the reply is judged, so a refused or missing answer counts too and a test
        // can wait for it.
        ++answers;
        if (reply && QqMusicClient::isSuccess(*reply)) co_return Outcome<>();
        co_return Failure{OutcomeKind::Refused, {}};
    }
    QCoro::Task<Outcome<>> playList() override { co_return Outcome<>(); }
    int answers = 0;  // the player's answers the page got back

private:
    QqMusicDeviceControl& m_control;
};
}  // namespace qq_control_test

// QQ Music's play path: the window of at most 500 songs sent to the player and the preparing mark
// that only the tap's own answer, the player's report or 30 s may end.
class TestQqMusicDeviceControl : public QObject {
    Q_OBJECT
private slots:
    // first is the window's start in the source list and index the tapped song's place inside the
    // window, so without unplayable songs first + index = tapped: 700 + 300 = 1000 and 700 + 490 =
    // 1190. The last full window of 1200 songs starts at 1200 - 500 = 700, and a tap near the
    // start can't push the window below 0.
    void queueWindow_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("unplayable");
        QTest::addColumn<int>("tapped");
        QTest::addColumn<int>("first");  // -1: no queue
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("index");
        QTest::newRow("1200, tap 1000") << 1200 << QList<int>{} << 1000 << 700 << 500 << 300;
        QTest::newRow("1200, tap 100") << 1200 << QList<int>{} << 100 << 0 << 500 << 100;
        QTest::newRow("1200, tap 1190") << 1200 << QList<int>{} << 1190 << 700 << 500 << 490;
        // Dropping 2 and 5 leaves 0, 1, 3, 4, 6, 7, 8, 9: eight songs, with the tapped 6 now at
        // index 4.
        QTest::newRow("10 with 2 and 5 unplayable, tap 6") << 10 << QList<int>{2, 5} << 6 << 0 << 8 << 4;
        // A tapped song that can't be played gives no queue at all; the tap does not slide to a
        // neighbour.
        QTest::newRow("tap the unplayable 5") << 10 << QList<int>{2, 5} << 5 << -1 << 0 << 0;
        // Valid positions in ten songs are 0 to 9, so 10 is the first one out of range.
        QTest::newRow("index at the length") << 10 << QList<int>{} << 10 << -1 << 0 << 0;
    }
    void queueWindow() {
        QFETCH(int, count);
        QFETCH(QList<int>, unplayable);
        QFETCH(int, tapped);
        QFETCH(int, first);
        QFETCH(int, size);
        QFETCH(int, index);
        const auto queue = QqMusicPlaybackQueue::build(qq_control_test::songs(count, unplayable), false, tapped);
        QCOMPARE(queue.has_value(), first >= 0);
        // The rows without a queue end here; their size and index columns are only fillers, and
        // reading an empty optional would be undefined.
        if (!queue) return;
        QCOMPARE(queue->items.size(), size);
        QCOMPARE(queue->tracks.size(), size);
        QCOMPARE(queue->items.first().songId, QString::number(1000 + first));
        QCOMPARE(queue->currentIndex, index);
        // The index counts from the start of the window, not of the source list. Looking up the id
        // shows that the song at that index is still the tapped one after cutting and filtering.
        QCOMPARE(queue->items.at(index).songId, QString::number(1000 + tapped));
    }

    // With true as the second argument the unplayable songs stay in. All four are unplayable here,
    // so with false nothing would be left to send. As nothing is dropped, the tapped index 2 stays
    // 2.
    void identityFallbackSendsUnplayableSongs() {
        const auto queue = QqMusicPlaybackQueue::build(qq_control_test::songs(4, {0, 1, 2, 3}), true, 2);
        QVERIFY(queue);
        QCOMPARE(queue->items.size(), 4);
        QCOMPARE(queue->currentIndex, 2);
    }

    void playlistPostsTheWindow() {
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        const auto reply = ApiTestFixture::await(s.control->playPlaylist(qq_control_test::songs(10, {2, 5}), 6));
        QVERIFY(reply && QqMusicClient::isSuccess(*reply));
        // Checked before the body is read: a failed QCOMPARE leaves the test, so lastBody isn't
        // asked for a request that never came.
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        const QJsonObject body = s.lastBody("/qq/music/playlist");
        QCOMPARE(body.value("currentIndex").toInt(), 4);
        QCOMPARE(body.value("tracks").toArray().size(), 8);
        // Compares the whole object, so an extra key fails too. The item's text id "1006" has to
        // arrive as a number, and a song that sets no type is sent with songType 0.
        QCOMPARE(body.value("tracks").toArray().at(4).toObject(),
                 QJsonObject({{"songId", 1006}, {"songMid", "qqmid6"}, {"songType", 0}}));
        QVERIFY(s.control->pends(qq_control_test::song(6)));
        // The unplayable song sends nothing and leaves the mark.
        QVERIFY(!ApiTestFixture::await(s.control->playPlaylist(qq_control_test::songs(10, {2, 5}), 5)));
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist"), 1);
        QVERIFY(s.control->pends(qq_control_test::song(6)));
    }

    void singleKeepsOrEndsItsMark_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: a 502, no reply for the client
        QTest::addColumn<bool>("kept");
        // These codes are fields of the JSON body. A 500 here is a reply that says no, unlike the
        // last row, where the client gets no reply at all.
        QTest::newRow("200") << QByteArray(R"({"code":200})") << true;
        QTest::newRow("500") << QByteArray(R"({"code":500,"message":"busy"})") << false;
        QTest::newRow("no reply") << QByteArray() << false;
    }
    void singleKeepsOrEndsItsMark() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, kept);
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        s.qq.playReply = reply;
        ApiTestFixture::await(s.control->playSingle(qq_control_test::song(3)));
        // The request went out in every row, so a missing mark comes from the answer and not from
        // a tap that was never sent.
        QCOMPARE(s.f.player.requestCount("/qq/music/single"), 1);
        QCOMPARE(s.control->pends(qq_control_test::song(3)), kept);
    }

    // An older tap's late refusal keeps the newer mark, whether or not the older tap had a mark.
    void lateRefusalKeepsTheNewerMark_data() {
        QTest::addColumn<bool>("olderHasIdentity");
        QTest::newRow("older with a token") << true;
        QTest::newRow("older without a token") << false;
    }
    // The order of steps is the test: the older request is left open, the newer tap is made and
    // answered, and only then is the older refusal let in. The mark is checked on both sides of
    // that refusal.
    void lateRefusalKeepsTheNewerMark() {
        QFETCH(bool, olderHasIdentity);
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        QqMusicItem older = qq_control_test::song(1);
        if (!olderHasIdentity) {
            older.songMid = QString(129, u'a');  // no identity: begin gives no token
            older.songId = "0";
        }
        // The older request hangs until the newer tap has its mark, then is refused.
        FakeReply held = FakeReply::json(R"({"code":500})");
        held.delayMs = 1500;  // the newer tap is answered well before
        s.f.player.setRoute("POST", "/qq/music/single", held);
        // Kept as a task and not awaited yet. A QCoro task starts running at once, so the older
        // tap has done its part before the newer one begins.
        auto first = s.control->playSingle(older);
        // Makes sure that the older request has reached the player before the newer tap starts;
        // otherwise the two could arrive in the other order.
        QVERIFY(s.f.player.waitForRequest("/qq/music/single"));
        s.f.player.setRoute("POST", "/qq/music/playlist", FakeReply::json(R"({"code":200})"));
        ApiTestFixture::await(s.control->playPlaylist(qq_control_test::songs(5), 4));
        QVERIFY(s.control->pends(qq_control_test::song(4)));
        // Without waiting for the refusal here, the check below would only repeat the one above
        // and prove nothing about a late answer.
        ApiTestFixture::await(std::move(first));
        QVERIFY(s.control->pends(qq_control_test::song(4)));
    }

    // The queue gains every sendable song, without a window and without a mark.
    void appendSendsTheSendableSongs() {
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        // Both songs are unplayable, so nothing is left to add: the result is empty and the player
        // sees no request.
        QVERIFY(!ApiTestFixture::await(s.control->addToCurrentPlaylist(qq_control_test::songs(2, {0, 1}))));
        QCOMPARE(s.f.player.requestCount("/qq/music/list/add"), 0);
        const auto reply = ApiTestFixture::await(s.control->addToCurrentPlaylist(qq_control_test::songs(600, {3})));
        QVERIFY(reply && QqMusicClient::isSuccess(*reply));
        const QJsonObject body = s.lastBody("/qq/music/list/add");
        // 600 songs less the unplayable one at 3 are 599, more than the 500 a play window may
        // hold.
        QCOMPARE(body.value("tracks").toArray().size(), 599);
        QCOMPARE(body.value("currentIndex").toInt(), 0);
        QVERIFY(body.value("requestId").toString().startsWith("qq_quorvex_append_"));
        QVERIFY(!s.control->pending());
    }

    // A whole source plays from its selected song, which prepares; an unplayable one sends nothing.
    void sourcesPlayFromTheirSelectedSong_data() {
        // idKey names the body field that carries the source's id. It is empty for the recent
        // songs, which have none, and for the unplayable rows, which return before a body is read.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("selectedPlayable");
        QTest::addColumn<QString>("idKey");
        QTest::newRow("singer") << "artist" << true << "singerId";
        QTest::newRow("album") << "album" << true << "albumId";
        QTest::newRow("own playlist") << "playlist" << true << "folderId";
        QTest::newRow("recent") << "recent" << true << "";
        QTest::newRow("album, selected not playable") << "album" << false << "";
        QTest::newRow("recent, not playable") << "recent" << false << "";
    }
    void sourcesPlayFromTheirSelectedSong() {
        QFETCH(QString, kind);
        QFETCH(bool, selectedPlayable);
        QFETCH(QString, idKey);
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        const QqMusicItem selected = qq_control_test::song(2, selectedPlayable);
        QqMusicDeviceControl& c = *s.control;
        // The blanks around 77 and 7001 are deliberate, as the ids must be trimmed on the way out.
        // A kind that matches none of the three names falls through to the recent songs, so a new
        // kind needs its own branch.
        QCoro::Task<QqMusicDeviceControl::Reply> play =
            kind == "artist"     ? c.playArtistSource(" 77 ", {}, selected)
            : kind == "album"    ? c.playAlbumSource("88", "amid", selected)
            : kind == "playlist" ? c.playPlaylistSource(" 7001 ", selected)
                                 : c.playRecentSource(selected);
        const auto reply = ApiTestFixture::await(std::move(play));
        QCOMPARE(bool(reply), selectedPlayable);
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist"), selectedPlayable ? 1 : 0);
        QCOMPARE(bool(s.control->pending()), selectedPlayable);
        // Nothing was sent for an unplayable selection, so there is no body to look at.
        if (!selectedPlayable) return;
        const QJsonObject body = s.lastBody("/qq/music/playlist");
        QCOMPARE(body.value("sourceType").toString(), kind);
        QCOMPARE(body.value("selectedSong").toObject().value("songMid").toString(), QString("qqmid2"));
        QVERIFY(body.value("requestId").toString().startsWith("qq_quorvex_" + kind + "_source_"));
        // The folder id is sent as text, trimmed to "7001". The singer and album ids must be JSON
        // numbers: toInteger gives 0 for text, so an id sent as a string would fail the check
        // below.
        if (idKey == "folderId") QCOMPARE(body.value(idKey).toString(), QString("7001"));
        else if (!idKey.isEmpty()) QVERIFY(body.value(idKey).toInteger() > 0);
    }

    // Without a selected song the source plays as the player picks, unmarked; a blank id sends nothing.
    void sourceWithoutASelectedSong() {
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        QVERIFY(!ApiTestFixture::await(s.control->playArtistSource(" ", "")));
        QCOMPARE(s.f.player.requestCount("/qq/music/playlist"), 0);
        // The singer's mid alone is enough to name the source; only when both are blank is nothing
        // sent.
        QVERIFY(ApiTestFixture::await(s.control->playArtistSource("", "smid")));
        const QJsonObject body = s.lastBody("/qq/music/playlist");
        QCOMPARE(body.value("singerMid").toString(), QString("smid"));
        QVERIFY(!body.contains("selectedSong"));
        QVERIFY(!s.control->pending());
    }

    // A refused source play ends its own mark.
    void refusedSourceEndsItsMark() {
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        s.qq.playReply = R"({"code":1,"message":"no"})";
        // A refusal is still a reply, so the result holds a value here. It is empty when nothing
        // was sent.
        QVERIFY(ApiTestFixture::await(s.control->playAlbumSource("88", {}, qq_control_test::song(2))));
        QVERIFY(!s.control->pending());
    }

    // A list page's tap on the service's one pending play, sent through the play path: the
    // page's row and the service's other places show one mark, and its end is said once, on the page.
    void listPageTapIsThePlayPathsPendingPlay_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: a 502, no reply for the client
        QTest::addColumn<bool>("playerChanges");  // another player becomes current after the answer
        QTest::addColumn<bool>("keptUntilWindow");
        // Empty when the page has to stay silent.
        QTest::addColumn<QString>("said");
        const QString refused = u"The service refused the request. Try again."_qs;
        QTest::newRow("accepted, silent player") << QByteArray(R"({"code":200})") << false << true
                                                 << "The player didn't start the song. Try again.";
        QTest::newRow("refused") << QByteArray(R"({"code":500,"message":"busy"})") << false << false << refused;
        QTest::newRow("no reply") << QByteArray() << false << false << refused;
        // Two owners used to part here: the path dropped its mark, the page's stayed and said "not started".
        QTest::newRow("accepted, then another player") << QByteArray(R"({"code":200})") << true << false << "";
    }
    // Runs one tap from the page's row to the end of its mark. The page must be given the shared
    // feedback before the tap, and the player's answer must be in before the clock moves, or the
    // time limit could decide what the answer should.
    void listPageTapIsThePlayPathsPendingPlay() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, playerChanges);
        QFETCH(bool, keptUntilWindow);
        QFETCH(QString, said);
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        s.qq.playReply = reply;
        // The expected sentences are English, so both the feedback and the page are set to it.
        s.feedback->setLocaleName(u"en"_qs);
        qq_control_test::OneSongRoad road(*s.control);
        StreamingListPage page(s.f.clock, road, std::make_unique<qq_control_test::OneSong>());
        page.shareFeedback(s.feedback.get());
        page.setLocaleName(u"en"_qs);
        page.reload();
        QTRY_COMPARE(page.rows()->rowCount(), 1);
        QSignalSpy pageSaid(&page, &StreamingListPage::said);
        int serviceSaid = 0;  // said by the service's own places, as a toast
        // The signal carries the object that started the play. A null one counts as the service's
        // own, and that count must stay 0 because this tap belongs to the page.
        QObject::connect(s.feedback.get(), &StreamingPlayFeedback::failed, &page, [&](const QString&, QObject* by) {
            if (!by) ++serviceSaid;
        });
        page.play(0);
        QVERIFY(s.f.player.waitForRequest("/qq/music/single"));
        if (playerChanges) {
            // Waits for the mark first, so that endPending has something to end.
            QTRY_VERIFY(s.control->pends(qq_control_test::song(3)));
            s.control->endPending();
        }
        // The player's answer is in before the fake clock moves (the transport's 20 s runs on it too).
        QTRY_COMPARE(road.answers, 1);
        QCOMPARE(s.control->pends(qq_control_test::song(3)), keptUntilWindow);
        QCOMPARE(page.feedback()->markFor(qq_control_test::song(3).songId), keptUntilWindow ? u"preparing"_qs : u"idle"_qs);
        if (keptUntilWindow) {
            // The player accepted but hasn't reported the song, so nothing may be said before the
            // limit is reached.
            QCOMPARE(pageSaid.size(), 0);
            s.f.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
            QVERIFY(!s.control->pending());
        }
        QTRY_COMPARE(pageSaid.size(), said.isEmpty() ? 0 : 1);
        // A second full window passes. A timer left over from the tap would fire now and say the
        // failure again, so the count must not grow.
        s.f.clock.advance(StreamingPlayFeedback::kPendingLimitMs);
        QCOMPARE(pageSaid.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty()) QCOMPARE(pageSaid.first().first().toString(), said);
        QCOMPARE(serviceSaid, 0);
        QCOMPARE(page.feedback()->pendingId(), QString());
    }

    void markEndsAfterThirtySeconds() {
        qq_control_test::ControlStage s;
        QVERIFY(s.start());
        // Set up before the play so that it sees the mark begin as well as end. These are the two
        // changes counted below; the player's answer adds none.
        QSignalSpy changed(s.feedback.get(), &StreamingPlayFeedback::changed);
        ApiTestFixture::await(s.control->playPlaylist(qq_control_test::songs(3), 1));
        QVERIFY(s.control->pending());
        // Pins the exact edge: one millisecond short of the limit the mark is still there, and at
        // the limit it is gone.
        s.f.clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
        QVERIFY(s.control->pending());
        s.f.clock.advance(1);
        QVERIFY(!s.control->pending());
        QCOMPARE(changed.size(), 2);
    }
};

// Runs on a QCoreApplication, so StreamingListPage is used here without a GUI. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestQqMusicDeviceControl)
#include "tst_qq_music_device_control.moc"
