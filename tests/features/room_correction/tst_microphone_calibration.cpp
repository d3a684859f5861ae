/*
 * Checks how calibration text becomes a MicrophoneCalibration: which identity is read from header
 * or file name, which lines count as points, and how the points are padded and filled in. Most
 * tests call parse() on text made by pointLines(); fileBytes() goes through the size and UTF-8
 * checks of fromFileBytes(), and fileOnDisk() through the reader that starts from a path. Refusals
 * are compared by their exact error text, so rewording a message breaks these tests.
 */
#include "features/room_correction/data/microphone_calibration_file.h"
#include "features/room_correction/dsp/microphone_calibration.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {
// `count` points log-spaced from `first` to `last` Hz, responses alternating 1 and -1.
QString pointLines(int count, double first = 20, double last = 20000) {
    QString out;
    for (int i = 0; i < count; ++i) {
        // A single point would divide by zero in the exponent, so it takes the first frequency
        // directly.
        const double f = count == 1 ? first : first * std::pow(last / first, double(i) / (count - 1));
        // Three fixed decimals remove the rounding error of pow(), so the last line reads exactly
        // 20000.000 and tests can compare the parsed value with ==.
        out += QStringLiteral("%1 %2\n").arg(f, 0, 'f', 3).arg(i % 2 ? -1.0 : 1.0);
    }
    return out;
}
}  // namespace

