#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "kugou_stage.h"
#include <QtTest>

namespace kugou_recent_test {
QJsonObject play(const QString& id, qint64 at, const QJsonValue& action = QJsonValue::Undefined) {
    QJsonObject o{{"song_id", id}, {"song_name", "Song " + id}, {"operate_time", at}};
    if (!action.isUndefined()) o.insert("action_type", action);
    return o;
}
QStringList namesOf(const KugouMineRecentSongsPayload& p) {
    QStringList out;
    for (const KugouPlaylistSongDto& s : p.songs) out << s.songName;
    return out;
}
}  // namespace kugou_recent_test
using namespace kugou_recent_test;

// Recent plays: two paging schemes, one merged newest-first list, kept five minutes.
class TestKugouRecentPlays : public QObject {
    Q_OBJECT
    static bool signIn(KugouStage& s) { return s.finish(s.service->auth()->isLoggedIn()).value_or(false); }

private slots:
    void pagesMergeNewestFirstWithoutRemovedPlays() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.queue("/playhistory/get_recent", FakeKugouPlatform::success(QJsonObject{
            {"records", QJsonArray{play("1", 100), play("2", 200), play("3", 150),
                                   QJsonObject{{"operate_time", 999}},  // neither id nor name
                                   play("4", 120, "x")}},                // unreadable action: removed
            {"has_more", true}, {"next_offset", "100"}}));
        s.platform.queue("/playhistory/get_recent", FakeKugouPlatform::success(QJsonObject{
            {"records", QJsonArray{play("1", 300), play("3", 400, 0), play("5", 200, 1),
                                   QJsonObject{{"base", QJsonObject{{"song_name", "Loose"}, {"album_id", "a9"}}}, {"operate_time", 50}}}},
            {"has_more", false}}));
        const auto out = s.finish(s.service->recentPlays()->fetchMineRecentPlayedSongs(false));
        QVERIFY(out && out->ok());
        // "3" was removed by its newest play; "2" and "5" tie, the first to arrive goes first.
        QCOMPARE(namesOf(**out), QStringList({"Song 1", "Song 2", "Song 5", "Loose"}));
        QCOMPARE((*out)->total, qint64(4));
        const QList<QJsonObject> bodies = s.platform.bodies("/playhistory/get_recent");
        QVERIFY(!bodies.first().contains("offset"));
        QCOMPARE(bodies.last().value("offset").toString(), QStringLiteral("100"));
        QCOMPARE(bodies.last().value("page_size").toInt(), 100);
        QCOMPARE(s.platform.faults, QStringList());
    }

    void repeatedCursorFailsEachScheme() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        // "More" with the cursor it was asked with.
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{play("1", 1)}}, {"has_more", true}});
        s.platform.queue("/playhistory/get", FakeKugouPlatform::success(
            QJsonObject{{"songs", QJsonArray{play("2", 2)}}, {"has_more", true}, {"bp", "b1"}}));
        s.platform.answerData("/playhistory/get", QJsonObject{{"songs", QJsonArray{play("3", 3)}}, {"has_more", true}, {"bp", "b1"}});
        const auto out = s.finish(s.service->recentPlays()->fetchMineRecentPlayedSongs(false));
        QVERIFY(out && !out->ok());
        QCOMPARE(out->message(), QStringLiteral("最近播放分页游标异常"));
        QCOMPARE(s.platform.count("/playhistory/get_recent"), 1);
        QCOMPARE(s.platform.count("/playhistory/get"), 2);
        QCOMPARE(s.platform.bodies("/playhistory/get").first().value("bp").toString(), QString());
        QCOMPARE(s.platform.bodies("/playhistory/get").last().value("bp").toString(), QStringLiteral("b1"));
    }

    void keptForFiveMinutes_data() {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<int>("requests");
        QTest::newRow("4:59 fresh") << qint64(299'000) << 1;
        QTest::newRow("5:00 stale") << qint64(300'000) << 2;
    }
    void keptForFiveMinutes() {
        QFETCH(qint64, ageMs);
        QFETCH(int, requests);
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{play("1", 1)}}});
        KugouRecentPlays& recent = *s.service->recentPlays();
        QVERIFY(s.finish(recent.fetchMineRecentPlayedSongs(false))->ok());
        s.clock.advance(ageMs);
        const auto again = s.finish(recent.fetchMineRecentPlayedSongs(false));
        QCOMPARE(namesOf(**again), QStringList({"Song 1"}));
        QCOMPARE(s.platform.count("/playhistory/get_recent"), requests);
        // Another budget is another entry.
        QVERIFY(s.finish(recent.fetchMineRecentPlayedSongs(false, 8'000))->ok());
        QCOMPARE(s.platform.count("/playhistory/get_recent"), requests + 1);
    }

    void failedReloadKeepsThePreviousAnswerButNotAnExpiredLogin() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        KugouRecentPlays& recent = *s.service->recentPlays();
        s.platform.queue("/playhistory/get_recent", FakeKugouPlatform::success(QJsonObject{{"records", QJsonArray{play("1", 1)}}}));
        QVERIFY(s.finish(recent.fetchMineRecentPlayedSongs(false))->ok());
        s.platform.answer("/playhistory/get_recent", FakeReply::json(R"({"error_code":500,"status":0,"error_msg":"busy"})"));
        s.platform.answer("/playhistory/get", FakeReply::json(R"({"error_code":500,"status":0,"error_msg":"busy"})"));
        const auto forced = s.finish(recent.fetchMineRecentPlayedSongs(true));
        QVERIFY(forced && forced->ok());
        QCOMPARE(namesOf(**forced), QStringList({"Song 1"}));
        s.platform.answer("/playhistory/get_recent", FakeReply::json(R"({"error_code":300003,"status":0,"error_msg":""})"));
        const auto expired = s.finish(recent.fetchMineRecentPlayedSongs(true));
        QVERIFY(expired && !expired->ok());
        QVERIFY(expired->kind() == OutcomeKind::LoginExpired);
        QCOMPARE(s.platform.count("/playhistory/get"), 1);  // no fallback after an expired login
    }

    void concurrentCallersShareOneFetch() {
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{play("1", 1)}}});
        KugouRecentPlays& recent = *s.service->recentPlays();
        auto both = [](KugouRecentPlays& r) -> QCoro::Task<int> {
            auto a = r.fetchMineRecentPlayedSongs(false);
            auto b = r.fetchMineRecentPlayedSongs(true);
            const auto x = co_await std::move(a);
            const auto y = co_await std::move(b);
            co_return int(x->songs.size() + y->songs.size());
        };
        QCOMPARE(s.finish(both(recent)), std::optional<int>(2));
        QCOMPARE(s.platform.count("/playhistory/get_recent"), 1);
    }
    void playedSongBecomesThePlayersTrack_data() {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QStringList>("fields");  // id, title, artist, album, cover, quality
        QTest::addColumn<qint64>("duration");
        QTest::newRow("singers, best quality")
            << QJsonObject{{"song_id", "7"}, {"song_name", "Seven"}, {"singer_name", "Not shown"},
                           {"singers", QJsonArray{QJsonObject{{"singer_name", "A"}}, QJsonObject{{"singer_name", "B"}}}},
                           {"album_name", "Al"}, {"album_img", "http://c/{size}/7.jpg"}, {"quality_label", "128"},
                           {"support_quality", QJsonArray{"flac", "hires"}}, {"duration", 215000},
                           {"song_extra_id", "x7"}, {"operate_time", 5}}
            << QStringList{"7", "Seven", "A / B", "Al", "https://c/1024/7.jpg", "Hi-Res"} << qint64(215000);
        QTest::newRow("nested, fallback singer, length as read")
            << QJsonObject{{"base", QJsonObject{{"id", "8"}, {"name", "Eight"}, {"singer_name_bak", "Bak"},
                                                {"pic", "https://p/8.jpg"}, {"timelen", 240}}},
                           {"operate_time", 4}}
            << QStringList{"8", "Eight", "Bak", "", "https://p/8.jpg", ""} << qint64(240);
        QTest::newRow("no id: not playable") << QJsonObject{{"song_name", "Loose"}, {"operate_time", 3}}
                                             << QStringList{"", "Loose", "", "", "", ""} << qint64(0);
    }
    void playedSongBecomesThePlayersTrack() {
        QFETCH(QJsonObject, record);
        QFETCH(QStringList, fields);
        QFETCH(qint64, duration);
        KugouStage s;
        QVERIFY(s.start());
        QVERIFY(signIn(s));
        s.platform.answerData("/playhistory/get_recent", QJsonObject{{"records", QJsonArray{record}}, {"has_more", false}});
        const auto out = s.finish(s.service->recentPlays()->fetchMineRecentPlayedSongs(false));
        QVERIFY(out && out->ok());
        QCOMPARE((*out)->songs.size(), 1);
        const KugouDeviceTrack t = KugouDeviceTracks::fromRecentSong((*out)->songs.first());
        QCOMPARE((QStringList{t.id, t.title, t.artist, t.album, t.coverUrl, t.qualityLabel}), fields);
        QCOMPARE(t.duration, duration);
        QVERIFY(t.highestQuality.isEmpty() && t.supportQuality.isEmpty());
        QCOMPARE(t.isValid(), !fields.first().isEmpty());
        const QJsonObject json = t.toJson();
        QCOMPARE(json.value("resourceType").toString(), QStringLiteral("song"));
        QVERIFY(!json.contains("collect"));
    }
};

QTEST_GUILESS_MAIN(TestKugouRecentPlays)
#include "tst_kugou_recent_plays.moc"
