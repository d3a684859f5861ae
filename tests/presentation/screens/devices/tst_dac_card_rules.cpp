/*
 * Checks the rules that turn a DAC's service entry and state into what its card shows: name,
 * model, picture, status, volume label, settings key and failure text. The functions of
 * DacCardRules are called directly with built entries, with no controller, provider object or
 * network behind them. The provider's header is needed for its message constants, which the
 * failure texts are matched against. Tables cover the order of fallbacks and the limits of the
 * ranges, and each slot builds its own input.
 */
#include "presentation/screens/devices/dac/dac_card_rules.h"
#include "app_localizations.h"
#include "providers/dac_device_provider.h"
#include "test_metatypes.h"
#include <QTest>

namespace {
using DacAttributes = QMap<QString, QString>;

// Only name, model and attributes vary. The address and port are fixed and the serial is absent,
// which the settings key test relies on.
ServiceInfo dacRulesEntry(const QString& name, std::optional<QString> model, const DacAttributes& attributes = {}) {
    return ServiceInfo(attributes, name, "_vsnctrl._tcp", "10.0.0.5", "10.0.0.5", 80, model, std::nullopt, {}, false);
}
}  // namespace

class TestDacCardRules : public QObject {
    Q_OBJECT
private slots:
    // The name is the trimmed alias, else the entry's name, else the model, else plain DAC. The
    // model name attribute goes before the entry's own model, so the first row shows DAC-ZOD1 PRO.
    // The idle card adds the model only when there is one and it differs from the shown name:
    // Living DAC-ZOD1 gets the line, DAC-ZOD1 would merely repeat it.
    void choosesNameModelAndPicture_data() {
        QTest::addColumn<ServiceInfo>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("modelOnIdle");
        QTest::addColumn<QString>("image");
        const QString dacImage = "qrc:/Vessany/assets/images/models/dac.svg";
        const QString generic = "qrc:/Vessany/assets/images/models/generic_player.svg";
        QTest::newRow("alias over everything")
            << dacRulesEntry("DAC-ZOD1 4F2A", QStringLiteral("DAC-ZOD1"),
                             {{"dacDisplayAlias", " Study "}, {"dacModelName", "DAC-ZOD1 PRO"}, {"dacModelFamily", "DAC-ZOD1"}})
            << "Study" << "DAC-ZOD1 PRO" << true << dacImage;
        QTest::newRow("name, then model name") << dacRulesEntry("Living DAC-ZOD1", std::nullopt, {{"dacModelName", "DAC-ZOD1"}})
                                               << "Living DAC-ZOD1" << "DAC-ZOD1" << true << dacImage;
        QTest::newRow("blank name falls to model name") << dacRulesEntry("  ", QStringLiteral("DAC-ZOD1"), {{"dacModelName", "DAC-ZOD1"}})
                                                        << "DAC-ZOD1" << "DAC-ZOD1" << false << dacImage;
        QTest::newRow("nothing names it") << dacRulesEntry("", std::nullopt) << "DAC" << "" << false << generic;
        // The family attribute outranks the model for the picture: the model alone would give
        // dac.svg, as in the last row.
        QTest::newRow("family decides the picture") << dacRulesEntry("", QStringLiteral("DAC-ZOD1"), {{"dacModelFamily", "DAC-ZOD3"}})
                                                    << "DAC-ZOD1" << "DAC-ZOD1" << false
                                                    << "qrc:/Vessany/assets/images/models/dac_stack.svg";
        // A model that matches no known family still appears as text and gets the generic picture.
        QTest::newRow("unknown family") << dacRulesEntry("Lab", QStringLiteral("DAC-QQ7")) << "Lab" << "DAC-QQ7" << true << generic;
        QTest::newRow("model only") << dacRulesEntry("", QStringLiteral("DAC-ZOD1")) << "DAC-ZOD1" << "DAC-ZOD1" << false << dacImage;
    }
    void choosesNameModelAndPicture() {
        QFETCH(ServiceInfo, entry);
        QFETCH(QString, name);
        QFETCH(QString, model);
        QFETCH(bool, modelOnIdle);
        QFETCH(QString, image);
        QCOMPARE(DacCardRules::displayName(entry), name);
        // A missing model is compared as an empty string, so the table can do with a plain text
        // column.
        QCOMPARE(DacCardRules::modelName(entry).value_or(QString()), model);
        QCOMPARE(DacCardRules::showModelOnIdleCard(entry), modelOnIdle);
        QCOMPARE(DacCardRules::imageSource(entry), image);
    }

    // Missing and blank entries are skipped, and the first text left is returned trimmed: " b "
    // gives b and c is never reached. When nothing is left the result is empty, not an empty
    // string.
    void picksTheFirstNonBlankText() {
        QCOMPARE(DacCardRules::firstNonEmptyText({std::nullopt, QStringLiteral("  "), QStringLiteral(" b "), QStringLiteral("c")}),
                 std::optional<QString>("b"));
        QVERIFY(!DacCardRules::firstNonEmptyText({std::nullopt, QStringLiteral("\t")}).has_value());
    }

