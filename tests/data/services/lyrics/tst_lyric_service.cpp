/*
 * Checks LyricService in two ways: its static helpers (name cleaning, load state, LRC parsing) are
 * called directly, while loadLyricForSong runs against a scripted fetcher in place of a network.
 * script() queues the replies, the fetcher logs each query in m_sent and hands out one reply per
 * call, and the test compares the result and the number of queries. The service and the queues are
 * shared by the tests, so a test has to call script() before it loads a song.
 */
#include "data/services/lyrics/lyric_service.h"
#include "core/common/text_limits.h"
#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

// Data columns store their values through QMetaType, so the types used in addColumn and QFETCH
// here must be known to it.
Q_DECLARE_METATYPE(std::optional<QJsonObject>)
Q_DECLARE_METATYPE(LyricLoadState)

class TestLyricService : public QObject {
    Q_OBJECT
    QList<LyricService::Query> m_sent;
    QList<std::optional<QJsonObject>> m_replies;  // one per request, in order
    // The fetcher uses m_sent and m_replies through this. Both are declared above m_service, so
    // they are built before it and destroyed after it. Once the queue is empty it answers nullopt,
    // which stands for no reply at all.
    LyricService m_service{[this](LyricService::Query q) -> QCoro::Task<std::optional<LyricsReply>> {
        m_sent << q;
        co_return m_replies.isEmpty() ? std::nullopt : readOf(m_replies.takeFirst());
    }};
    // A missing reply stays nullopt and isn't turned into an empty LyricsReply, so the service can
    // be tested on both.
    static std::optional<LyricsReply> readOf(const std::optional<QJsonObject>& reply) {
        return reply ? std::optional(LyricsReply::fromJson(*reply)) : std::nullopt;
    }

