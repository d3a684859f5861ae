#include "data/services/lyrics/lyric_service.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<QJsonObject>)
Q_DECLARE_METATYPE(LyricLoadState)

class TestLyricService : public QObject {
    Q_OBJECT
    QList<LyricService::Query> m_sent;
    QList<std::optional<QJsonObject>> m_replies;  // one per request, in order
    LyricService m_service{[this](LyricService::Query q) -> QCoro::Task<std::optional<LyricsReply>> {
        m_sent << q;
        co_return m_replies.isEmpty() ? std::nullopt : readOf(m_replies.takeFirst());
    }};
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
    void cleansSongNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("folder, number, hyphen, ext") << "/music/Album/01 - Title.flac" << "Title";
        QTest::newRow("chinese separator, capital ext") << "03、晴天.MP3" << "晴天";
        QTest::newRow("digits without separator") << "123.mp3" << "123";
        QTest::newRow("inner dots") << "a.b.c.ape" << "a.b.c";
        QTest::newRow("backslash path") << "C:\\m\\02_Song.wav" << "Song";
    }
    void cleansSongNames() {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(LyricService::cleanSongName(name), cleaned);
    }

    void resolvesLoadState_data() {
        QTest::addColumn<std::optional<QJsonObject>>("reply");
        QTest::addColumn<LyricLoadState>("state");
        QTest::newRow("none") << std::optional<QJsonObject>() << LyricLoadState::error;
        QTest::newRow("hasData") << std::optional(QJsonObject{{"hasData", true}}) << LyricLoadState::ready;
        QTest::newRow("hasData as text") << std::optional(QJsonObject{{"hasData", "true"}}) << LyricLoadState::error;
        QTest::newRow("pending") << std::optional(QJsonObject{{"status", " Pending "}}) << LyricLoadState::loading;
        QTest::newRow("Not_Found") << std::optional(QJsonObject{{"status", "Not_Found"}}) << LyricLoadState::notFound;
        QTest::newRow("code 202") << std::optional(QJsonObject{{"code", 202}}) << LyricLoadState::loading;
        QTest::newRow("code 404 text") << std::optional(QJsonObject{{"code", "404"}}) << LyricLoadState::notFound;
        QTest::newRow("code 500") << std::optional(QJsonObject{{"code", 500}}) << LyricLoadState::error;
    }
    void resolvesLoadState() {
        QFETCH(std::optional<QJsonObject>, reply);
        QFETCH(LyricLoadState, state);
        QCOMPARE(LyricService::resolveLoadState(readOf(reply)), state);
    }

    void missingQuerySendsNothing() {
        script({});
        LyricService::Query q;
        q.title = ".mp3";
        const auto result = QCoro::waitFor(m_service.loadLyricForSong(q));
        QCOMPARE(result.state, LyricLoadState::error);
        QVERIFY(m_sent.isEmpty());
    }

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
        const auto q = LyricService::buildKugouHifiFallbackQuery(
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

    void replyContent_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<LyricLoadState>("state");
        QTest::addColumn<bool>("hasLyric");
        QTest::newRow("hasData, empty lyrics") << QJsonObject{{"hasData", true}, {"lyrics", ""}}
                                               << LyricLoadState::ready << false;
        QTest::newRow("only headers") << QJsonObject{{"lyrics", "[ti:x]\n[ar:y]"}} << LyricLoadState::error << false;
        QTest::newRow("lines") << QJsonObject{{"lyrics", "[00:02]b\r\n[00:01]a"}} << LyricLoadState::ready << true;
    }
    void replyContent() {
        QFETCH(QJsonObject, reply);
        QFETCH(LyricLoadState, state);
        QFETCH(bool, hasLyric);
        script({reply});
        LyricService::Query q;
        q.title = "Song";
        const auto result = QCoro::waitFor(m_service.loadLyricForSong(q));
        QCOMPARE(result.state, state);
        QCOMPARE(result.lyric.has_value(), hasLyric);
        if (hasLyric) QCOMPARE(result.lyric->lines.first().text, QString("a"));
        if (!hasLyric) QVERIFY(!result.fetchSource);
    }

    void timeStamps_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("tenths") << "[00:12.3]x" << qint64(12300) << "x";
        QTest::newRow("hundredths") << "[00:12.34]x" << qint64(12340) << "x";
        QTest::newRow("millis") << "[00:12.345]x" << qint64(12345) << "x";
        QTest::newRow("single-digit minute") << "[1:02] x " << qint64(62000) << "x";
        QTest::newRow("75 seconds") << "[00:75]x" << qint64(75000) << "x";
        QTest::newRow("two stamps") << "[00:01.00][00:05.00]words" << qint64(1000) << "[00:05.00]words";
    }
    void timeStamps() {
        QFETCH(QString, line);
        QFETCH(qint64, time);
        QFETCH(QString, text);
        QCOMPARE(LyricService::parseLrcContent(line).lines, (QList<LyricLine>{{time, text}}));
    }

    void skipsUnparsableLinesAndReadsCredits() {
        const auto model = LyricService::parseLrcContent(
            "[ly:Writer A]\n[au:Writer B]\n[by:Someone]\n[co:Composer]\n[offset:500]\n[00:01:50]bad\n"
            "[00:03.00]c\nplain text\n[00:02.00]b");
        QCOMPARE(model.lyricist, QString("Writer B"));
        QCOMPARE(model.composer, QString("Composer"));
        QCOMPARE(model.lines, (QList<LyricLine>{{2000, "b"}, {3000, "c"}}));
        QVERIFY(!LyricService::parseLrcContent("[by:VSN_AI_INFO::{}]").lyricist);
        QCOMPARE(LyricService::parseLrcContent("[by:Maker]").lyricist, QString("Maker"));
    }
};

QTEST_GUILESS_MAIN(TestLyricService)
#include "tst_lyric_service.moc"
