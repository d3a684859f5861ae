/*
 * Compares the EQ response that PeqResponse computes with a second calculation made here, and with
 * values known in advance. A band becomes reference coefficients in cookbook, referenceDb turns
 * them into decibels at one frequency, and the result must match gainDb on the response that
 * prepare built from the same band. Other tests fix which bands are left out, which sample rates
 * are replaced and how the peak leads to the suggested preamp.
 */
#include "data/models/sound/peq_response.h"
#include <QTest>
#include <cmath>
#include <complex>
#include <numbers>

// The EQ editor's drawn response against an independent evaluation of the
// cookbook filters, closed forms, and the preamp suggestion.
namespace {
// Numerator b and denominator a, filled by position. Nothing is divided by a0, because referenceDb
// takes a quotient in which a common factor cancels.
struct Coefficients {
    double b0, b1, b2, a0, a1, a2;
};

// The cookbook's un-normalised coefficients, written out again here so a
// typo in the app's table shows up as a mismatch.
Coefficients cookbook(const QString& type, double f0, double gainDb, double Q, double fs) {
    // Dividing by 40 makes A the square root of the linear gain, since the formulas apply it
    // twice: 12 dB gives A of about 1.995, and A squared is about 3.98, which is 12 dB again.
    const double w0 = 2 * std::numbers::pi * f0 / fs, A = std::pow(10, gainDb / 40);
    const double cs = std::cos(w0), al = std::sin(w0) / (2 * Q), sa = std::sqrt(A);
    if (type == "PK") return {1 + al * A, -2 * cs, 1 - al * A, 1 + al / A, -2 * cs, 1 - al / A};
    if (type == "LS")
        return {A * ((A + 1) - (A - 1) * cs + 2 * sa * al), 2 * A * ((A - 1) - (A + 1) * cs),
                A * ((A + 1) - (A - 1) * cs - 2 * sa * al), (A + 1) + (A - 1) * cs + 2 * sa * al,
                -2 * ((A - 1) + (A + 1) * cs), (A + 1) + (A - 1) * cs - 2 * sa * al};
    if (type == "HS")
        return {A * ((A + 1) + (A - 1) * cs + 2 * sa * al), -2 * A * ((A - 1) + (A + 1) * cs),
                A * ((A + 1) + (A - 1) * cs - 2 * sa * al), (A + 1) - (A - 1) * cs + 2 * sa * al,
                2 * ((A - 1) - (A + 1) * cs), (A + 1) - (A - 1) * cs - 2 * sa * al};
    if (type == "HP") return {(1 + cs) / 2, -(1 + cs), (1 + cs) / 2, 1 + al, -2 * cs, 1 - al};
    if (type == "LP") return {(1 - cs) / 2, 1 - cs, (1 - cs) / 2, 1 + al, -2 * cs, 1 - al};
    return {1, -2 * cs, 1, 1 + al, -2 * cs, 1 - al};  // NO
}

// Evaluates the filter at the point z1 on the unit circle for f. A notch can reach zero there,
// whose logarithm is minus infinity, so the floor keeps the value finite and comparable.
double referenceDb(const Coefficients& c, double f, double fs) {
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * f / fs);
    const std::complex<double> h = (c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (c.a0 + c.a1 * z1 + c.a2 * z1 * z1);
    return std::max(20 * std::log10(std::abs(h)), PeqResponse::kFloorDb);
}

// Fills the preset directly, with no padding to ten bands, so the biquad counts below depend on
// just the bands passed in.
PeqPreset presetOf(QList<PeqBand> bands, double preamp = 0) {
    PeqPreset p;
    p.bands = std::move(bands);
    p.preampDb = preamp;
    return p;
}
}  // namespace

