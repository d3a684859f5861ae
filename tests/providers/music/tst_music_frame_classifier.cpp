#include "app_streaming_services.h"
#include "domain/playback/music_frame_classifier.h"
#include <QTest>

using Kind = MusicFrame::Kind;
Q_DECLARE_METATYPE(MusicFrame::Kind)

class TestMusicFrameClassifier : public QObject {
    Q_OBJECT
private slots:
    void classifiesByExactSpelling_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("play mode line with spaces") << "  vsn_native_player_play_mode : 2 " << Kind::playMode;
        QTest::newRow("play mode not a number") << "vsn_native_player_play_mode:two" << Kind::ignored;
        QTest::newRow("preview line") << R"(vsn_kugou_audition_info:{"isAudition":true})" << Kind::serviceFrame;
        QTest::newRow("colon first") << ":vsn_native_player_play_mode" << Kind::ignored;
        QTest::newRow("unknown key") << "volume:12" << Kind::ignored;
        QTest::newRow("streaming app, device spelling") << R"({"type":"hirdPartyMusicType"})" << Kind::streamingAppMetadata;
        QTest::newRow("device player, device spelling") << R"({"type":"hirdPartyMusicTypeVSN"})" << Kind::devicePlayerMetadata;
        QTest::newRow("leading t changes nothing") << R"({"type":"thirdPartyMusicType"})" << Kind::ignored;
        QTest::newRow("leading t, device player") << R"({"type":"thirdPartyMusicTypeVSN"})" << Kind::ignored;
        QTest::newRow("type not trimmed") << R"({"type":" hirdPartyMusicType"})" << Kind::ignored;
        QTest::newRow("pause report") << R"({"type":"typePausePlayback","isPlaying":true})" << Kind::playPauseReport;
        QTest::newRow("apple music") << R"({"type":"appleMusicPlaybackState"})" << Kind::serviceFrame;
        QTest::newRow("preview object") << R"({"type":"vsn_kugou_audition_info"})" << Kind::serviceFrame;
        QTest::newRow("null type") << R"({"type":null})" << Kind::ignored;
        QTest::newRow("array") << R"([{"type":"hirdPartyMusicType"}])" << Kind::ignored;
        QTest::newRow("broken json") << R"({"type":"hirdPartyMusicType",})" << Kind::malformedJson;
    }
    void classifiesByExactSpelling() {
        QFETCH(QString, frame);
        QFETCH(Kind, kind);
        QCOMPARE(MusicFrameClassifier::classify(frame, appPlaybackHookSet()).kind, kind);
    }

    void carriesThePayloads() {
        const auto classify = [](const QString& frame) { return MusicFrameClassifier::classify(frame, appPlaybackHookSet()); };
        QCOMPARE(classify("vsn_native_player_play_mode: 7").playMode, 7);
        // Both forms of the preview frame reach the same payload shape, and the service that owns it.
        const auto line = classify("vsn_kugou_audition_info: true ");
        QCOMPARE(line.payload.toString(), QString("true"));
        QCOMPARE(line.service->package(), QString("com.vessany.kugouhifi"));
        const auto wrapped = classify(R"({"type":"vsn_kugou_audition_info","value":{"trialEndMs":5}})");
        QCOMPARE(wrapped.payload.toObject().value("trialEndMs").toInt(), 5);
        const auto whole = classify(R"({"type":"vsn_kugou_audition_info","trialEndMs":6})");
        QCOMPARE(whole.payload.toObject().value("trialEndMs").toInt(), 6);
        QCOMPARE(classify(R"({"type":"appleMusicPlaybackState"})").service->package(), QString("com.vessany.vsnapplemusic"));
        QVERIFY(!classify(R"({"type":"hirdPartyMusicType",})").error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMusicFrameClassifier)
#include "tst_music_frame_classifier.moc"
