/*
 * Checks the one-line audio description built from a track, the output rate and the output format.
 * A helper chains the rule's functions in the order they depend on one another: the effective rate
 * first, then whether that rate is a DSD one, then the format and the label. The table compares
 * whole lines, while the last test calls the label and the DSD lookup directly.
 */
#include "domain/playback/home_audio_signal.h"
#include <QTest>

namespace {
std::optional<MusicModel> track(const QString& path, const QString& format, qint64 rate) {
    MusicModel m;
    m.name = QStringLiteral("t");
    m.path = path;
    // Tests for null, not empty: an empty but non-null string would be stored as a format, so
    // callers pass a null QString to leave the field unset.
    if (!format.isNull()) m.format = format;
    if (rate) m.sampleRate = rate;
    return m;
}

// The strip's line for a playing track, the player's output rate and its format.
QString lineFor(const std::optional<MusicModel>& t, double outputRate, const QString& outputFormat) {
    const double rate = HomeAudioSignal::effectiveRate(outputRate, t);
    // The result steers the rest: with a DSD name the rate text and the kHz unit are both
    // replaced, so 2822400 gives "DSD64" with no unit.
    const auto dsd = HomeAudioSignal::dsdRate(rate);
    return HomeAudioSignal::label(true, HomeAudioSignal::format(dsd.has_value(), t, outputFormat),
                                  dsd.value_or(HomeAudioSignal::sampleRate(rate)), dsd ? QString() : "kHz", "none");
}
}  // namespace

class TestHomeAudioSignal : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("trackRate");
        QTest::addColumn<double>("outputRate");
        QTest::addColumn<QString>("outputFormat");
        QTest::addColumn<QString>("line");
        // 2822400 is 64 × 44100, hence DSD64; the row below reaches DSD128 from the other base
        // rate, 128 × 48000 = 6144000.
        QTest::newRow("dsf by extension") << "/m/a.dsf" << "" << qint64(0) << 2822400.0 << "" << "DSF · DSD64";
        QTest::newRow("iso container") << "/m/disc.iso" << "" << qint64(0) << 6144000.0 << "" << "ISO · DSD128";
        QTest::newRow("unknown DSD container uses the output") << "/m/a.bin" << "" << qint64(0) << 2822400.0 << "dsd"
                                                             << "DSD · DSD64";
        // Track and output disagree on both values, so the line shows which side each part came
        // from.
        QTest::newRow("output wins over the track") << "/m/a.flac" << "flac" << qint64(96000) << 48000.0 << "wav"
                                                    << "WAV · 48kHz";
        // An output rate of 0 means none is known, so the track's 44100 is used.
        QTest::newRow("track rate without output") << "/m/a.flac" << "flac" << qint64(44100) << 0.0 << ""
                                                   << "FLAC · 44.1kHz";
        // 11.025 is cut to 11.0, while a whole rate such as 48000 prints as 48 without a decimal.
        QTest::newRow("11025 keeps one decimal") << "/m/a.wav" << "wav" << qint64(0) << 11025.0 << "" << "WAV · 11.0kHz";
        QTest::newRow("a rate without format") << "/m/a" << "" << qint64(0) << 44100.0 << "" << "44.1kHz";
        QTest::newRow("a format without rate") << "/m/a" << "flac" << qint64(0) << 0.0 << "" << "FLAC";
        QTest::newRow("neither") << "/m/a" << "" << qint64(0) << 0.0 << "" << "--";
    }
    void lines() {
        QFETCH(QString, path);
        QFETCH(QString, format);
        QFETCH(qint64, trackRate);
        QFETCH(double, outputRate);
        QFETCH(QString, outputFormat);
        // An empty table cell arrives as a non-null string, so it is turned into a null one here
        // for track() to leave the format unset.
        QTEST(lineFor(track(path, format.isEmpty() ? QString() : format, trackRate), outputRate, outputFormat), "line");
    }

    void nothingPlayingShowsThePlaceholder() {
        // Format and rate are both given, yet the placeholder wins because the first argument says
        // nothing is playing.
        QCOMPARE(HomeAudioSignal::label(false, "FLAC", "44.1", "kHz", "No audio information"),
                 QString("No audio information"));
        QCOMPARE(HomeAudioSignal::dsdRate(3072000), QString("DSD64"));
        // 45158400 is 1024 × 44100; 96000 below is an ordinary sample rate and must yield no DSD
        // name.
        QCOMPARE(HomeAudioSignal::dsdRate(45158400), QString("DSD1024"));
        QVERIFY(!HomeAudioSignal::dsdRate(96000));
    }
};

QTEST_GUILESS_MAIN(TestHomeAudioSignal)
#include "tst_home_audio_signal.moc"
