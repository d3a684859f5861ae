#include "api_test_fixture.h"
#include "data/services/device_api/ndjson_line_reader.h"
#include <QJsonDocument>
#include <QtTest>

class TstApiServiceFeatures : public QObject {
    Q_OBJECT
private slots:
    void lyricTrackSuffix_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appended") << " /m/a.cue " << 3 << "/m/a.cue#track=3";
        QTest::newRow("marker kept") << "/m/a.cue#TRACK3" << 3 << "/m/a.cue#TRACK3";
        QTest::newRow("encoded marker kept") << "/m/a.cue%23track%3D3" << 3 << "/m/a.cue%23track%3D3";
        QTest::newRow("no track") << " /m/a.flac " << 0 << " /m/a.flac ";
    }
    void lyricTrackSuffix() {
        QFETCH(QString, path);
        QFETCH(int, trackId);
        QFETCH(QString, expected);
        QCOMPARE(LyricsApi::withLyricTrackSuffix(path, trackId), expected);
        QCOMPARE(LyricsApi::withLyricTrackSuffix(LyricsApi::withLyricTrackSuffix(path, trackId), trackId), expected);
    }

    void passwordsLeaveErrorTexts() {
        const QString text = ApiService::withoutUrlQueries(
            QStringLiteral("Error transferring http://127.0.0.2:5000/server/login/folder?ip=1&folder_pwd=s3cret - x"));
        QVERIFY(!text.contains(QStringLiteral("s3cret")));
        QVERIFY(text.contains(QStringLiteral("/server/login/folder")));
        QVERIFY(!ApiService::withoutUrlQueries(QStringLiteral("folder_pwd=s3cret&x=1")).contains(QStringLiteral("s3cret")));
    }

    void ndjsonLineCap() {
        NdjsonLineReader reader(8);
        QCOMPARE(reader.feed("{\"a\":1}\n{\"b\""), QList<QByteArray>{"{\"a\":1}"});
        QVERIFY(!reader.hasError());
        QVERIFY(reader.feed("123456789").isEmpty());
        QVERIFY(reader.hasError());
    }

    // Events arrive one by one while the fake is still sending.
    void encyclopediaStreamDeliversLinesAsTheyArrive() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        reply.chunks = {{0, "{\"event\":\"delta\",\"content\":\"a\"}\n"},
                        {300, "\n  \n{\"event\":\"delta\",\"content\":\"b\"}\n"},
                        {300, "{\"event\":\"done\",\"source\":\" web \"}\n{\"event\":\"late\"}\n"}};
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        QList<QJsonObject> events;
        QList<int> requestsSeen;
        QElapsedTimer timer;
        timer.start();
        QList<qint64> at;
        const ApiError error = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            QStringLiteral(" Artist "), QStringLiteral("Song"), true, CancelToken(), [&](const QJsonObject& e) {
                events.append(e);
                at.append(timer.elapsed());
                return true;
            })).error;
        QVERIFY2(!error.isError(), qPrintable(error.toString()));
        QCOMPARE(events.size(), 3);
        QVERIFY(at[0] < at[2] - 200);  // the first came well before the last chunk
        QCOMPARE(events[2].value("fetchSource").toString(), QStringLiteral("web"));
        QCOMPARE(events[0].value("fetchSource").toString(), QStringLiteral("none"));
        const RecordedRequest sent = f.player.requests(QStringLiteral("/music/searchEncyclopediaByAi/stream")).value(0);
        QCOMPARE(sent.queryValue("artist"), QStringLiteral("Artist"));
        QCOMPARE(sent.queryValue("force_web_search"), QStringLiteral("true"));
        QCOMPARE(sent.header("accept"), QByteArray("application/x-ndjson"));
    }

    void encyclopediaStreamWithoutTerminalFails() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        reply.chunks = {{0, "{\"event\":\"delta\"}\n"}, {10, "not json\n"}};
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        int delivered = 0;
        const ApiError error = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            {}, QStringLiteral("Song"), false, CancelToken(), [&](const QJsonObject&) { return ++delivered, true; })).error;
        QCOMPARE(delivered, 1);
        QCOMPARE(error.message, QStringLiteral("AI百科流式响应格式错误"));
    }

    void karaokeVolumeIsANumber() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/music/setKaraokeGuideVocalVolume/json"),
                          FakeReply::json(R"({"code":200,"mode":"guide_vocal"})"));
        const auto reply = ApiTestFixture::await(
            f.karaoke->setKaraokeGuideVocalVolume(0.5, QStringLiteral("42"), QStringLiteral("com.vessany.qqmusic")));
        QVERIFY(reply.ok());
        const QByteArray body = f.player.requests(QStringLiteral("/music/setKaraokeGuideVocalVolume/json")).value(0).body;
        // "ip" is the device's own address on these routes.
        QCOMPARE(body, QByteArray(R"({"ip":")") + f.player.host().toUtf8() +
                           QByteArray(R"(","source_package":"com.vessany.qqmusic","song_id":"42","guide_vocal_volume":0.5})"));
    }
};

QTEST_GUILESS_MAIN(TstApiServiceFeatures)
#include "tst_api_service_features.moc"
