/*
 * Feeds short JSON replies to KaraokeState::fromJson and checks the defaults, fallbacks and limits
 * of the parsed state, then checks how LyricModel finds the line for a playback position. A slot
 * with a matching _data function runs once per row, and the names in its QFETCH calls must equal
 * the column names declared there. The volume may arrive under a camelCase or a snake_case key and
 * lands in the same field.
 */
#include "data/models/playback/karaoke_state.h"
#include "data/models/playback/lyric_model.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that doesn't parse to a JSON object becomes an empty object here, so a typo in a row shows
// up as default values, not as a parse error.
KaraokeState read(const QByteArray& text) { return KaraokeState::fromJson(QJsonDocument::fromJson(text).object()); }
}

class TestKaraokeState : public QObject {
    Q_OBJECT
private slots:
    void emptyReplyDefaults() {
        const auto s = read("{}");
        QCOMPARE(s.code, 500);
        QCOMPARE(s.availability, KaraokeAvailability::unknown);
        QCOMPARE(s.supportedModes, QList<KaraokeMode>({KaraokeMode::original}));
        QCOMPARE(s.requestedMode, KaraokeMode::original);
        QVERIFY(!s.switching && !s.guideVocalVolumeAdjustable);
        QCOMPARE(s.guideVocalVolume, 0.2);
        QCOMPARE(s.guideVocalVolumeMin, 0.1);
        QCOMPARE(s.guideVocalVolumeMax, 0.8);
    }

    void availability_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<KaraokeAvailability>("expected");
        // The text is matched whatever its case and outranks the flag: available being true
        // doesn't lift "Unsupported".
        QTest::newRow("Unsupported beats flag") << R"({"availability":"Unsupported","available":true})" << KaraokeAvailability::unsupported;
        QTest::newRow("padded falls back to flag") << R"({"availability":" available ","available":"1"})" << KaraokeAvailability::available;
        // A false flag alone means unknown, not unsupported.
        QTest::newRow("flag false") << R"({"available":false})" << KaraokeAvailability::unknown;
    }
    void availability() {
        QFETCH(QString, reply);
        QFETCH(KaraokeAvailability, expected);
        QCOMPARE(read(reply.toUtf8()).availability, expected);
    }

    void modesAndCode() {
        const auto s = read(R"({"supported_modes":["instrumental","GUIDE_VOCAL","karaoke","instrumental"],
                                "code":0.9,"requestedMode":" Guide_Vocal ","effective_mode":"x","message":null,"msg":"m"})");
        // Four entries give three modes: the second instrumental is dropped, GUIDE_VOCAL matches
        // despite its capitals, and original comes last though the reply never names it.
        QCOMPARE(s.supportedModes, QList<KaraokeMode>({KaraokeMode::instrumental, KaraokeMode::guideVocal, KaraokeMode::original}));
        // 0.9 is cut to 0, not rounded to 1. Only a missing or unreadable code, such as "abc"
        // below, becomes 500.
        QCOMPARE(s.code, 0);
        QCOMPARE(s.requestedMode, KaraokeMode::guideVocal);
        QCOMPARE(s.effectiveMode, KaraokeMode::original);
        // A null message counts as missing, so msg supplies the text.
        QCOMPARE(s.message, QString("m"));
        QCOMPARE(read(R"({"code":"abc"})").code, 500);
    }

    void volumeRange_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("volume");
        // 0.9 is limited to 0.8 and 0.05 to 0.1, which leaves min above max, so the two change
        // places. The default volume 0.2 already fits.
        QTest::newRow("clamped and swapped") << R"({"guideVocalVolumeMin":0.9,"guideVocalVolumeMax":0.05})" << 0.1 << 0.8 << 0.2;
        QTest::newRow("volume as text") << R"({"guide_vocal_volume":"0.5"})" << 0.1 << 0.8 << 0.5;
        // The volume is held to the reply's own maximum: 1.5 becomes 0.6, not 0.8. The range must
        // therefore be settled before the volume.
        QTest::newRow("volume above max") << R"({"guideVocalVolume":1.5,"guideVocalVolumeMax":0.6})" << 0.1 << 0.6 << 0.6;
    }
    void volumeRange() {
        QFETCH(QString, reply);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, volume);
        const auto s = read(reply.toUtf8());
        QCOMPARE(s.guideVocalVolumeMin, min);
        QCOMPARE(s.guideVocalVolumeMax, max);
        QCOMPARE(s.guideVocalVolume, volume);
    }

    void copyAndMatch() {
        const auto s = read(R"({"sourcePackage":"com.vessany.qqmusic","songId":"42"})");
        QVERIFY(s.matches("com.vessany.qqmusic", "42"));
        // Ids are compared exactly; a leading space is enough to miss.
        QVERIFY(!s.matches("com.vessany.qqmusic", " 42"));
        const auto c = s.copyWith(0.4, true);
        QCOMPARE(c.guideVocalVolume, 0.4);
        QVERIFY(c.localVolumeAdjusting);
        QCOMPARE(c.switching, s.switching);
    }

    void currentLyricIndex_data() {
        QTest::addColumn<QList<qint64>>("times");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("index");
        const QList<qint64> lines{0, 1000, 1000, 5000};
        QTest::newRow("999") << lines << qint64(999) << 0;
        QTest::newRow("equal times, last wins") << lines << qint64(1000) << 2;
        QTest::newRow("after the end") << lines << qint64(7000) << 3;
        QTest::newRow("before the first") << QList<qint64>{3000, 4000} << qint64(0) << 0;
        QTest::newRow("no lines") << QList<qint64>{} << qint64(10) << -1;
    }
    void currentLyricIndex() {
        QFETCH(QList<qint64>, times);
        QFETCH(qint64, position);
        QFETCH(int, index);
        LyricModel m;
        for (qint64 t : times) m.lines.append({t, QString::number(t)});
        QCOMPARE(m.getCurrentLyricIndex(position), index);
        QCOMPARE(m.hasLyrics(), !times.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestKaraokeState)
#include "tst_karaoke_state.moc"
