/*
 * Checks the rules that turn a player's audio ports and settings into what the user sees and what
 * is sent back. Port names are tested first, since ordering, the way back from a name to its port
 * id, and the tile icons build on them. The later tests cover the DSD choices of an output, the
 * filter number and the output gain. Nearly all tests are tables, with one slot filling the rows
 * and its partner running once per row.
 */
#include "domain/settings/audio_io_rules.h"
#include "data/models/device/audio_output_gain_status.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Takes the id first and the kind second, the reverse of displayName, which wants the kind first.
AudioPortCapability port(const QString& id, const QString& ui) { return {id, ui, true}; }
QStringList ids(const QList<AudioIoRules::Name>& names) {
    QStringList out;
    for (const auto& n : names) out << n.id();
    return out;
}
}  // namespace

// Makes Name usable as a test column in tileIcons_data; the macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(AudioIoRules::Name)

class TestAudioIoRules : public QObject {
    Q_OBJECT
private slots:
    // An expected value with a leading "@" stands for a name given by key; without it the value is
    // fixed text, such as "XLR/RCA".
    void names_data() {
        QTest::addColumn<QString>("uiType");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // The id can overrule the kind: "usb" alone would give "USB", but COAXIAL_FIBER makes it
        // "OPT/COA".
        QTest::newRow("coaxial-fibre by id") << "usb" << "COAXIAL_FIBER" << "OPT/COA";
        // The id "X" says nothing, so here the kind has to be enough.
        QTest::newRow("coaxial-fibre by kind") << "coaxial_fiber" << "X" << "OPT/COA";
        QTest::newRow("this device") << "internal_player" << "LOCAL" << "@audioPortThisDeviceShort";
        QTest::newRow("analog pair, fixed text") << "xlr_rca" << "XLR_RCA" << "XLR/RCA";
        QTest::newRow("hdmi audio") << "hdmi_audio" << "HDMI_AUDIO" << "HDMI";
        QTest::newRow("usb dac") << "usb_dac" << "USB_DAC" << "@audioPortUsbDacShort";
        QTest::newRow("arc") << "arc" << "ARC" << "eARC/ARC";
        QTest::newRow("unknown kind shows itself") << "tape_loop" << "T" << "tape_loop";
        // Broad kinds: the id names the port where it can, else the kind's own name.
        QTest::newRow("local playback") << "local" << "LOCAL" << "@audioPortThisDeviceShort";
        QTest::newRow("usb, named by its id") << "usb" << "usb_b" << "@audioPortUsbBShort";
        QTest::newRow("usb output, named by its id") << "usb" << "USB_DAC" << "@audioPortUsbDacShort";
        QTest::newRow("plain usb") << "usb" << "USB_IN" << "USB";
        // The upper-case kind is not recognised and comes back unchanged, like "tape_loop" above,
        // although the id "usb_b" does name a port.
        QTest::newRow("kinds compare exactly") << "USB_B" << "U" << "USB_B";
    }
    void names() {
        QFETCH(QString, uiType);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(AudioIoRules::displayName(uiType, id).id(), expected);
    }

    // "OPT/COA" goes before "HDMI" among outputs, not among inputs.
    void ordersOutputs() {
        const QList<AudioPortCapability> ports{port("XLR_RCA", "xlr_rca"), port("HDMI_AUDIO", "hdmi_audio"),
                                               port("USB_DAC", "usb_dac"), port("COAXIAL_FIBER", "coaxial_fiber")};
        // The flag asks for output order. With true, OPT/COA moves from last place to second and
        // HDMI from second to last; with false the result matches the order in which the ports
        // were given.
        QCOMPARE(ids(AudioIoRules::names(ports, true)), (QStringList{"XLR/RCA", "OPT/COA", "@audioPortUsbDacShort", "HDMI"}));
        QCOMPARE(ids(AudioIoRules::names(ports, false)), (QStringList{"XLR/RCA", "HDMI", "@audioPortUsbDacShort", "OPT/COA"}));
        // The way back from a shown name to a port id: the name is made from the kind alone,
        // without an id, and still finds the port.
        QCOMPARE(AudioIoRules::portIdOf(ports, AudioIoRules::displayName("coaxial_fiber", "")), QString("COAXIAL_FIBER"));
        // No port carries the name "AES", so the result is an empty string and not some
        // neighbouring port.
        QCOMPARE(AudioIoRules::portIdOf(ports, {{}, "AES"}), QString());
    }

