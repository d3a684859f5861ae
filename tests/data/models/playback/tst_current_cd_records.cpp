/*
 * Checks the replies about the disc in the drive: its track list and the answer to a play request.
 * Both readers return a value even for a broken reply and report the trouble inside its data, as
 * an error state or a reason, so code alone does not tell whether the data is usable. Simple
 * fields are read leniently, but the state name must match exactly.
 */
#include "data/models/playback/current_cd_play_response.h"
#include "data/models/playback/current_cd_tracks_response.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QTest>

class TestCurrentCdRecords : public QObject {
    Q_OBJECT
private slots:
    void readsTracksReply() {
        // Text is trimmed, and a disc id of blanks counts as absent. Numbers and flags may come as
        // text, a numeric title becomes "5", and track entries that are not objects are skipped,
        // which leaves one of three.
        const auto r = CurrentCdTracksResponse::fromJson(jsonObject(R"({"code":"1","message":"ok","data":{
            "state":"ready","discId":"  ","albumTitle":" Kind of Blue ","metadataPending":"1",
            "tracks":[{"trackNumber":"3","title":5},"x",null]}})"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.data.state == CurrentCdState::ready);
        QVERIFY(!r.data.discId);
        QCOMPARE(r.data.albumTitle, QString("Kind of Blue"));
        QVERIFY(r.data.metadataPending);
        QCOMPARE(r.data.tracks, QList<CurrentCdTrack>({{3, "5", ""}}));
    }

    void missingOrWrongDataIsAnErrorState_data() {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no data") << R"({"code":1,"message":"m"})";
        QTest::newRow("data list") << R"({"code":1,"message":"m","data":[]})";
        QTest::newRow("capital state") << R"({"code":1,"message":"m","data":{"state":"Ready"}})";
        // The state name is neither trimmed nor matched without regard to case, unlike the
        // leniently read text fields.
        QTest::newRow("leading space") << R"({"code":1,"message":"m","data":{"state":" ready"}})";
    }
    void missingOrWrongDataIsAnErrorState() {
        QFETCH(QString, reply);
        const auto r = CurrentCdTracksResponse::fromJson(jsonObject(reply.toUtf8()));
        // Code and message pass through unchanged even when the data is replaced. A caller has to
        // look at data.state, since code 1 can come with an error.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.message, QString("m"));
        QVERIFY(r.data.state == CurrentCdState::error);
        QVERIFY(r.data.tracks.isEmpty());
        QCOMPARE(textOf(r.data.state), QString("CurrentCdState.error"));
    }

    void playResults_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("track");  // -1: none
        QTest::newRow("accepted") << R"({"code":1,"data":{"accepted":true,"trackNumber":4}})" << true << "" << 4;
        // Track 0 is no valid track, so the number is left empty while the request still counts as
        // accepted.
        QTest::newRow("track 0") << R"({"code":1,"data":{"accepted":true,"trackNumber":0}})" << true << "" << -1;
        QTest::newRow("track text") << R"({"code":1,"data":{"accepted":"1","trackNumber":"x"}})" << true << "" << -1;
        // A reply without data gets the fixed reason "invalid_response", which sets it apart from
        // the "request_failed" of a failed request.
        QTest::newRow("no data") << R"({"code":1})" << false << "invalid_response" << -1;
    }
    void playResults() {
        QFETCH(QString, reply);
        QFETCH(bool, accepted);
        QFETCH(QString, reason);
        QFETCH(int, track);
        const auto r = CurrentCdPlayResponse::fromJson(jsonObject(reply.toUtf8()));
        QCOMPARE(r.data.accepted, accepted);
        QCOMPARE(r.data.reason, reason);
        // An empty track number maps to -1, which lets the table use a plain int column.
        QCOMPARE(r.data.trackNumber.value_or(-1), track);
    }

    void failureValues() {
        // For the track list the error text is placed in the data next to the error state, where a
        // view of the disc can read it.
        const auto tracks = CurrentCdTracksResponse::error("boom");
        QCOMPARE(tracks.code, -1);
        QCOMPARE(tracks.data.message, QString("boom"));
        QCOMPARE(tracks.data.state, CurrentCdState::error);
        const auto play = CurrentCdPlayResponse::error("boom");
        QCOMPARE(play.data.reason, QString("request_failed"));
        QVERIFY(!play.data.accepted);
    }
};

QTEST_GUILESS_MAIN(TestCurrentCdRecords)
#include "tst_current_cd_records.moc"
