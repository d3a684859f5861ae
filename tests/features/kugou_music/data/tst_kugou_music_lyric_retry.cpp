#include "data/services/lyrics/lyric_service.h"
#include "features/kugou_music/data/kugou_music_lyric_retry.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

class TestKugouMusicLyricRetry : public QObject {
    Q_OBJECT
    QList<LyricService::Query> m_sent;
    QList<std::optional<QJsonObject>> m_replies;  // one per request, in order
    LyricService m_service = withRule([this](LyricService::Query q) -> QCoro::Task<std::optional<LyricsReply>> {
        m_sent << q;
        co_return m_replies.isEmpty() ? std::nullopt : readOf(m_replies.takeFirst());
    });
    static LyricService withRule(LyricService::Fetcher fetcher) {
        LyricService service(std::move(fetcher));
        service.addRetryRule(KugouMusicLyricRetry::rule());
        return service;
    }
    static std::optional<LyricsReply> readOf(const std::optional<QJsonObject>& reply) {
        return reply ? std::optional(LyricsReply::fromJson(*reply)) : std::nullopt;
    }

    void script(QList<std::optional<QJsonObject>> replies) {
        m_sent.clear();
        m_replies = std::move(replies);
    }
    static LyricService::Query kugouTrack() {
        LyricService::Query q;
        q.title = "Song";
        q.sourcePlatform = "com.vessany.kugouhifi";
        q.songId = "kg12345";
        q.trackId = 3;
        return q;
    }


private slots:
    void kugouMissRetriesWithExternalPath() {
        script({QJsonObject{{"status", "NoT_FoUnD"}},
                QJsonObject{{"lyrics", "[00:01.00]hello"}, {"fetchSource", "ai"}}});
        const auto result = QCoro::waitFor(m_service.loadLyricForSong(kugouTrack()));
        QCOMPARE(m_sent.size(), 2);
        const auto& retry = m_sent[1];
        QCOMPARE(retry.musicPath, QString("external_com.vessany.kugouhifi:kg12345"));
        QCOMPARE(retry.remoteSourceId, retry.musicPath);
        QCOMPARE(retry.songId, QString("kg12345"));
        QCOMPARE(retry.sourcePlatform, QString("com.vessany.kugouhifi"));
        QVERIFY(!retry.trackId);
        QCOMPARE(result.state, LyricLoadState::ready);
        QCOMPARE(result.fetchSource, QString("ai"));
        QCOMPARE(result.lyric->lines, (QList<LyricLine>{{1000, "hello"}}));
    }

    void fallbackDecision_data() {
        QTest::addColumn<QString>("musicPath");
        QTest::addColumn<QString>("remoteSourceId");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QString>("expectedId");  // empty: no fallback
        const QString ext = "external_com.vessany.kugouhifi:kg7";
        QTest::newRow("already that path") << ext + "#track=1" << "" << "kg7" << "com.vessany.kugouhifi" << 0 << "";
        QTest::newRow("that path, track 2") << ext + "#track=1" << "" << "kg7" << "com.vessany.kugouhifi" << 2 << "kg7";
        QTest::newRow("other platform, bare id") << "/m/a.flac" << "" << "123" << "com.other" << 0 << "";
        QTest::newRow("other platform, id in url")
            << "https://h/play?songId=%20abc%2D1&x=1" << "" << "" << "com.other" << 0 << "abc-1";
        QTest::newRow("id in last segment") << "" << "https://h/song/kg99" << "" << "" << 0 << "kg99";
        QTest::newRow("external prefix cut") << "" << "EXTERNAL_com.vessany.kugouhifi: ab_c!x" << "" << "" << 0
                                             << "ab_c";
    }
    void fallbackDecision() {
        QFETCH(QString, musicPath);
        QFETCH(QString, remoteSourceId);
        QFETCH(QString, songId);
        QFETCH(QString, platform);
        QFETCH(int, trackId);
        QFETCH(QString, expectedId);
        const auto q = KugouMusicLyricRetry::buildFallbackQuery(
            musicPath, remoteSourceId, songId, platform, trackId ? std::optional(trackId) : std::nullopt);
        QCOMPARE(q ? q->songId : QString(), expectedId);
        if (q) QCOMPARE(q->musicPath, "external_com.vessany.kugouhifi:" + expectedId);
    }

    void badPercentEscapeEndsInError() {
        script({QJsonObject{{"status", "not_found"}}});
        auto q = kugouTrack();
        q.songId = "id=%zz";
        const auto result = QCoro::waitFor(m_service.loadLyricForSong(q));
        QCOMPARE(result.state, LyricLoadState::error);
        QCOMPARE(m_sent.size(), 1);
    }

};

QTEST_GUILESS_MAIN(TestKugouMusicLyricRetry)
#include "tst_kugou_music_lyric_retry.moc"
