#include "app_streaming_services.h"
#include "domain/playback/app_track_preference.h"
#include <QTest>

using Text = std::optional<QString>;

class TestAppTrackPreference : public QObject {
    Q_OBJECT
private slots:
    void prefersUsableFormat_data() {
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("kept");
        QTest::newRow("placeholder STREAM keeps flac") << "STREAM" << "flac" << "flac";
        QTest::newRow("real format replaces") << "dsd" << "flac" << "dsd";
        QTest::newRow("both placeholders: incoming") << "unknown" << "null" << "unknown";
    }
    void prefersUsableFormat() {
        QFETCH(QString, incoming);
        QFETCH(QString, previous);
        QFETCH(QString, kept);
        ThirdPartyMusicInfo in, prev;
        in.format = incoming;
        prev.format = previous;
        QCOMPARE(AppTrackPreference::preferAudioFormat(in, prev), kept);
    }

    // A sparse update cannot replace a known rate; a rich one can.
    void prefersSampleRate_data() {
        QTest::addColumn<int>("incomingChannels");
        QTest::addColumn<QString>("incomingPath");
        QTest::addColumn<double>("kept");
        QTest::newRow("sparse 44.1 against 96") << 0 << "" << 96.0;
        QTest::newRow("with channels") << 2 << "" << 44.1;
        QTest::newRow("with provider path") << 0 << "external_com.vessany.vsnapplemusic:1" << 44.1;
    }
    void prefersSampleRate() {
        QFETCH(int, incomingChannels);
        QFETCH(QString, incomingPath);
        QFETCH(double, kept);
        ThirdPartyMusicInfo in, prev;
        in.sampleRateKhz = 44.1;
        if (incomingChannels) in.channels = incomingChannels;
        if (!incomingPath.isEmpty()) in.songPath = incomingPath;
        prev.sampleRateKhz = 96.0;
        QCOMPARE(AppTrackPreference::preferSampleRateKhz(in, prev, appPlaybackHookSet()), kept);
    }

    void mergesArtwork_data() {
        QTest::addColumn<Text>("incoming");
        QTest::addColumn<bool>("preserve");
        QTest::addColumn<Text>("kept");
        const Text previous = QStringLiteral("https://img.example/p.jpg");
        QTest::newRow("reachable replaces") << Text("https://img.example/n.jpg") << true << Text("https://img.example/n.jpg");
        QTest::newRow("external cover keeps previous") << Text("external://cover/1") << true << previous;
        QTest::newRow("device cover of external path keeps previous")
            << Text("http://10.0.0.2:5000/music/cover?path=EXTERNAL%3A%2F%2FCOVER%2F9") << true << previous;
        QTest::newRow("blank with preserve keeps previous") << Text(" ") << true << previous;
        QTest::newRow("blank without preserve clears") << Text("") << false << Text();
        QTest::newRow("absent keeps previous") << Text() << false << previous;
    }
    void mergesArtwork() {
        QFETCH(Text, incoming);
        QFETCH(bool, preserve);
        QFETCH(Text, kept);
        QCOMPARE(AppTrackPreference::mergeArtworkField(incoming, QStringLiteral("https://img.example/p.jpg"), preserve),
                 kept);
    }
};

QTEST_GUILESS_MAIN(TestAppTrackPreference)
#include "tst_app_track_preference.moc"