    // Configured wins over the online flag, so a configured DAC that is offline does not read as
    // offline.
    void readsStatus_data() {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("online");
        // Held as an int, so the enum needs no metatype declaration.
        QTest::addColumn<int>("status");
        QTest::newRow("configured and offline") << true << false << int(DacCardRules::Status::configured);
        QTest::newRow("configured and online") << true << true << int(DacCardRules::Status::configured);
        QTest::newRow("online") << false << true << int(DacCardRules::Status::online);
        QTest::newRow("offline") << false << false << int(DacCardRules::Status::offline);
    }
    void readsStatus() {
        QFETCH(bool, configured);
        QFETCH(bool, online);
        QFETCH(int, status);
        QCOMPARE(int(DacCardRules::status(configured, online)), status);
    }

    // The percentage maps linearly to -60 to 0 dB: volume * 0.6 - 60, rounded to whole decibels
    // with halves away from zero. So 12.5 gives 7.5 - 60 = -52.5, shown as -53. Volumes outside 0
    // to 100 are clamped, so 130 reads like 100. At 99.5 the value is -0.3, which must read as 0
    // dB without a minus sign.
    void labelsVolumeInDecibels_data() {
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0.0 << "-60 dB";
        QTest::newRow("50") << 50.0 << "-30 dB";
        QTest::newRow("99") << 99.0 << "-1 dB";
        QTest::newRow("100") << 100.0 << "0 dB";
        QTest::newRow("above range") << 130.0 << "0 dB";
        QTest::newRow("below range") << -4.0 << "-60 dB";
        QTest::newRow("half away from zero") << 12.5 << "-53 dB";
        QTest::newRow("close to full") << 99.5 << "0 dB";
    }
    void labelsVolumeInDecibels() {
        QFETCH(double, volume);
        QFETCH(QString, label);
        QCOMPARE(DacCardRules::volumeDbLabel(volume), label);
    }

    // During a drag the finger's value of 20 is shown and the service's 70 ignored, so a report
    // arriving meanwhile does not move the slider. Outside a drag the service's value counts,
    // limited to 100.
    void showsTheDragValueOnlyWhileDragging() {
        QCOMPARE(DacCardRules::shownVolume(true, 20, 70), 20.0);
        QCOMPARE(DacCardRules::shownVolume(false, 20, 70), 70.0);
        QCOMPARE(DacCardRules::shownVolume(false, 20, 140), 100.0);
    }

    // The key joins address, port and serial. The last colon stays without a serial, so the key of
    // an entry changes once its serial becomes known.
    void keysTheSettingsPage() {
        ServiceInfo e = dacRulesEntry("DAC-ZOD1", QStringLiteral("DAC-ZOD1"));
        QCOMPARE(DacCardRules::settingsPageKey(e), QStringLiteral("10.0.0.5:80:"));
        e.sn = QStringLiteral("SN1");
        QCOMPARE(DacCardRules::settingsPageKey(e), QStringLiteral("10.0.0.5:80:SN1"));
    }

    // A missing or empty reason and a cancelled step give the fallback. The provider's known
    // messages are translated by comparing them with its constants; for zh they come out
    // unchanged, because the constants already hold that text. Anything else, such as HTTP 403, is
    // the DAC's own wording and passes through in every language.
    void failuresReadInTheUsersLanguage_data() {
        using Reason = std::optional<QString>;
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no reason") << Reason() << "de" << "fallback";
        QTest::newRow("empty reason") << Reason("") << "de" << "fallback";
        QTest::newRow("cancelled step") << Reason(DacDeviceProvider::kChainCancelledMessage) << "de" << "fallback";
        QTest::newRow("unreachable, de")
            << Reason(DacDeviceProvider::kUnreachableMessage) << "de"
            << "Der DAC ist vorübergehend nicht erreichbar. Bitte stellen Sie sicher, dass Telefon und Gerät im "
               "selben WLAN sind, und versuchen Sie es erneut";
        QTest::newRow("unreachable, zh") << Reason(DacDeviceProvider::kUnreachableMessage) << "zh"
                                         << DacDeviceProvider::kUnreachableMessage;
        QTest::newRow("no address, en")
            << Reason(DacDeviceProvider::kMissingHostMessage) << "en"
            << "The DAC's Bluetooth address is missing. Please set up its network again, then connect";
        QTest::newRow("no address, zh") << Reason(DacDeviceProvider::kMissingHostMessage) << "zh"
                                        << DacDeviceProvider::kMissingHostMessage;
        QTest::newRow("the DAC's own words") << Reason("HTTP 403") << "de" << "HTTP 403";
    }
    void failuresReadInTheUsersLanguage() {
        QFETCH(std::optional<QString>, reason);
        QFETCH(QString, language);
        // QTEST compares with the column named here, so that column needs no QFETCH.
        QTEST(DacCardRules::failureText(reason, "fallback", lookupS(language)), "shown");
    }
};

// Runs without a GUI application: the rules return text and resource paths and draw nothing.
QTEST_GUILESS_MAIN(TestDacCardRules)
#include "tst_dac_card_rules.moc"