    void tileIcons_data() {
        QTest::addColumn<AudioIoRules::Name>("name");
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("model");
        // A Name holds either a key or a fixed text; these two helpers fill one half and leave the
        // other empty.
        const auto key = [](const char* k) { return AudioIoRules::Name{k, {}}; };
        const auto text = [](const char* t) { return AudioIoRules::Name{{}, t}; };
        QTest::newRow("usb-b input") << key("audioPortUsbBShort") << false << "" << "audio_io_input_usb_b" << "";
        QTest::newRow("usb-c input") << key("audioPortUsbCShort") << false << "" << "audio_io_input_usb_c" << "";
        QTest::newRow("coaxial input") << key("audioPortCoaxialShort") << false << "" << "audio_io_input_coaxial" << "";
        QTest::newRow("optical input") << key("audioPortOptical") << false << "" << "audio_io_input_optical" << "";
        QTest::newRow("arc input") << text("eARC/ARC") << false << "" << "audio_io_input_arc" << "";
        // An input name without an icon of its own falls back to the internal player icon, so a
        // tile is never left without a picture.
        QTest::newRow("unknown input") << text("tape_loop") << false << "" << "audio_io_input_internal_player" << "";
        // The serial "0203AB" leads to the same family as the bare "0203" further down, so the
        // characters after those four do not matter here.
        QTest::newRow("this device, second family") << key("audioPortThisDeviceShort") << false << "0203AB"
                                                    << "this_device_player_b" << "";
        QTest::newRow("internal player, all-in-one") << key("audioPortInternalPlayerShort") << false << "0217X"
                                                     << "this_device_all_in_one" << "";
        // No known serial: the model table names the family; neither gives the generic device icon.
        QTest::newRow("this device, unknown serial") << key("audioPortThisDeviceShort") << false << "9999"
                                                     << "audio_io_input_internal_player" << "";
        QTest::newRow("internal player, all-in-one model") << key("audioPortInternalPlayerShort") << false << ""
                                                           << "this_device_all_in_one" << "VSN-AIO MINI";
        // The serial 9999 is not known, so the model decides, and it matches in lower case.
        QTest::newRow("this device, wide player model") << key("audioPortThisDeviceShort") << false << "9999"
                                                        << "this_device_player_b" << "trm-dmp";
        // Serial and model disagree here: the model points to the all-in-one, as in the VSN-AIO
        // MINI row, but 0203 wins.
        QTest::newRow("the serial before the model") << key("audioPortThisDeviceShort") << false << "0203"
                                                     << "this_device_player_b" << "VSN-AIO";
        QTest::newRow("an output name is no input") << text("HDMI") << false << "" << "audio_io_input_internal_player" << "";
        QTest::newRow("opt/coa output") << text("OPT/COA") << true << "" << "audio_io_output_coaxial_fiber" << "";
        // The HDMI icon also serves as the fallback for outputs, as the next row shows with an
        // input name.
        QTest::newRow("i2s output") << text("I2S") << true << "" << "audio_io_output_hdmi" << "";
        QTest::newRow("an input name is no output") << key("audioPortUsbBShort") << true << "" << "audio_io_output_hdmi" << "";
        // Plain "USB" does not say which connector is meant, so the direction decides: USB-B for
        // an input, USB DAC for an output.
        QTest::newRow("plain usb input") << text("USB") << false << "" << "audio_io_input_usb_b" << "";
        QTest::newRow("plain usb output") << text("USB") << true << "" << "audio_io_output_usb_dac" << "";
    }
    void tileIcons() {
        QFETCH(AudioIoRules::Name, name);
        QFETCH(bool, output);
        QFETCH(QString, serial);
        QFETCH(QString, asset);
        QFETCH(QString, model);
        // The model goes before the serial here, while the table lists the serial first. Both are
        // strings, so a swap would compile and merely pick wrong icons.
        const QString icon = AudioIoRules::iconFor(name, output, model, serial);
        QCOMPARE(icon, QStringLiteral("qrc:/Vessany/assets/images/svg/%1.svg").arg(asset));
        // Dropping the first three characters turns "qrc:/Vessany/..." into ":/Vessany/...", the
        // form QFile understands. The check therefore fails when an icon is named by the rules but
        // not built into the test's resources.
        QVERIFY2(QFile::exists(icon.mid(3)), qPrintable(icon));
    }

