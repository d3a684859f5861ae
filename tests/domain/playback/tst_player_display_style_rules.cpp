/*
 * Tests the rules that turn a device's answer into message keys, a list of styles and an image
 * width. Each of the three tables feeds the method it is named after. Enum values go through the
 * tables as ints and are cast back before the rules are called. Outcomes are compared as message
 * keys, not as displayed text, so translations do not matter here.
 */
#include "domain/playback/player_display_style_rules.h"
#include <QTest>

using S = PlayerDisplayCommandStatus;
namespace Rules = PlayerDisplayStyleRules;

// What the display sheets offer and say for each outcome the device gives.
class TestPlayerDisplayStyleRules : public QObject {
    Q_OBJECT
private slots:
    // The error code is read before the status; the two sheets differ in
    // which codes they name and in which order.
    void outcomeMessages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("playback");
        QTest::addColumn<QString>("vu");
        // With an empty code the status alone picks the message, and the two sheets already differ
        // on success.
        QTest::newRow("applied") << int(S::applied) << "" << "deviceNowDisplaying" << "vuDisplayApplied";
        QTest::newRow("submitted") << int(S::submitted) << "" << "playbackDisplaySubmitted" << "playbackDisplaySubmitted";
        QTest::newRow("unsupported") << int(S::unsupported) << "" << "deviceFirmwareTooOldForFeature"
                                     << "deviceFirmwareTooOldForFeature";
        QTest::newRow("failed") << int(S::failed) << "" << "operationFailedRetry" << "operationFailedRetry";
        QTest::newRow("unconfirmed") << int(S::unconfirmed) << "" << "playbackDisplayUnconfirmed"
                                     << "playbackDisplayUnconfirmed";
        // The code overrides the general retry message of a failed status. The second sheet gives
        // an empty key for a lost or changed device, so a caller has to expect no message.
        QTest::newRow("not connected") << int(S::failed) << "DEVICE_NOT_CONNECTED" << "deviceNotConnectedError" << "";
        QTest::newRow("device changed") << int(S::failed) << "DEVICE_CHANGED" << "deviceNotConnectedError" << "";
        // Named by the first sheet only; the second falls back to the failed status and its retry
        // message.
        QTest::newRow("probe failed") << int(S::failed) << "CAPABILITY_PROBE_FAILED" << "playbackDisplayCapabilityFailed"
                                      << "operationFailedRetry";
        QTest::newRow("busy") << int(S::failed) << "DEVICE_BUSY" << "playbackDisplayBusy" << "playbackDisplayBusy";
        // The busy code wins over the unconfirmed status in both sheets.
        QTest::newRow("display busy") << int(S::unconfirmed) << "PLAYER_DISPLAY_BUSY" << "playbackDisplayBusy"
                                      << "playbackDisplayBusy";
        // The reverse of the probe row: here the second sheet names the code, while the first
        // ignores it and reports the unsupported status.
        QTest::newRow("style refused") << int(S::unsupported) << "UNSUPPORTED_VU_STYLE" << "deviceFirmwareTooOldForFeature"
                                       << "vuDisplayStyleUnsupported";
        QTest::newRow("player missing") << int(S::failed) << "PLAYER_NOT_INSTALLED" << "playbackDisplayPlayerMissing"
                                        << "playbackDisplayPlayerMissing";
        // A code neither sheet knows must not hide the status, so an applied command still reads
        // as a success.
        QTest::newRow("unknown code") << int(S::applied) << "SOMETHING_ELSE" << "deviceNowDisplaying" << "vuDisplayApplied";
    }
    void outcomeMessages() {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QString, playback);
        QFETCH(QString, vu);
        // An empty cell becomes a missing code, not an empty one, which is how a result without an
        // error is passed.
        PlayerDisplayCommandResult result{S(status), code.isEmpty() ? std::nullopt : std::optional<QString>(code)};
        QCOMPARE(Rules::playbackStyleMessageKey(result), playback);
        QCOMPARE(Rules::vuStyleMessageKey(result), vu);
    }

    // Only styles both the app has a picture of and the device lists, in the
    // app's order; nothing unless the catalogue is available.
    void offeredVuStyles_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("device");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("message");
        // The device lists twin before classic, yet classic comes first because the app's list
        // sets the order.
        QTest::newRow("device order ignored") << int(VuDisplayStylesStatus::available) << QStringList{"twin", "classic"}
                                              << QStringList{"classic", "twin"} << "";
        // "needle" is dropped silently: something is left to offer, so no message appears.
        QTest::newRow("unknown to the app") << int(VuDisplayStylesStatus::available) << QStringList{"needle", "bar"}
                                            << QStringList{"bar"} << "";
        // The catalogue was read, but nothing in it is known to the app, which has its own
        // message, separate from a failed or unsupported read.
        QTest::newRow("none known") << int(VuDisplayStylesStatus::available) << QStringList{"needle"} << QStringList{}
                                    << "vuDisplayEmpty";
        // The device's list is filled here and in the next row, which proves that the status is
        // checked before the styles.
        QTest::newRow("no catalogue") << int(VuDisplayStylesStatus::unsupported) << QStringList{"classic"}
                                      << QStringList{} << "deviceFirmwareTooOldForFeature";
        QTest::newRow("failed") << int(VuDisplayStylesStatus::failed) << QStringList{"classic"} << QStringList{}
                                << "vuDisplayListFailed";
    }
    void offeredVuStyles() {
        QFETCH(int, status);
        QFETCH(QStringList, device);
        QFETCH(QStringList, offered);
        QFETCH(QString, message);
        // Four known styles in a fixed order; "midnight" is in no device list, so offering it
        // would fail every row.
        const QList<VuDisplayStyle> app{{"classic", 1, "assets/images/vu_style_1_classic.svg"},
                                        {"midnight", 2, "assets/images/vu_style_2_midnight.svg"},
                                        {"twin", 3, "assets/images/vu_style_3_twin.svg"},
                                        {"bar", 4, "assets/images/vu_style_4_bar.svg"}};
        VuDisplayStylesResult catalogue;
        catalogue.status = VuDisplayStylesStatus(status);
        catalogue.styles = device;
        QStringList ids;
        for (const VuDisplayStyle& s : Rules::visibleVuStyles(app, catalogue)) ids << s.id;
        QCOMPARE(ids, offered);
        // The message depends on whether the filtered list has entries, so it has to be asked
        // after the styles have been worked out.
        QCOMPARE(Rules::vuCatalogueMessageKey(catalogue, !ids.isEmpty()), message);
    }

    void previewDecodeWidth_data() {
        QTest::addColumn<double>("tile");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("pixels");
        // 100.2 × 2 is 200.4, which goes up to 201 so that the picture is not decoded narrower
        // than its tile.
        QTest::newRow("rounded up") << 100.2 << 2.0 << 201;
        // The product would be 1800; the expected 528 shows that the decode width has an upper
        // bound.
        QTest::newRow("wide tile on a 3x screen") << 600.0 << 3.0 << 528;
        // A tile not yet laid out has width 0, and the result stays at 1 so that a decoder is
        // never asked for an empty image.
        QTest::newRow("no width") << 0.0 << 2.0 << 1;
    }
    void previewDecodeWidth() {
        QFETCH(double, tile);
        QFETCH(double, ratio);
        QFETCH(int, pixels);
        QCOMPARE(Rules::previewDecodeWidth(tile, ratio), pixels);
    }
};

QTEST_GUILESS_MAIN(TestPlayerDisplayStyleRules)
#include "tst_player_display_style_rules.moc"
