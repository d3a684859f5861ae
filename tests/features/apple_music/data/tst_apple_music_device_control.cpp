#include "api_test_fixture.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include <QtTest>

namespace {
// The player's Apple Music routes over a fake player whose service has `version`.
struct ControlStage {
    ApiTestFixture f;
    AppleMusicLocalConfig tokens;
    std::unique_ptr<AppleMusicApi> routes;
    std::unique_ptr<AppleMusicDeviceControlService> control;

    bool start(const QString& version) {
        if (!f.start()) return false;
        FakeAppleMusic::installRoutes(f.player, "dev", "user", version);
        routes = std::make_unique<AppleMusicApi>(*f.api);
        control = std::make_unique<AppleMusicDeviceControlService>(*routes, tokens, f.clock);
        QCoro::waitFor(control->login());
        f.player.clearLog();
        return true;
    }
};

AppleMusicTrackItem track(int n, bool playParams = true) {
    AppleMusicTrackItem t;
    t.id = QStringLiteral("id%1").arg(n);
    t.type = QStringLiteral("songs");
    t.title = QStringLiteral("Song %1").arg(n);
    t.playabilityKnown = true;
    t.hasPlayParameters = playParams;
    return t;
}

QList<AppleMusicTrackItem> tracks(int count) {
    QList<AppleMusicTrackItem> out;
    for (int i = 1; i <= count; ++i) out.append(track(i));
    return out;
}

QStringList values(const RecordedRequest& r, const QString& key) {
    QStringList out;
    for (const auto& [k, v] : r.query.queryItems(QUrl::FullyDecoded))
        if (k == key) out.append(v);
    return out;
}
}  // namespace

