/*
 * Checks how EQ presets are turned from the player's JSON into bands, presets and editor
 * snapshots, and back into text. Raw JSON goes through parse and then fromJson, so text that is
 * not a JSON object arrives as an empty object. The band tests set the rules for single values,
 * the preset tests add the ten slots and the preamp, and the snapshot tests add the mode, which
 * may rewrite the bands. The test slots share no state and can run in any order.
 */
#include "data/models/sound/eq_editor_snapshot.h"
#include "data/models/sound/peq_codec.h"
#include "data/models/sound/sound_reply_limits.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// EQ editor presets as the player sends them: lenient reading with limits,
// the written key order, and how each mode reshapes a preset.
class TestPeqCodec : public QObject {
    Q_OBJECT

    static QJsonObject parse(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    // Each row gives the JSON and then the expected enabled, type, frequency, gain and q, in the
    // order of the columns. Keys left out of the JSON show the defaults: disabled, PK, 20 Hz, 0 dB
    // and q 1.0.
    void readsBand_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("gain");
        QTest::addColumn<double>("q");
        QTest::newRow("lower-case type") << QByteArray(R"({"type":"pk","frequencyHz":100,"gainDb":3,"q":2})")
                                         << false << "PK" << 100.0 << 3.0 << 2.0;
        QTest::newRow("unknown type") << QByteArray(R"({"type":"BP","frequencyHz":100,"gainDb":-3})") << false
                                      << "PK" << 100.0 << -3.0 << 1.0;
        // HP has no use for gain, so the 6 sent is read as 0 while the frequency and q come
        // through unchanged.
        QTest::newRow("high pass drops gain") << QByteArray(R"({"type":"HP","frequencyHz":80,"gainDb":6,"q":0.7})")
                                              << false << "HP" << 80.0 << 0.0 << 0.7;
        QTest::newRow("frequency below") << QByteArray(R"({"frequencyHz":5})") << false << "PK" << 20.0 << 0.0 << 1.0;
        QTest::newRow("frequency above") << QByteArray(R"({"frequencyHz":30000})") << false << "PK" << 20000.0 << 0.0
                                         << 1.0;
        QTest::newRow("frequency as text") << QByteArray(R"({"frequencyHz":"1000"})") << false << "PK" << 1000.0
                                           << 0.0 << 1.0;
        QTest::newRow("absent frequency") << QByteArray(R"({})") << false << "PK" << 20.0 << 0.0 << 1.0;
        // A numeric 0 is a real value and is raised to the lower limit of 0.1, whereas text that
        // is no number, as in the next row, gives the default of 1.0.
        QTest::newRow("q zero") << QByteArray(R"({"frequencyHz":100,"q":0})") << false << "PK" << 100.0 << 0.0 << 0.1;
        QTest::newRow("q text") << QByteArray(R"({"frequencyHz":100,"q":"abc"})") << false << "PK" << 100.0 << 0.0
                                << 1.0;
        // The text is first turned into a number and then limited, so "-40" ends at -12 and not at
        // the default of 0.
        QTest::newRow("gain clamped") << QByteArray(R"({"frequencyHz":100,"gainDb":"-40"})") << false << "PK" << 100.0
                                      << -12.0 << 1.0;
        QTest::newRow("enabled TRUE") << QByteArray(R"({"enabled":"TRUE","frequencyHz":100})") << true << "PK"
                                      << 100.0 << 0.0 << 1.0;
        // The text is matched without trimming: one leading blank makes the band disabled. Case
        // does not matter, as the row before shows.
        QTest::newRow("enabled with blank") << QByteArray(R"({"enabled":" true","frequencyHz":100})") << false << "PK"
                                            << 100.0 << 0.0 << 1.0;
        QTest::newRow("enabled number one") << QByteArray(R"({"enabled":1,"frequencyHz":100})") << true << "PK"
                                            << 100.0 << 0.0 << 1.0;
    }
    void readsBand() {
        QFETCH(QByteArray, json);
        QFETCH(bool, enabled);
        QFETCH(QString, type);
        QFETCH(double, frequency);
        QFETCH(double, gain);
        QFETCH(double, q);
        const PeqBand b = PeqBand::fromJson(parse(json));
        QCOMPARE(b.enabled, enabled);
        QCOMPARE(b.type, type);
        QCOMPARE(b.frequencyHz, frequency);
        QCOMPARE(b.gainDb, gain);
        QCOMPARE(b.q, q);
    }