    // Clearing the log along with replacing the queue makes m_sent.size() count only the queries
    // of the current test; unused replies from before are dropped too.
    void script(QList<std::optional<QJsonObject>> replies) {
        m_sent.clear();
        m_replies = std::move(replies);
    }
private slots:
    void cleansSongNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("folder, number, hyphen, ext") << "/music/Album/01 - Title.flac" << "Title";
        QTest::newRow("chinese separator, capital ext") << "03、晴天.MP3" << "晴天";
        // Leading digits are a track number only when a separator follows; here they are the title
        // and must stay.
        QTest::newRow("digits without separator") << "123.mp3" << "123";
        // Only the last suffix is an extension, so the inner dots survive.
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
        // The text "true" doesn't count as the boolean, whereas a code sent as text, "404", is
        // read like the number.
        QTest::newRow("hasData as text") << std::optional(QJsonObject{{"hasData", "true"}}) << LyricLoadState::error;
        // Status words are compared without regard to case or surrounding blanks.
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
        // Cleaning a title that is nothing but an extension leaves no name to search for, so the
        // answer is an error without a query being sent.
        q.title = ".mp3";
        const auto result = QCoro::waitFor(m_service.loadLyricForSong(q));
        QCOMPARE(result.state, LyricLoadState::error);
        QVERIFY(m_sent.isEmpty());
    }

    void notFoundIsAskedAgainOnlyWhenARuleNamesAQuery() {
        LyricService::Query missed;
        missed.title = "Song";
        missed.songId = "7";
        // The second reply would give ready lyrics. With no rule added yet it must stay in the
        // queue, so a needless second query would show up both in the state and in the count.
        script({QJsonObject{{"status", "not_found"}}, QJsonObject{{"lyrics", "[00:01.00]hi"}}});
        QCOMPARE(QCoro::waitFor(m_service.loadLyricForSong(missed)).state, LyricLoadState::notFound);
        QCOMPARE(m_sent.size(), 1);

        // This rule names no query, which must not end the search: the next rule is still asked.
        // Rules added here stay on m_service for the tests that run afterwards, as nothing in this
        // class removes them.
        m_service.addRetryRule([](const LyricService::Query&, QString*) { return std::optional<LyricService::Query>(); });
        m_service.addRetryRule([](const LyricService::Query& q, QString*) {
            LyricService::Query retry = q;
            // The path is built from the missed query's song id, "/other/" + "7", so the check
            // below also proves that the rule was given that query.
            retry.musicPath = "/other/" + q.songId;
            return std::optional(retry);
        });
        script({QJsonObject{{"status", "not_found"}}, QJsonObject{{"lyrics", "[00:01.00]hi"}}});
        QCOMPARE(QCoro::waitFor(m_service.loadLyricForSong(missed)).state, LyricLoadState::ready);
        QCOMPARE(m_sent.size(), 2);
        QCOMPARE(m_sent[1].musicPath, QString("/other/7"));
    }

    void replyContent_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<LyricLoadState>("state");
        QTest::addColumn<bool>("hasLyric");
        // State and lyrics are separate results: hasData alone makes the reply ready although no
        // line can be read. The next row lacks hasData, and headers without a timed line end in
        // error.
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
        // "a" is the second line of the reply but has the earlier stamp, 00:01 against 00:02, so
        // coming first means the lines were sorted by time.
        if (hasLyric) QCOMPARE(result.lyric->lines.first().text, QString("a"));
        // Without lyrics there is nothing whose source could be named, so fetchSource stays unset
        // even in the ready state.
        if (!hasLyric) QVERIFY(!result.fetchSource);
    }

    void timeStamps_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        // Fraction digits are decimal places and not a count of milliseconds: .3 is 300 ms, .34 is
        // 340 ms, .345 is 345 ms, each added to 12,000.
        QTest::newRow("tenths") << "[00:12.3]x" << qint64(12300) << "x";
        QTest::newRow("hundredths") << "[00:12.34]x" << qint64(12340) << "x";
        QTest::newRow("millis") << "[00:12.345]x" << qint64(12345) << "x";
        QTest::newRow("single-digit minute") << "[1:02] x " << qint64(62000) << "x";
        // Seconds above 59 are neither refused nor clamped; 75 seconds give 75,000 ms.
        QTest::newRow("75 seconds") << "[00:75]x" << qint64(75000) << "x";
        // Only the first stamp is read. The second stays in the text and doesn't yield another
        // line.
        QTest::newRow("two stamps") << "[00:01.00][00:05.00]words" << qint64(1000) << "[00:05.00]words";
    }
    void timeStamps() {
        QFETCH(QString, line);
        QFETCH(qint64, time);
        QFETCH(QString, text);
        QCOMPARE(LyricService::parseLrcContent(line).lines, (QList<LyricLine>{{time, text}}));
    }

    void skipsUnparsableLinesAndReadsCredits() {
        // The [au:] value wins over the [ly:] before it and the [by:] after it, and [by:] supplies
        // the lyricist only when it stands alone, as the last check shows. [00:01:50] is dropped
        // because a colon doesn't introduce a fraction, and the text without a stamp is dropped
        // too. The offset of 500 leaves the times unchanged: 2000 and 3000.
        const auto model = LyricService::parseLrcContent(
            "[ly:Writer A]\n[au:Writer B]\n[by:Someone]\n[co:Composer]\n[offset:500]\n[00:01:50]bad\n"
            "[00:03.00]c\nplain text\n[00:02.00]b");
        QCOMPARE(model.lyricist, QString("Writer B"));
        QCOMPARE(model.composer, QString("Composer"));
        QCOMPARE(model.lines, (QList<LyricLine>{{2000, "b"}, {3000, "c"}}));
        // A [by:] tag of this form isn't a person's name, so it must not appear as a credit.
        QVERIFY(!LyricService::parseLrcContent("[by:VSN_AI_INFO::{}]").lyricist);
        QCOMPARE(LyricService::parseLrcContent("[by:Maker]").lyricist, QString("Maker"));
    }

    // What a page lays out of a hostile reply: a line as a reader sees it,
    // its first letters and an ellipsis within the line bound; the earliest
    // lines up to the count bound; a credit within a title's bound.
    void aHostileReplyIsBounded() {
        const qsizetype cap = LyricModel::kMaxLineUnits;
        const QChar ellipsis(0x2026), han(0x4e2d);
        QString lrc = "[ar:x]\n[co:" + QString(1'000'000, u'c') + "]\n[00:00.00]" + QString(1'000'000, u'w') + "\n";
        // These lines sit in minute 59, and the two early ones are appended after them. If the
        // parser stopped at the first kMaxLines lines it met, the early ones would be lost; the
        // bound has to keep the earliest by time.
        for (int i = 0; i < 20'000; ++i) lrc += QStringLiteral("[59:%1.00]line %2\n").arg(i % 60, 2, 10, QChar('0')).arg(i);
        // The last whole character before the ellipsis is a pair of surrogates.
        lrc += "[00:01.00]" + QString(cap, u's') + "\n[00:02.00]" + QString(cap - 2, han) + QString::fromUcs4(U"\U0001F3B5") + "tail\n";
        const LyricModel model = LyricService::parseLrcContent(lrc);

        QCOMPARE(model.lines.size(), LyricModel::kMaxLines);
        // The ellipsis counts towards the bound: cap - 1 letters plus one make exactly cap units.
        QCOMPARE(model.lines[0].text, QString(cap - 1, u'w') + ellipsis);
        QCOMPARE(model.lines[1].text, QString(cap, u's'));  // at the bound: whole
        // Cutting at cap - 1 units would fall between the two surrogates of the note sign that
        // starts at cap - 2. The cut moves back before the pair, so this line ends up one unit
        // shorter than the bound.
        QCOMPARE(model.lines[2].text, QString(cap - 2, han) + ellipsis);  // never half a character
        QCOMPARE(model.lines[3], (LyricLine{59 * 60'000, "line 0"}));
        QCOMPARE(model.composer->size(), TextLimits::kDisplayUnits);
        QVERIFY(model.composer->endsWith(ellipsis));
    }
};

QTEST_GUILESS_MAIN(TestLyricService)
#include "tst_lyric_service.moc"