class TestPeqResponse : public QObject {
    Q_OBJECT

private slots:
    void matchesReference_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");
        for (const char* t : {"PK", "LS", "HS", "HP", "LP", "NO"}) {
            QTest::addRow("%s 1 kHz", t) << QString::fromLatin1(t) << 1000.0 << 7.5 << 0.9;
            QTest::addRow("%s 60 Hz cut", t) << QString::fromLatin1(t) << 60.0 << -11.0 << 4.0;
            QTest::addRow("%s 12 kHz wide", t) << QString::fromLatin1(t) << 12000.0 << 3.0 << 0.3;
        }
    }
    void matchesReference() {
        QFETCH(QString, type);
        QFETCH(double, f0);
        QFETCH(double, gain);
        QFETCH(double, q);
        const PeqBand band = PeqBand::make(true, type, f0, gain, q);
        for (double fs : {44100.0, 48000.0, 96000.0}) {
            const PeqPreparedResponse r = PeqResponse::prepare(presetOf({band}), fs);
            QCOMPARE(r.biquads.size(), 1);
            const Coefficients c = cookbook(type, f0, band.gainDb, q, fs);
            for (int i = 0; i < 200; ++i) {
                // Spaces 200 points evenly on a logarithmic scale from 10 Hz at i = 0 to half the
                // sample rate at i = 199, for example 24000 Hz at 48000.
                const double f = 10 * std::pow(fs / 2 / 10, i / 199.0);
                const double want = referenceDb(c, f, fs);
                const double got = r.gainDb(f);
                // An absolute limit is used because QCOMPARE on doubles is relative and too strict
                // where both values are close to 0 dB.
                if (std::abs(got - want) > 1e-6)
                    QFAIL(qPrintable(QStringLiteral("fs %1 f %2: %3 against %4").arg(fs).arg(f).arg(got).arg(want)));
            }
        }
    }

    void closedForms() {
        const double fs = 48000;
        auto at = [&](const char* type, double f0, double gain, double q, double f) {
            return PeqResponse::prepare(presetOf({PeqBand::make(true, QString::fromLatin1(type), f0, gain, q)}), fs)
                .gainDb(f);
        };
        QVERIFY(std::abs(at("PK", 2500, -7, 2, 2500) - -7) < 1e-9);
        QVERIFY(std::abs(at("LS", 200, 5, 0.707, 0) - 5) < 1e-9);
        QVERIFY(std::abs(at("LS", 200, 5, 0.707, fs / 2)) < 1e-6);
        QVERIFY(std::abs(at("HS", 5000, -4, 0.707, fs / 2) - -4) < 1e-9);
        QVERIFY(std::abs(at("HS", 5000, -4, 0.707, 0)) < 1e-6);
        // At the corner frequency the magnitude of these filters equals q, and 20 * log10(0.707)
        // is about -3.01 dB.
        QVERIFY(std::abs(at("HP", 500, 0, 0.707, 500) - -3.01) < 0.01);
        QVERIFY(std::abs(at("LP", 500, 0, 0.707, 500) - -3.01) < 0.01);
        QCOMPARE(at("NO", 1000, 0, 1, 1000), PeqResponse::kFloorDb);
    }

    void leavesOutWhatCannotBeDrawn() {
        // At a rate of 32000 the upper limit is 16000 Hz. The band exactly on it is left out,
        // 15999 stays and the disabled band does not count, which leaves one.
        const PeqPreset edge = presetOf({PeqBand::make(true, "PK", 16000, 6, 1), PeqBand::make(true, "PK", 15999, 6, 1),
                                         PeqBand::make(false, "PK", 1000, 6, 1)});
        QCOMPARE(PeqResponse::prepare(edge, 32000).biquads.size(), 1);
        PeqBand unknown = PeqBand::make(true, "PK", 1000, 6, 1);
        unknown.type = QStringLiteral("BP");  // not through make, which would map it
        QCOMPARE(PeqResponse::prepare(presetOf({unknown}), 48000).biquads.size(), 0);

        const PeqPreparedResponse r = PeqResponse::prepare(presetOf({PeqBand::make(true, "PK", 1000, 6, 1)}, -3), 48000);
        QCOMPARE(r.gainDb(-1), 0.0);
        QCOMPARE(r.gainDb(24001), 0.0);
        // NaN makes both f < 0 and f > limit false, so a range check written that way would let it
        // through; 0 is expected here.
        QCOMPARE(r.gainDb(qQNaN()), 0.0);
        QCOMPARE(r.preampDb, -3.0);
    }

    void sampleRate_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("used");
        QTest::newRow("given") << 44100.0 << 44100.0;
        QTest::newRow("zero") << 0.0 << 48000.0;
        QTest::newRow("negative") << -96000.0 << 48000.0;
        QTest::newRow("nan") << qQNaN() << 48000.0;
        QTest::newRow("infinite") << qInf() << 48000.0;
    }
    void sampleRate() {
        QFETCH(double, rate);
        QFETCH(double, used);
        QCOMPARE(PeqResponse::sampleRateFor(rate), used);
        QCOMPARE(PeqResponse::prepare({}, rate).sampleRateHz, used);
    }

    // The suggestion is the negated peak less another 0.5 dB: a peak of 6 gives -6.5. The peak
    // does not go below 0, so a preset that only cuts still gets -0.5.
    void peakAndSuggestion_data() {
        QTest::addColumn<QList<PeqBand>>("bands");
        QTest::addColumn<double>("peak");
        QTest::addColumn<double>("suggested");
        QTest::newRow("one peak") << QList<PeqBand>{PeqBand::make(true, "PK", 1000, 6, 1)} << 6.0 << -6.5;
        QTest::newRow("flat") << QList<PeqBand>{PeqBand::make(true, "PK", 1000, 0, 1), PeqBand::make(true, "PK", 90, 0, 3)}
                              << 0.0 << -0.5;
        QTest::newRow("nothing enabled") << QList<PeqBand>{PeqBand::make(false, "PK", 1000, 12, 1)} << 0.0 << -0.5;
        QTest::newRow("cut only") << QList<PeqBand>{PeqBand::make(true, "PK", 1000, -6, 1)} << 0.0 << -0.5;
        // The shelves add up in decibels to 24. The same sum would give -24.5, but the suggestion
        // stops at -24.
        QTest::newRow("two shelves add")
            << QList<PeqBand>{PeqBand::make(true, "LS", 100, 12, 0.707), PeqBand::make(true, "LS", 120, 12, 0.707)}
            << 24.0 << -24.0;
    }
    void peakAndSuggestion() {
        QFETCH(QList<PeqBand>, bands);
        QFETCH(double, peak);
        QFETCH(double, suggested);
        const PeqPreset p = presetOf(bands);
        QVERIFY2(std::abs(PeqResponse::peakGainDb(p, 48000) - peak) < 0.01,
                 qPrintable(QString::number(PeqResponse::peakGainDb(p, 48000))));
        QVERIFY(std::abs(PeqResponse::suggestedPreampDb(p, 48000) - suggested) < 0.01);
    }
};

QTEST_GUILESS_MAIN(TestPeqResponse)
#include "tst_peq_response.moc"