    // The two flags are separate questions: USB DAC and I2S answer no to both, and these are the
    // rows that offer "Native".
    void outputFamilies_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("modes");
        QTest::addColumn<bool>("analog");
        QTest::addColumn<bool>("limited");
        QTest::newRow("usb dac") << "USB_DAC" << QStringList{"Native", "D2P", "DOP"} << false << false;
        QTest::newRow("i2s") << "I2S" << QStringList{"Native", "D2P", "DOP"} << false << false;
        QTest::newRow("hdmi audio") << "HDMI_AUDIO" << QStringList{"D2P", "DOP"} << false << true;
        QTest::newRow("coaxial-fibre") << "COAXIAL_FIBER" << QStringList{"D2P", "DOP"} << false << true;
        // The id is matched after trimming and without regard to case, so " xlr_rca " counts as
        // XLR_RCA.
        QTest::newRow("analog, any case") << " xlr_rca " << QStringList{"D2P", "DOP"} << true << false;
    }
    void outputFamilies() {
        QFETCH(QString, id);
        QFETCH(QStringList, modes);
        QFETCH(bool, analog);
        QFETCH(bool, limited);
        QStringList labels;
        for (const auto& m : AudioIoRules::dsdModes(id)) labels << m.label;
        QCOMPARE(labels, modes);
        QCOMPARE(AudioIoRules::isAnalogOutput(id), analog);
        QCOMPARE(AudioIoRules::isLimitedDigitalOutput(id), limited);
    }

    // Fixed digital volume off locks DSD to D2P; unknown locks nothing.
    void dsdSelection() {
        // The stored choice "2" is overruled: with fixed digital volume known to be off the answer
        // is 1. In the next line the same choice survives, because an unknown state is not treated
        // as off.
        QCOMPARE(AudioIoRules::selectedDsdMode(false, QString("2")), std::optional<int>(1));
        QCOMPARE(AudioIoRules::selectedDsdMode(std::nullopt, QString("2")), std::optional<int>(2));
        // Text that is not a number gives no selection instead of a default.
        QCOMPARE(AudioIoRules::selectedDsdMode(true, QString("x")), std::nullopt);
        QVERIFY(!AudioIoRules::dsdLocked(std::nullopt));
        // The number 7 is accepted and 8 is already refused, giving an empty result and not a
        // value pulled back to 7.
        QCOMPARE(AudioIoRules::filterNumber(QString("7")), std::optional<int>(7));
        QCOMPARE(AudioIoRules::filterNumber(QString("8")), std::nullopt);
    }

    void gainToSend_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Negative values go to the nearest whole number: -10.6 becomes -11 and -10.4 becomes -10.
        // Cutting off the fraction would give -10 for both.
        QTest::newRow("rounds to the nearest") << -10.6 << -11;
        QTest::newRow("rounds up") << -10.4 << -10;
        // Out-of-range values are pulled to the nearer end of the -20 to 0 range passed by the
        // test, so -25 is sent as -20 and 3.2 as 0.
        QTest::newRow("below the range") << -25.0 << -20;
        QTest::newRow("above the range") << 3.2 << 0;
    }
    void gainToSend() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(AudioIoRules::gainToSend(value, -20, 0), expected);
    }

    // The player's gain block as it arrives: only a range it gave in full, with
    // room to move, is offered; the reader's 0…13 stand-ins never are.
    void gainRangeFromThePlayer_data() {
        // In rows where offered is false the two zeros are fillers, as the test compares the ends
        // only for an offered range.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("minDb");
        QTest::addColumn<int>("maxDb");
        QTest::newRow("both ends") << QByteArray(R"({"minDb":-20,"maxDb":0})") << true << -20 << 0;
        // Numbers written as strings are read like plain numbers.
        QTest::newRow("ends as text") << QByteArray(R"({"minDb":"-10","maxDb":"6"})") << true << -10 << 6;
        QTest::newRow("no range") << QByteArray(R"({"currentDb":-6})") << false << 0 << 0;
        QTest::newRow("minimum only") << QByteArray(R"({"minDb":-20})") << false << 0 << 0;
        QTest::newRow("maximum only") << QByteArray(R"({"maxDb":0})") << false << 0 << 0;
        QTest::newRow("unreadable end") << QByteArray(R"({"minDb":"low","maxDb":0})") << false << 0 << 0;
        QTest::newRow("empty range") << QByteArray(R"({"minDb":0,"maxDb":0})") << false << 0 << 0;
        QTest::newRow("upside down") << QByteArray(R"({"minDb":6,"maxDb":-6})") << false << 0 << 0;
        // The minimum is far below the smallest 32-bit int, about -2.1 billion. The range is
        // refused as a whole, not wrapped or cut to fit.
        QTest::newRow("beyond any int gain") << QByteArray(R"({"minDb":-99999999999,"maxDb":0})") << false << 0 << 0;
    }
    void gainRangeFromThePlayer() {
        QFETCH(QByteArray, json);
        QFETCH(bool, offered);
        QFETCH(int, minDb);
        QFETCH(int, maxDb);
        const auto gain = AudioOutputGainStatus::fromJson(QJsonDocument::fromJson(json).object());
        const auto range = AudioIoRules::gainRange(gain.rangeReported, gain.minDb, gain.maxDb);
        QCOMPARE(range.has_value(), offered);
        // An empty optional must not be dereferenced, hence the guard.
        if (offered) QCOMPARE(*range, (AudioIoRules::GainRange{minDb, maxDb}));
    }
};

// No application object is created; the rules and the resource lookup work without one.
QTEST_APPLESS_MAIN(TestAudioIoRules)
#include "tst_audio_io_rules.moc"
