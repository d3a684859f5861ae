#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "features/netease_music/data/netease_music_api.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

namespace {


// The body with the time-stamped request id replaced by "<id>", after checking its form.
QByteArray withoutGeneratedId(QByteArray body, const QByteArray& prefix) {
    const QRegularExpression id(QStringLiteral("\"requestId\":\"%1\\d{16}\"").arg(QString::fromUtf8(prefix)));
    QString text = QString::fromUtf8(body);
    text.replace(id, QStringLiteral("\"requestId\":\"<id>\""));
    return text.toUtf8();
}

NeteaseMusicApi::PlayCard neteaseCard(const QString& id, const QString& title) {
    NeteaseMusicApi::PlayCard card;
    card.id = id;
    card.title = title;
    return card;
}

QList<NeteaseMusicApi::PlayTrack> neteaseTracks(const QStringList& ids) {
    QList<NeteaseMusicApi::PlayTrack> tracks;
    for (const QString& id : ids) tracks.append(NeteaseMusicApi::PlayTrack{.id = id});
    return tracks;
}

QList<NeteaseMusicApi::PlayTrack> neteaseFiveTracks() {
    QList<NeteaseMusicApi::PlayTrack> tracks = neteaseTracks({"1", " 2 ", "3", "4", "5"});
    tracks[0].title = QStringLiteral("A");
    tracks[0].album = QStringLiteral("X");
    tracks[0].selected = true;
    tracks[1].artist = QStringLiteral("  ");
    return tracks;
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<NeteaseMusicApi::ListAddCard>)
Q_DECLARE_METATYPE(NeteaseMusicApi::ListAddTrack)

class TstNeteaseMusicApi : public QObject {
    Q_OBJECT
private slots:
    void qualityKeys_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("Hi-Res") << "Hi-Res" << "hires";
        QTest::newRow("hires2") << "hires2" << "hires";
        QTest::newRow("SQ") << " SQ " << "lossless";
        QTest::newRow("master_first") << "master_first" << "jymaster";
        QTest::newRow("dolby_first") << "dolby_first" << "dolby";
        QTest::newRow("vivid") << "VIVID" << "vivid";
        QTest::newRow("high is unknown") << "high" << "";
    }
    void qualityKeys() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(NeteaseMusicApi::normalizeNeteasePlaybackQualityKey(in).value_or(QString()), out);
    }

    void qualityRequests_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("set Dolby") << 0 << "/netease/music/quality/set" << QByteArray("netease_quality_set_")
                                   << QByteArray(R"({"requestId":"<id>","preference":"dolby_first","qualityKey":"dolby","ip":"127.0.0.1"})");
        QTest::newRow("set lossless") << 1 << "/netease/music/quality/set" << QByteArray("netease_quality_set_")
                                      << QByteArray(R"({"requestId":"<id>","preference":"master_first","qualityKey":"lossless","ip":"127.0.0.1"})");
        QTest::newRow("set default") << 2 << "/netease/music/quality/set" << QByteArray("netease_default_quality_set_")
                                     << QByteArray(R"({"requestId":"<id>","scope":"default","qualityKey":"hires","ip":"127.0.0.1"})");
        QTest::newRow("read default") << 3 << "/netease/music/quality" << QByteArray("netease_default_quality_")
                                      << QByteArray(R"({"requestId":"<id>","scope":"default","ip":"127.0.0.1"})");
    }
    void qualityRequests() {
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QByteArray, prefix);
        QFETCH(QByteArray, body);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("POST", path, FakeReply::json(R"({"code":200,"data":{"qualityKey":"hires"}})"));
        const auto r = ApiTestFixture::await(which == 0   ? netease.setNeteaseMusicPlaybackQuality("Dolby")
                                             : which == 1 ? netease.setNeteaseMusicPlaybackQuality("lossless")
                                             : which == 2 ? netease.setNeteaseMusicDefaultPlaybackQuality(" HIRES ")
                                                          : netease.neteaseMusicDefaultPlaybackQuality());
        QVERIFY2(r.ok(), qPrintable(r.error.toString()));
        const auto seen = f.player.requests(path);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(withoutGeneratedId(seen.first().body, prefix), body);
        QCOMPARE(seen.first().header("connection").toLower(), QByteArray("keep-alive"));
    }

    void unknownQualityIsNotSent() {
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        LogCapture log;
        QVERIFY(!ApiTestFixture::await(netease.setNeteaseMusicPlaybackQuality("sq")).ok());
        QVERIFY(log.contains(QStringLiteral("[ApiService] setNeteaseMusicPlaybackQuality 非法音质: sq")));
        log.clear();
        QVERIFY(!ApiTestFixture::await(netease.setNeteaseMusicDefaultPlaybackQuality("sq")).ok());
        QVERIFY(log.lines().isEmpty());
        QVERIFY(f.player.requests().isEmpty());
    }

    // The quality read is confirmed by what now-playing shows for the device's NetEase app.
    void qualityReadIsConfirmed_data() {
        QTest::addColumn<QByteArray>("nowPlaying");
        QTest::addColumn<int>("nowPlayingStatus");
        QTest::addColumn<QByteArray>("data");
        const QByteArray unchanged = R"({"qualityKey":"lossless"})";
        QTest::newRow("differs: preference kept")
            << QByteArray(R"({"code":200,"source":{"packageName":"com.vessany.vsncloudmusic"},"sourceAudio":{"qualityLabel":" ","format":"Hi-Res"}})")
            << 200 << QByteArray(R"({"actualQualityKey":"hires","preferenceQualityKey":"lossless","qualityKey":"hires","scope":"current_track"})");
        QTest::newRow("same key: no preference")
            << QByteArray(R"({"code":"1","packageName":"COM.VESSANY.VSNCLOUDMUSIC","sourceAudio":{"qualityLabel":"SQ"}})")
            << 200 << QByteArray(R"({"actualQualityKey":"lossless","qualityKey":"lossless","scope":"current_track"})");
        QTest::newRow("another app: unchanged")
            << QByteArray(R"({"code":200,"source":{"packageName":"com.other.player"},"sourceAudio":{"qualityLabel":"hires"}})")
            << 200 << unchanged;
        QTest::newRow("unsuccessful: unchanged")
            << QByteArray(R"({"code":500,"source":{"packageName":"com.vessany.vsncloudmusic"},"sourceAudio":{"qualityLabel":"hires"}})")
            << 200 << unchanged;
        QTest::newRow("now-playing fails: unchanged") << QByteArray(R"({"code":404})") << 404 << unchanged;
    }
    void qualityReadIsConfirmed() {
        QFETCH(QByteArray, nowPlaying);
        QFETCH(int, nowPlayingStatus);
        QFETCH(QByteArray, data);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("POST", QStringLiteral("/netease/music/quality"),
                          FakeReply::json(R"({"code":200,"data":{"qualityKey":"lossless"}})"));
        f.player.setRoute("GET", QStringLiteral("/music/now_playing/v2"), FakeReply::json(nowPlaying, nowPlayingStatus));
        const auto r = ApiTestFixture::await(netease.neteaseMusicPlaybackQuality());
        QVERIFY2(r.ok(), qPrintable(r.error.toString()));
        QCOMPARE(QJsonDocument(r->data.toObject()).toJson(QJsonDocument::Compact), data);
        const auto seen = f.player.requests();
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].path, QStringLiteral("/netease/music/quality"));
        QCOMPARE(withoutGeneratedId(seen[0].body, "netease_quality_"), QByteArray(R"({"requestId":"<id>","ip":"127.0.0.1"})"));
        QCOMPARE(seen[1].method, QByteArray("GET"));
        QCOMPARE(seen[1].path, QStringLiteral("/music/now_playing/v2"));
    }

    void login_data() {
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("forced") << true << QStringList{"ip=127.0.0.1", "forceRefresh=true"};
        QTest::newRow("plain") << false << QStringList{"ip=127.0.0.1"};
    }
    void login() {
        QFETCH(bool, force);
        QFETCH(QStringList, query);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("GET", QStringLiteral("/netease/music/login"),
                          FakeReply::json(R"({"code":200,"data":{"token":"ne-TOKEN-1","userId":"ne-user-9"}})"));
        LogCapture log;
        const auto r = ApiTestFixture::await(netease.neteaseMusicLogin(force));
        QVERIFY(r.ok());
        QCOMPARE(r->data.toObject().value("token").toString(), QStringLiteral("ne-TOKEN-1"));
        const QString mismatch = requestMismatch(f.player.requests(QStringLiteral("/netease/music/login")), "GET", query, {}, {});
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(log.contains(QStringLiteral("[ApiService] neteaseMusicLogin raw response <- ")));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("ne-TOKEN-1")));
        QVERIFY(!log.lines().join(u'\n').contains(QStringLiteral("ne-user-9")));
    }

    void listAdd_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<QString>>("ip");
        QTest::addColumn<std::optional<NeteaseMusicApi::ListAddCard>>("card");
        QTest::addColumn<QList<NeteaseMusicApi::ListAddTrack>>("tracks");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<QStringList>("query");
        const QList<NeteaseMusicApi::ListAddTrack> noTracks;
        QTest::newRow("one song, trimmed")
            << "add_song_to_current_playlist" << std::optional<QString>()
            << std::optional(NeteaseMusicApi::ListAddCard{.id = " 7 ", .title = " T ", .subtitle = " ", .artist = " A "})
            << noTracks << "" << ""
            << QStringList{"action=add_song_to_current_playlist",
                           R"(card={"id":"7","resourceType":"song","extSongId":"7","title":"T","artist":"A"})", "ip=127.0.0.1"};
        QTest::newRow("tracks in their places, no address")
            << " add_list_to_current_playlist " << std::optional<QString>("") << std::optional<NeteaseMusicApi::ListAddCard>()
            << QList<NeteaseMusicApi::ListAddTrack>{{.id = "8"}, {.id = " 9 ", .index = 5, .title = " N "}} << "" << "album"
            << QStringList{"action=add_list_to_current_playlist",
                           R"(tracks=[{"id":"8","index":1},{"id":"9","index":5,"title":"N"}])", "defaultAlbum=Alb"};
        QTest::newRow("whole album by id")
            << "add_list_to_current_playlist" << std::optional<QString>(" 10.0.0.3 ") << std::optional<NeteaseMusicApi::ListAddCard>()
            << QList<NeteaseMusicApi::ListAddTrack>{{.id = "ignored"}} << " 300 " << "album"
            << QStringList{"action=add_list_to_current_playlist", "sourceId=300", "source_id=300", "sourceResourceType=album",
                           "source_resource_type=album", "resourceType=album", "resource_type=album",
                           R"(card={"id":"300","resourceType":"album","category":"album","title":"Alb","subtitle":"Alb","extAlbumId":"300"})",
                           R"(tracks=[{"id":"300","index":1,"resourceType":"album","title":"Alb"}])", "defaultAlbum=Alb", "ip=10.0.0.3"};
    }
    void listAdd() {
        QFETCH(QString, action);
        QFETCH(std::optional<QString>, ip);
        QFETCH(std::optional<NeteaseMusicApi::ListAddCard>, card);
        QFETCH(QList<NeteaseMusicApi::ListAddTrack>, tracks);
        QFETCH(QString, sourceId);
        QFETCH(QString, sourceType);
        QFETCH(QStringList, query);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("POST", QStringLiteral("/netease/music/list/add"), FakeReply::json(R"({"code":1,"message":"ok"})"));
        NeteaseMusicApi::ListAddOptions options;
        options.card = card;
        options.tracks = tracks;
        options.sourceId = sourceId;
        options.sourceResourceType = sourceType;
        options.defaultAlbum = QStringLiteral(" Alb ");
        const auto r = ApiTestFixture::await(netease.neteaseMusicListAdd(action, ip, options));
        QVERIFY2(r.ok() && r->isSuccess(), qPrintable(r.error.toString()));
        const QString mismatch =
            requestMismatch(f.player.requests(QStringLiteral("/netease/music/list/add")), "POST", query, {}, "application/json");
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void listAddRefusals_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<std::optional<NeteaseMusicApi::ListAddCard>>("card");
        QTest::addColumn<QList<NeteaseMusicApi::ListAddTrack>>("tracks");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("unknown action") << "play" << std::optional<NeteaseMusicApi::ListAddCard>() << QList<NeteaseMusicApi::ListAddTrack>()
                                        << QStringList{"[ApiService] neteaseMusicListAdd action 仅支持 add_song_to_current_playlist/add_list_to_current_playlist，当前值: play"};
        QTest::newRow("card without id") << "add_song_to_current_playlist"
                                         << std::optional(NeteaseMusicApi::ListAddCard{.id = " ", .title = "x"})
                                         << QList<NeteaseMusicApi::ListAddTrack>()
                                         << QStringList{"[ApiService] netease list add card 缺少 id",
                                                        "[ApiService] neteaseMusicListAdd 单曲模式 card 参数为空或格式非法"};
        QTest::newRow("no card") << "add_song_to_current_playlist" << std::optional<NeteaseMusicApi::ListAddCard>()
                                 << QList<NeteaseMusicApi::ListAddTrack>()
                                 << QStringList{"[ApiService] neteaseMusicListAdd 单曲模式 card 参数为空或格式非法"};
        QTest::newRow("second track without id")
            << "add_list_to_current_playlist" << std::optional<NeteaseMusicApi::ListAddCard>()
            << QList<NeteaseMusicApi::ListAddTrack>{{.id = "1"}, {.title = "x"}, {.id = "3"}}
            << QStringList{"[ApiService] netease list add tracks[1] 缺少 id",
                           "[ApiService] neteaseMusicListAdd 列表模式 tracks 参数为空或格式非法"};
    }
    void listAddRefusals() {
        QFETCH(QString, action);
        QFETCH(std::optional<NeteaseMusicApi::ListAddCard>, card);
        QFETCH(QList<NeteaseMusicApi::ListAddTrack>, tracks);
        QFETCH(QStringList, lines);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        LogCapture log;
        NeteaseMusicApi::ListAddOptions options;
        options.card = card;
        options.tracks = tracks;
        QVERIFY(!ApiTestFixture::await(netease.neteaseMusicListAdd(action, std::nullopt, options)).ok());
        for (const QString& line : lines) QVERIFY2(log.contains(line), qPrintable(line));
        QVERIFY(f.player.requests().isEmpty());
    }

    void play_data() {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<int>("currentIndex");
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        const QByteArray card = R"({"id":"p1","title":"Daily","extSongId":"p1","imageUrl":"img","queueMode":"replace"})";
        const QByteArray tracks =
            R"([{"id":"1","title":"A","album":"X","selected":true},{"id":"2"},{"id":"3"},{"id":"4"},{"id":"5"}])";
        const QStringList legacy{"action=add_music_list", "requestId=ne_play_1", "card=" + QString::fromUtf8(card),
                                 "tracks=" + QString::fromUtf8(tracks), "currentIndex=4", "defaultCoverUrl=c.jpg",
                                 "clientSessionId=s1", "ip=127.0.0.1"};
        QTest::newRow("legacy: query and form, index clamped to the end")
            << false << 9 << legacy << legacy.join(u'&').toUtf8() << QByteArray("application/x-www-form-urlencoded");
        QTest::newRow("v2: JSON body with objects, index floored")
            << true << -1 << QStringList()
            << (R"({"action":"add_music_list","requestId":"ne_play_1","card":)" + card + R"(,"tracks":)" + tracks +
                R"(,"currentIndex":0,"protocolVersion":2,"defaultCoverUrl":"c.jpg","clientSessionId":"s1","ip":"127.0.0.1"})")
            << QByteArray("application/json; charset=UTF-8");
    }
    void play() {
        QFETCH(bool, v2);
        QFETCH(int, currentIndex);
        QFETCH(QStringList, query);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("POST", QStringLiteral("/netease/music/single"),
                          FakeReply::json(R"({"code":200,"requestId":"ne_play_1","data":{"state":"playing"}})"));
        NeteaseMusicApi::PlayOptions options;
        options.currentIndex = currentIndex;
        options.clientSessionId = QStringLiteral(" s1 ");
        options.sequence = 0;
        options.defaultAlbum = QStringLiteral("  ");
        options.useCorrelatedResultV2 = v2;
        NeteaseMusicApi::PlayCard card = neteaseCard(QStringLiteral(" p1 "), QStringLiteral("Daily"));
        card.imageUrl = QStringLiteral("img");
        card.queueMode = QStringLiteral("replace");
        card.subtitle = QStringLiteral(" ");
        const auto r = ApiTestFixture::await(netease.neteaseMusicPlay(card, QStringLiteral(" c.jpg "),
                                                                      QStringLiteral(" ne_play_1 "), neteaseFiveTracks(), options));
        QVERIFY2(r.ok(), qPrintable(r.error.toString()));
        QCOMPARE(r->code, 200);
        // The form body is compared through the fake's own reading of the query.
        const auto seen = f.player.requests(QStringLiteral("/netease/music/single"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(queryPairs(seen.first()), query);
        if (v2) QCOMPARE(seen.first().body, body);
        else QCOMPARE(QUrl::fromPercentEncoding(seen.first().body), QString::fromUtf8(body));
        QCOMPARE(seen.first().header("content-type"), contentType);
        QCOMPARE(seen.first().header("connection").toLower(), QByteArray("keep-alive"));
    }

    // Older firmware closes the connection once it has taken the play command.
    void earlyCloseIsAcceptedOnlyInTheLegacyForm_data() {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("legacy") << false << true;
        QTest::newRow("v2") << true << false;
    }
    void earlyCloseIsAcceptedOnlyInTheLegacyForm() {
        QFETCH(bool, v2);
        QFETCH(bool, accepted);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setRoute("POST", QStringLiteral("/netease/music/single"), FakeReply::drop());
        NeteaseMusicApi::PlayOptions options;
        options.useCorrelatedResultV2 = v2;
        const auto r = ApiTestFixture::await(netease.neteaseMusicPlay(neteaseCard("p", "t"), {},
                                                                      QStringLiteral("ne_2"), neteaseFiveTracks(), options));
        QCOMPARE(r.ok(), accepted);
        if (accepted) {
            QCOMPARE(r->code, 100);
            QCOMPARE(r->raw.value("accepted").toBool(), true);
            QCOMPARE(r->raw.value("pending").toBool(), true);
            QCOMPARE(r->raw.value("requestId").toString(), QStringLiteral("ne_2"));
        }
    }

    void errorTextsOfTheEarlyClose_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("before full header") << int(ApiError::Kind::Unknown) << "Connection closed before full header was received" << true;
        QTest::newRow("end of stream") << int(ApiError::Kind::Connection) << "Unexpected end of stream" << true;
        QTest::newRow("refused") << int(ApiError::Kind::Connection) << "Connection refused" << false;
        QTest::newRow("HTTP status") << int(ApiError::Kind::BadResponse) << "HTTP错误: 500" << false;
    }
    void errorTextsOfTheEarlyClose() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        QCOMPARE(NeteaseMusicApi::isNeteaseMusicPlayAcceptedConnectionClose(ApiError::make(ApiError::Kind(kind), message)), accepted);
    }

    void playRefusals_data() {
        QTest::addColumn<QString>("cardId");
        QTest::addColumn<QString>("cardTitle");
        QTest::addColumn<QStringList>("trackIds");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty card") << "" << " " << QStringList{"1"}
                                    << QStringList{"[ApiService] neteaseMusicPlay card 参数为空或格式非法"};
        QTest::newRow("card without id") << " " << "n" << QStringList{"1"}
                                         << QStringList{"[ApiService] netease play card 缺少 id",
                                                        "[ApiService] neteaseMusicPlay card 参数为空或格式非法"};
        QTest::newRow("card without title") << "1" << "" << QStringList{"1"}
                                            << QStringList{"[ApiService] netease play card 缺少 title",
                                                           "[ApiService] neteaseMusicPlay card 参数为空或格式非法"};
        QTest::newRow("track without id") << "1" << "n" << QStringList{"1", " "}
                                          << QStringList{"[ApiService] netease play tracks[1] 缺少 id",
                                                         "[ApiService] neteaseMusicPlay tracks 参数为空或格式非法"};
        QTest::newRow("no tracks") << "1" << "n" << QStringList()
                                   << QStringList{"[ApiService] neteaseMusicPlay tracks 参数为空或格式非法"};
    }
    void playRefusals() {
        QFETCH(QString, cardId);
        QFETCH(QString, cardTitle);
        QFETCH(QStringList, trackIds);
        QFETCH(QStringList, lines);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        LogCapture log;
        QVERIFY(!ApiTestFixture::await(netease.neteaseMusicPlay(neteaseCard(cardId, cardTitle), {}, QStringLiteral("ne_1"),
                                                                neteaseTracks(trackIds), {})).ok());
        for (const QString& line : lines) QVERIFY2(log.contains(line), qPrintable(log.lines().join(u'\n')));
        if (QByteArray(QTest::currentDataTag()) == "empty card") QVERIFY(!log.contains(QStringLiteral("缺少")));
        QVERIFY(f.player.requests().isEmpty());
    }

    void v2PlayWaitsTwentySeconds() {
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi netease(*f.api);
        f.player.setDefaultReply(FakeReply::hang());
        NeteaseMusicApi::PlayOptions options;
        options.useCorrelatedResultV2 = true;
        auto task = netease.neteaseMusicPlay(neteaseCard("p", "t"), {}, QStringLiteral("ne_3"),
                                             neteaseFiveTracks(), options);
        QVERIFY(endsAfterFakeTime(f.player, QStringLiteral("/netease/music/single"), f.clock, task, 20'000));
        QVERIFY(!ApiTestFixture::await(std::move(task)).ok());
    }
};

QTEST_GUILESS_MAIN(TstNeteaseMusicApi)
#include "tst_netease_music_api.moc"