    // Members left out of the braces keep the band's own value, and the result goes through the
    // same limits as a band read from JSON.
    void copyKeepsRules() {
        const PeqBand hp = PeqBand::fromJson(parse(R"({"type":"HP","frequencyHz":80,"gainDb":6})"));
        // The 6 was dropped when the band was read as HP, so changing the type to LS later cannot
        // bring it back.
        QCOMPARE(hp.copyWith({.type = QStringLiteral("LS")}).gainDb, 0.0);
        // The gain is judged by the new type, not the old one: with LS set in the same call, 4 is
        // kept although the band was HP.
        QCOMPARE(hp.copyWith({.gainDb = 4.0, .type = QStringLiteral("ls")}).gainDb, 4.0);
        QCOMPARE(hp.copyWith({.gainDb = 4.0, .type = QStringLiteral("ls")}).type, QStringLiteral("LS"));
        QCOMPARE(hp.copyWith({.frequencyHz = 99999.0, .q = 50.0}).frequencyHz, 20000.0);
        QCOMPARE(hp.copyWith({.frequencyHz = 99999.0, .q = 50.0}).q, 10.0);
    }

    void readsPreset_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<double>>("frequencies");
        QTest::addColumn<int>("enabledCount");
        QTest::addColumn<double>("preamp");
        const QList<double> defaults{31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
        QByteArray twelve = R"({"preampDb":15,"bands":[)";
        for (int i = 0; i < 12; ++i) twelve += (i ? "," : "") + QByteArray(R"({"enabled":true,"frequencyHz":)") +
                                               QByteArray::number(100 + i) + "}";
        twelve += "]}";
        QList<double> firstTen;
        for (int i = 0; i < 10; ++i) firstTen.append(100 + i);
        // The first ten bands are kept, 100 to 109, and a preamp of 15 is limited to 12.
        QTest::newRow("twelve keeps ten") << twelve << firstTen << 10 << 12.0;
        // The bare 1 is skipped without using up a slot, so 60 lands third. Slots 3 to 9 are
        // filled from the defaults, 250 Hz upwards, and are disabled, which leaves one enabled
        // band. The preamp of -30 is limited to -24.
        QTest::newRow("three padded")
            << QByteArray(R"({"preampDb":-30,"bands":[{"enabled":true,"frequencyHz":40},1,{"frequencyHz":50},{"frequencyHz":60}]})")
            << (QList<double>{40, 50, 60} + defaults.mid(3)) << 1 << -24.0;
        QTest::newRow("bands not a list") << QByteArray(R"({"bands":{"a":1}})") << defaults << 0 << 0.0;
        QTest::newRow("preamp text") << QByteArray(R"({"preampDb":"-3.5"})") << defaults << 0 << -3.5;
    }
    void readsPreset() {
        QFETCH(QByteArray, json);
        QFETCH(QList<double>, frequencies);
        QFETCH(int, enabledCount);
        QFETCH(double, preamp);
        const PeqPreset p = PeqPreset::fromJson(parse(json));
        QList<double> got;
        int enabled = 0;
        for (const PeqBand& b : p.bands) {
            got.append(b.frequencyHz);
            enabled += b.enabled;
        }
        QCOMPARE(got, frequencies);
        QCOMPARE(enabled, enabledCount);
        QCOMPARE(p.preampDb, preamp);
        // Goes back from the last slot over the disabled ones and stops at index 3, because the
        // padded row sends three bands. These filled slots have q 0.707, not the 1.0 that a sent
        // band without q gets. With twelve bands sent the last slot is enabled, so the loop body
        // does not run.
        for (int i = int(p.bands.size()) - 1; i >= 0 && !p.bands[i].enabled && i >= 3; --i) {
            QCOMPARE(p.bands[i].q, 0.707);
            QCOMPARE(p.bands[i].type, QStringLiteral("PK"));
        }
    }