// Calibration files of several makers' layouts, and the ones refused.
class TestMicrophoneCalibration : public QObject {
    Q_OBJECT

private slots:
    void identity_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<double>("sensitivity");
        QTest::addColumn<bool>("ninety");
        QTest::newRow("maker header") << "Sens Factor =-1.5dB, SERNO: 12345" << "mic.txt" << "12345" << -1.5 << false;
        QTest::newRow("quoted header") << "\"Sens Factor =-1.5dB, SERNO: 12345\"" << "mic.txt" << "12345" << -1.5 << false;
        // The orientation comes from the file name here and from the header text in the next row;
        // either one is enough.
        QTest::newRow("90 degree name") << "Sens Factor =-1.5dB, SERNO: 12345" << "12345_90deg.txt" << "12345" << -1.5 << true;
        // A header without a sensitivity gives 0 dB and is not refused, and a serial may hold
        // letters and a hyphen.
        QTest::newRow("90 degree text") << "* 90 degree calibration\nSerial No: AB-7" << "x.cal" << "AB-7" << 0.0 << true;
        // With no serial in the header the file name stands in, without its extension and with
        // spaces turned into underscores.
        QTest::newRow("serial from name") << "" << "my mic 2.cal" << "my_mic_2" << 0.0 << false;
        QTest::newRow("digits in name") << "" << "12345.txt" << "12345" << 0.0 << false;
        // The byte-order mark sits directly before the first keyword, so a parser that kept it
        // could miss the sensitivity on that line.
        QTest::newRow("byte-order mark") << QString(QChar(0xFEFF)) + "Sensitivity: +2.25 dB\nS/N = 9" << "a.txt" << "9" << 2.25
                                         << false;
    }
    void identity() {
        QFETCH(QString, header);
        QFETCH(QString, fileName);
        // The text mixes CRLF and LF line ends and carries a column title, so every row also
        // checks that neither disturbs the points.
        const auto c = MicrophoneCalibration::parse(header + "\r\nFrequency, dB\n20 0.5 12.0\n" + pointLines(3, 100), fileName);
        QVERIFY2(c.ok(), qPrintable(c.ok() ? QString() : c.error()));
        QFETCH(QString, serial);
        QFETCH(double, sensitivity);
        QFETCH(bool, ninety);
        QCOMPARE(c->serial, serial);
        QCOMPARE(c->sensitivityDb, sensitivity);
        QCOMPARE(c->orientation == MicrophoneCalibrationOrientation::Degrees90, ninety);
        QCOMPARE(c->fileName, fileName);
        // The three-column line gave its first two columns.
        QCOMPARE(c->frequencyHz.first(), 20.0);
        QCOMPARE(c->responseDb.first(), 0.5);
    }

    void refused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("error");
        // "m.txt" yields no serial of its own in these rows, so without this line they would risk
        // failing on identity before reaching the fault they are about.
        const QString id = "SERNO: 1\n";
        QTest::newRow("no identity") << pointLines(5) << "bad.txt" << "Calibration identity is invalid";
        // The limits are looser than the message: a file from 25 Hz to 19000 Hz is accepted in
        // padding(), while a start at 31 Hz or an end at 17999 Hz is refused.
        QTest::newRow("starts above 30 Hz") << id + pointLines(5, 31) << "m.txt" << "Calibration must cover at least 20 Hz to 20 kHz";
        QTest::newRow("ends below 18 kHz") << id + pointLines(5, 20, 17999) << "m.txt"
                                           << "Calibration must cover at least 20 Hz to 20 kHz";
        QTest::newRow("repeated frequency") << id + "20 0\n100 1\n100 2\n20000 0\n" << "m.txt"
                                            << "Calibration frequencies must be strictly increasing";
        QTest::newRow("response beyond 30 dB") << id + "20 0\n100 -30.5\n20000 0\n" << "m.txt" << "Calibration point is invalid";
        // Frequency 0 would satisfy the low end of the coverage, so it has to be refused as a
        // point; it also has no logarithm for the midpoints.
        QTest::newRow("zero frequency") << id + "0 0\n20000 0\n" << "m.txt" << "Calibration point is invalid";
        QTest::newRow("one point") << id + "20 0\n" << "m.txt" << "Calibration point is invalid";
    }
    void refused() {
        QFETCH(QString, text);
        QFETCH(QString, fileName);
        QFETCH(QString, error);
        const auto c = MicrophoneCalibration::parse(text, fileName);
        QVERIFY(!c.ok());
        QCOMPARE(c.error(), error);
    }

    void skippedLines() {
        // The skipped lines hold 5 to 9 in rising order with small responses, so reading them as
        // points would raise no error; only the checks on the result reveal it. The real points
        // use a comma, tabs and spaces as separators.
        const QString text = "SERNO: 1\n# note 5 5\n; 6 6\n// 7 7\n* 8 8\nPhase deg 9 9\nfreq spl\n20,-30\n\t1000\t0.25\t4\n20000 1\n";
        const auto c = MicrophoneCalibration::parse(text, "m.txt");
        QVERIFY(c.ok());
        QCOMPARE(c->responseDb.first(), -30.0);  // -30 itself is accepted
        QVERIFY(c->frequencyHz.contains(1000.0));
        QVERIFY(!c->frequencyHz.contains(5.0) && !c->frequencyHz.contains(9.0));
    }

    void padding() {
        // With 120 points no midpoints are needed, so the added end points sit right beside the
        // original ones. Each repeats its neighbour's response, holding the curve level beyond the
        // measured range.
        const auto c = MicrophoneCalibration::parse("SERNO: 1\n" + pointLines(120, 25, 19000), "m.txt");
        QVERIFY(c.ok());
        QCOMPARE(c->frequencyHz.first(), 10.0);
        QCOMPARE(c->responseDb.first(), c->responseDb[1]);
        QCOMPARE(c->frequencyHz.last(), 20000.0);
        QCOMPARE(c->responseDb.last(), c->responseDb[c->responseDb.size() - 2]);
    }

    // Too few points are filled in with midpoints until the design accepts them.
    void densified_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("expected");
        // Each full pass turns n points into 2n - 1: 2, 3, 5, 9, 17, 33, 65, 129, stopping once
        // there are at least 100.
        QTest::newRow("2") << 2 << 129;
        // 4 and 50 points both end at 161, not at the 193 and 197 that full passes would give, so
        // these counts cannot be worked out by doubling alone.
        QTest::newRow("4") << 4 << 161;
        QTest::newRow("50") << 50 << 161;
        QTest::newRow("51") << 51 << 101;
        QTest::newRow("100 untouched") << 100 << 100;
    }
    void densified() {
        QFETCH(int, points);
        QFETCH(int, expected);
        const auto c = MicrophoneCalibration::parse("SERNO: 1\n" + pointLines(points), "m.txt");
        QVERIFY(c.ok());
        QCOMPARE(c->frequencyHz.size(), expected);
        QCOMPARE(c->responseDb.size(), expected);
        QCOMPARE(c->frequencyHz.first(), 20.0);
        QCOMPARE(c->frequencyHz.last(), 20000.0);
        // Midpoints must fall strictly between their neighbours, because the parser's own rule for
        // frequencies is that they rise without repeats.
        for (qsizetype i = 1; i < c->frequencyHz.size(); ++i) QVERIFY(c->frequencyHz[i] > c->frequencyHz[i - 1]);
        if (points == 2) {
            // The first midpoint halves the octaves, not the hertz.
            QCOMPARE(qRound(c->frequencyHz[64]), qRound(std::sqrt(20.0 * 20000.0)));
            // Entry 64 is the middle of 129 and lies halfway between responses 1 and -1, hence 0;
            // its frequency is about 632 Hz, where a midpoint in hertz would be 10010.
            QCOMPARE(c->responseDb[64], 0.0);
        }
    }

    void fileBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray body = ("SERNO: 1\n" + pointLines(2)).toUtf8();
        QTest::newRow("empty") << QByteArray() << "Calibration file size is invalid";
        // Trailing spaces bring the file to exactly 524288 bytes without adding a point, so only
        // the size differs from the next row.
        QTest::newRow("largest allowed") << body + QByteArray(524288 - body.size(), ' ') << "";
        QTest::newRow("one byte too many") << body + QByteArray(524289 - body.size(), ' ') << "Calibration file size is invalid";
        // 0xC3 announces a two-byte character, but "(" is not a continuation byte. The next row
        // ends after two bytes of a three-byte character.
        QTest::newRow("broken UTF-8") << body + "\xC3(" << "Calibration file is not valid UTF-8";
        QTest::newRow("cut UTF-8 sequence") << body + "\xE2\x82" << "Calibration file is not valid UTF-8";
    }
    void fileBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const auto c = MicrophoneCalibration::fromFileBytes(bytes, "m.txt");
        QCOMPARE(c.ok(), error.isEmpty());
        if (!c.ok()) QCOMPARE(c.error(), error);
    }

    // The size is judged from the file system before anything is read.
    void fileOnDisk() {
        QTemporaryDir dir;
        const QString big = dir.filePath("big.txt");
        QFile f(big);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize() reaches the size without writing any calibration text, so a size error is the
        // only refusal expected here.
        QVERIFY(f.resize(MicrophoneCalibration::kMaxFileBytes + 1));
        f.close();
        auto refused = MicrophoneCalibrationFile::read(big);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error(), QStringLiteral("Calibration file size is invalid"));

        const QString good = dir.filePath("12345_90deg.txt");
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(("Sens Factor =-1.5dB\n" + pointLines(3)).toUtf8());
        // Closing flushes the buffered text to disk; the reader opens the path separately and
        // could otherwise find an empty file.
        g.close();
        const auto c = MicrophoneCalibrationFile::read(good);
        QVERIFY(c.ok());
        // This header has no serial, so it comes from the file name, and the "_90deg" part is left
        // out of it.
        QCOMPARE(c->serial, QStringLiteral("12345"));
        QCOMPARE(c->fileName, QStringLiteral("12345_90deg.txt"));
        QCOMPARE(c->orientation, MicrophoneCalibrationOrientation::Degrees90);
    }
};

QTEST_GUILESS_MAIN(TestMicrophoneCalibration)
#include "tst_microphone_calibration.moc"