class TestAppleMusicDeviceControl : public QObject {
    Q_OBJECT
private slots:
    void listPlay_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("containerId");
        QTest::addColumn<QString>("storefront");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("start");
        QStringList ten;
        for (int i = 1; i <= 10; ++i) ten << QStringLiteral("id%1").arg(i);
        QTest::newRow("old player: the head, start clamped") << "1.0.3" << "pl.x" << " JP " << 0 << ten << "9";
        QTest::newRow("container form") << "1.0.4" << "pl.x" << " JP " << 0 << QStringList{"id18", "pl.x|storefront=jp"} << "17";
        QTest::newRow("three-letter storefront") << "1.0.4" << "pl.x" << "jpn" << 0 << QStringList{"id18", "pl.x"} << "17";
        QTest::newRow("shuffle") << "1.0.3" << "" << "" << 1 << ten << "9";
    }
    void listPlay() {
        QFETCH(QString, version);
        QFETCH(QString, containerId);
        QFETCH(QString, storefront);
        QFETCH(int, mode);
        ControlStage s;
        QVERIFY(s.start(version));
        AppleMusicDeviceControlService::ListPlay how;
        how.source = QStringLiteral("playlist");
        how.startIndex = 17;
        how.containerId = containerId;
        how.containerStorefront = storefront;
        how.songMode = mode;
        const auto reply = QCoro::waitFor(s.control->playPlaylistFromTracks(tracks(25), how));
        QVERIFY(AppleMusicDeviceControlService::isSuccess(reply));
        const auto sent = s.f.player.requests(FakeAppleMusic::kPlaylist);
        QCOMPARE(sent.size(), 1);
        QTEST(values(sent[0], "extra_song_ids"), "ids");
        QTEST(sent[0].queryValue("extra_start_index"), "start");
        QCOMPARE(sent[0].queryValue("extra_song_mode"), QString::number(mode));
        QVERIFY(sent[0].queryValue("extra_request_id").startsWith("am-"));
    }

    void nothingPlayableSendsNothing() {
        ControlStage s;
        QVERIFY(s.start("1.0.4"));
        QVERIFY(!QCoro::waitFor(s.control->playSingleFromTrack(track(1, false), {})));
        QVERIFY(!QCoro::waitFor(s.control->playPlaylistFromTracks({track(1, false), track(2, false)}, {})));
        QVERIFY(!QCoro::waitFor(s.control->selectQueueSong(3, "  ")));
        QCOMPARE(s.f.player.requests().size(), 0);
    }

    void listAddTakesTheFirstTen() {
        ControlStage s;
        QVERIFY(s.start("1.0.3"));
        QVERIFY(QCoro::waitFor(s.control->addToCurrentPlaylistFromTracks(tracks(12), "al.1", {}, "album", {})));
        const auto sent = s.f.player.requests(FakeAppleMusic::kListAdd);
        QCOMPARE(sent.size(), 1);
        const QJsonArray ids = QJsonDocument::fromJson(sent[0].queryValue("extra_song_ids").toUtf8()).array();
        QCOMPARE(ids.size(), 10);
        QCOMPARE(ids.first().toString(), QString("id1"));
        QCOMPARE(ids.last().toString(), QString("id10"));
        QCOMPARE(sent[0].queryValue("extra_song_mode"), QString("0"));
    }

    void itemsGoOverAsAnArtistsSongs() {
        ControlStage s;
        QVERIFY(s.start("1.0.4"));
        QList<AppleMusicItem> items;
        for (int i = 1; i <= 12; ++i) {
            AppleMusicItem item;
            item.id = QStringLiteral("id%1").arg(i);
            item.type = QStringLiteral("songs");
            item.title = QStringLiteral("Song %1").arg(i);
            item.subtitle = QStringLiteral(" Singer ");
            item.url = QStringLiteral("https://music.example.test/song/%1").arg(i);
            items.append(item);
        }
        QVERIFY(QCoro::waitFor(s.control->playPlaylistFromItems(items, " ar.1 ", 4, 1)));
        const auto played = s.f.player.requests(FakeAppleMusic::kPlaylist);
        QCOMPARE(played.size(), 1);
        QCOMPARE(values(played[0], "extra_song_ids"), (QStringList{"id5", "ar.1"}));
        QCOMPARE(played[0].queryValue("extra_source"), QString("artist"));
        QCOMPARE(played[0].queryValue("extra_song_mode"), QString("1"));
        QCOMPARE(values(played[0], "extra_song_artists"), QStringList{"Singer"});
        QVERIFY(values(played[0], "extra_song_durations").isEmpty());

        QVERIFY(QCoro::waitFor(s.control->playSingleFromItem(items[1])));
        const auto single = s.f.player.requests(FakeAppleMusic::kPlaySingle);
        QCOMPARE(single.size(), 1);
        QCOMPARE(single[0].queryValue("extra_song_id"), QString("id2"));
        QCOMPARE(single[0].queryValue("extra_target_url"), items[1].url);

        s.f.player.clearLog();
        QVERIFY(QCoro::waitFor(s.control->addToCurrentPlaylistFromItem(items[0])));
        QVERIFY(QCoro::waitFor(s.control->addToCurrentPlaylistFromItems(items, "ar.1")));
        const auto added = s.f.player.requests(FakeAppleMusic::kListAdd);
        QCOMPARE(added.size(), 2);
        QCOMPARE(added[1].queryValue("extra_source"), QString("artist"));
    }

    void queueSelectSendsTheIndex() {
        ControlStage s;
        QVERIFY(s.start("1.0.3"));
        QVERIFY(AppleMusicDeviceControlService::isSuccess(QCoro::waitFor(s.control->selectQueueSong(4, " s1 "))));
        const auto sent = s.f.player.requests(FakeAppleMusic::kQueueSelect);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryValue("extra_song_id"), QString("s1"));
        QCOMPARE(sent[0].queryValue("extra_queue_index"), QString("4"));
    }

    void startIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("resolved");
        // id1, (id2 unplayable), id3, id1 again, id5
        QTest::newRow("unplayable takes the next") << 1 << 1;
        QTest::newRow("a repeated song: its first place") << 3 << 0;
        QTest::newRow("beyond the end: the last") << 40 << 3;
    }
    void startIndex() {
        QFETCH(int, index);
        QList<AppleMusicTrackItem> all{track(1), track(2, false), track(3), track(1), track(5)};
        QList<AppleMusicTrackItem> playable{track(1), track(3), track(1), track(5)};
        QTEST(*AppleMusicDeviceControlService::resolveTrackStartIndex(playable, all, index), "resolved");
    }

    void versions_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("passes");
        QTest::newRow("equal") << "1.0.4" << true;
        QTest::newRow("extra zero") << "1.0.4.0" << true;
        QTest::newRow("two-digit part") << "1.0.10" << true;
        QTest::newRow("bare major") << "2" << true;
        QTest::newRow("blanks") << " 1 . 0 . 4 " << true;
        QTest::newRow("older") << "1.0.3" << false;
        QTest::newRow("missing part") << "1.0" << false;
        QTest::newRow("letter") << "1.0.4b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void versions() {
        QFETCH(QString, version);
        QTEST(AppleMusicDeviceControlService::isVersionAtLeast(version, "1.0.4"), "passes");
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicDeviceControl)
#include "tst_apple_music_device_control.moc"