    // Compares text and not objects, because QJsonObject sorts its keys and would hide the order.
    // The band in the input has its keys reversed, so the expected order can only come from the
    // writer.
    void writesPlayerKeyOrder() {
        const PeqPreset p = PeqPreset::fromJson(parse(
            R"({"name":"Mine","preampDb":-2.5,"builtIn":true,"displayName":"Shown",
                "bands":[{"q":2,"gainDb":3,"frequencyHz":1000,"type":"ls","enabled":true}]})"));
        QVERIFY(p.builtIn);
        QCOMPARE(p.shownName(), QStringLiteral("Shown"));
        const QByteArray text = p.toJson().toJson();
        QVERIFY2(text.startsWith(R"({"format":"vsn-peq","version":1,"name":"Mine","preampDb":-2.5,"bands":[)"
                                 R"({"enabled":true,"type":"LS","frequencyHz":1000,"gainDb":3,"q":2},)"),
                 text.constData());
        QVERIFY(!text.contains("builtIn"));
        QVERIFY(!text.contains("displayName"));
        // Round trip: what is written reads back as the same preset, less the read-only members.
        PeqPreset expected = p;
        expected.builtIn = false;
        expected.displayName.reset();
        QCOMPARE(PeqPreset::fromJson(QJsonDocument::fromJson(text).object()), expected);
    }

    void defaultsAndFlat() {
        QVERIFY(!PeqCodec::defaultBand(3).enabled);
        QVERIFY(PeqCodec::defaultBand(3, EqEditorMode::Graphic).enabled);
        // The index is limited to the ten slots: 42 gives the last default and -1 the first.
        QCOMPARE(PeqCodec::defaultBand(42).frequencyHz, 16000.0);
        QCOMPARE(PeqCodec::defaultBand(-1).frequencyHz, 31.25);

        const PeqPreset templ = PeqPreset::fromJson(
            parse(R"({"name":"T","preampDb":-4,"bands":[{"enabled":true,"type":"HS","frequencyHz":9000,"gainDb":5,"q":3}]})"));
        const PeqPreset para = PeqCodec::flatPreset(EqEditorMode::Parametric, templ);
        QCOMPARE(para.name, QStringLiteral("Flat"));
        QCOMPARE(para.preampDb, 0.0);
        // Parametric flat keeps the template's type, frequency and q, and clears the gain and the
        // enabled flag.
        QCOMPARE(para.bands[0], PeqBand::make(false, QStringLiteral("HS"), 9000, 0, 3));
        const PeqPreset graphic = PeqCodec::flatPreset(EqEditorMode::Graphic, templ);
        // Graphic flat takes nothing from the template's band: HS at 9000 Hz gives way to an
        // enabled PK at the slot's fixed frequency.
        QCOMPARE(graphic.bands[0], PeqBand::make(true, QStringLiteral("PK"), 31.25, 0, 0.707));
        QCOMPARE(graphic.bands[9], PeqBand::make(true, QStringLiteral("PK"), 16000, 0, 0.707));
    }

    void snapshotNormalisesForItsMode_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<double>("firstFrequency");
        QTest::addColumn<double>("firstQ");
        // A fragment without outer braces; each row puts the mode before it and closes the object.
        const QByteArray preset = R"("preset":{"name":"P","bands":[{"enabled":false,"type":"LS","frequencyHz":90,"gainDb":4,"q":3}]})";
        QTest::newRow("graphic in capitals") << QByteArray(R"({"mode":"GRAPHIC",)" + preset + "}") << true << 31.25
                                             << 0.707;
        QTest::newRow("parametric keeps bands") << QByteArray(R"({"mode":"parametric",)" + preset + "}") << false
                                                << 90.0 << 3.0;
        QTest::newRow("other mode text") << QByteArray(R"({"mode":"peq",)" + preset + "}") << false << 90.0 << 3.0;
    }
    void snapshotNormalisesForItsMode() {
        QFETCH(QByteArray, json);
        QFETCH(bool, graphic);
        QFETCH(double, firstFrequency);
        QFETCH(double, firstQ);
        const EqEditorSnapshot s = EqEditorSnapshot::fromJson(parse(json));
        QCOMPARE(s.mode == EqEditorMode::Graphic, graphic);
        QCOMPARE(s.preset.bands[0].frequencyHz, firstFrequency);
        QCOMPARE(s.preset.bands[0].q, firstQ);
        QCOMPARE(s.preset.bands[0].gainDb, 4.0);
        // The band was sent disabled, so it is on exactly when graphic mode has forced it.
        QCOMPARE(s.preset.bands[0].enabled, graphic);
    }

    void snapshotReadsMembers() {
        const EqEditorSnapshot s = EqEditorSnapshot::fromJson(parse(
            R"({"mode":"graphic","activeMode":"parametric","supported":"true","filterVersion":"2","enabled":1,
                "eligible":true,"revision":17,"sampleRateHz":44100.9,"eqPresetName":"Rock",
                "presets":[{"name":"A","bands":[]},"junk",{"name":"B","builtIn":"1"}]})"));
        QVERIFY(s.supported);
        QCOMPARE(s.filterVersion, 2);
        QCOMPARE(s.activeMode, EqEditorMode::Parametric);
        QVERIFY(s.enabled);
        QVERIFY(s.eligible);
        QVERIFY(!s.active);
        QCOMPARE(s.revision, QStringLiteral("17"));
        // The fraction is cut off, not rounded: 44100.9 would round to 44101.
        QCOMPARE(s.sampleRateHz, 44100);
        QCOMPARE(s.eqPresetName, QStringLiteral("Rock"));
        QCOMPARE(s.presets.size(), 2);
        QVERIFY(s.presets[1].builtIn);
        QVERIFY(s.presets[0].bands[5].enabled);  // graphic: every band on
        QCOMPARE(s.preset.name, QStringLiteral("Flat"));
        QCOMPARE(EqEditorSnapshot::fromJson({}).presets.size(), 0);
    }

    // A status listing more presets than any player keeps: the first ones up
    // to the ceiling are read in order, each with its ten bands at most.
    void snapshotCapsItsPresets() {
        const int cap = SoundReplyLimits::kMaxPresets;
        QJsonArray bands;
        for (int i = 0; i < PeqPreset::kBandCount + 5; ++i) bands << QJsonObject{{"frequencyHz", 100 + i}};
        QJsonArray presets;
        for (int i = 0; i < cap + 10; ++i) presets << QJsonObject{{"name", QStringLiteral("P%1").arg(i)}, {"bands", bands}};
        const EqEditorSnapshot s = EqEditorSnapshot::fromJson({{"mode", "parametric"}, {"presets", presets}});
        QCOMPARE(s.presets.size(), cap);
        QCOMPARE(s.presets.first().name, QStringLiteral("P0"));
        // The last name shows that the surplus is cut from the end, which the count alone would
        // not prove.
        QCOMPARE(s.presets.last().name, QStringLiteral("P%1").arg(cap - 1));
        for (const PeqPreset& p : s.presets) QCOMPARE(p.bands.size(), PeqPreset::kBandCount);
    }
};

QTEST_GUILESS_MAIN(TestPeqCodec)
#include "tst_peq_codec.moc"
