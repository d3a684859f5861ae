/*
 * Checks how the single IP address in a player's network info ends up on the Wi-Fi or the Ethernet
 * card of the network settings page. The table test calls the controller's mapping directly, with
 * no page loaded. The other tests load the real QML page through SettingsPageStage and read its
 * labels by object name. The stage's device info is the shared state: a test fills it before
 * start(), and a later change reaches the page through a new request on the provider.
 */
#include "generated/l10n/qml_catalogue.h"
#include "presentation/screens/device/network_settings_controller.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include "settings_page_stage.h"
#include <QQuickItem>
#include <QTest>

using Addresses = NetworkSettingsController::Addresses;

class TestScreenNetworkSettings : public QObject {
    Q_OBJECT

private slots:
    // The one address goes to the card of the link it belongs to; MACs always show.
    void addressFollowsTheLink_data() {
        QTest::addColumn<bool>("wifi");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QStringList>("expected");  // Wi-Fi IP, Wi-Fi MAC, Ethernet IP, Ethernet MAC
        QTest::newRow("wifi") << true << "192.168.1.20" << QStringList{"192.168.1.20", "aa:01", "", "bb:02"};
        QTest::newRow("wired") << false << "192.168.1.20" << QStringList{"", "aa:01", "192.168.1.20", "bb:02"};
        // With Wi-Fi up but no address yet, both IP slots stay empty while both MACs are still
        // given, so an empty address must not spill over to the Ethernet card.
        QTest::newRow("wifi without address") << true << "" << QStringList{"", "aa:01", "", "bb:02"};
    }
    void addressFollowsTheLink() {
        QFETCH(bool, wifi);
        QFETCH(QString, ip);
        QFETCH(QStringList, expected);
        // Starting from empty data leaves the four network fields below as the only input that
        // differs from the defaults.
        DeviceSettingsInfo info{200, QStringLiteral("getInfo"), DeviceInfoData::empty()};
        info.data.network.isWifiConnected = wifi;
        info.data.network.ipAddress = ip;
        info.data.network.wlanMacAddress = QStringLiteral("aa:01");
        info.data.network.ethMacAddress = QStringLiteral("bb:02");
        const Addresses a = NetworkSettingsController::addressesOf(info);
        QCOMPARE((QStringList{a.wifiIp, a.wifiMac, a.ethernetIp, a.ethernetMac}), expected);
        // Having no device info at all must give default Addresses rather than fail. This does not
        // depend on the row, so it is repeated for each one.
        QCOMPARE(NetworkSettingsController::addressesOf(std::nullopt), Addresses{});
    }

    void screens_data() { QmlScreenStage::addLanguageWindowSizes(); }
    void screens() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SettingsPageStage s;
        // A reference into the stage's device, not a copy: the write to isWifiConnected further
        // down changes what the provider's next request finds.
        auto& net = s.device.info.data.network;
        net.isWifiConnected = true;
        net.ipAddress = QStringLiteral("192.168.1.20");
        net.wlanMacAddress = QStringLiteral("3C:7A:8A:10:22:01");
        net.ethMacAddress = QStringLiteral("3C:7A:8A:10:22:02");
        QVERIFY(s.start(QStringLiteral("qrc:/Vessany/presentation/screens/device/NetworkSettingsScreen.qml"), size, language));
        // Taken from the running app's catalogue, so the same comparisons hold in each language of
        // the table.
        const QString notConnected = s.screen.app().catalogue().message("networkNotConnected");
        // The labels fill some time after the page is up. Once this one has its address, the next
        // two are compared without waiting.
        QTRY_COMPARE(s.item("wifiCard-ip")->property("text").toString(), QString("192.168.1.20"));
        QCOMPARE(s.item("ethernetCard-ip")->property("text").toString(), notConnected);
        QCOMPARE(s.item("ethernetCard-mac")->property("text").toString(), QString("3C:7A:8A:10:22:02"));
        // Every label reads whole.
        for (const char* label : {"wifiCard-ip-label", "wifiCard-mac-label", "ethernetCard-ip-label", "ethernetCard-mac-label"})
            QVERIFY2(!s.item(label)->property("truncated").toBool(), label);
        // Each card's name and picture stand at the side the page reads from.
        for (const char* card : {"wifiCard", "ethernetCard"}) {
            QQuickItem* frame = s.item(card);
            QQuickItem* heading = s.item(QString::fromLatin1(card) + "-heading");
            // The heading's box is put into the card's own coordinates, which makes the margin
            // independent of where the card stands. Arabic mirrors the page: on a card 388 wide
            // the heading's right edge must be at 372, while in other languages its left edge is
            // at 16.
            const QRectF box = heading->mapRectToItem(frame, QRectF(0, 0, heading->width(), heading->height()));
            if (language == QLatin1String("ar")) QCOMPARE(box.right(), frame->width() - 16);
            else QCOMPARE(box.left(), 16.0);
        }
        QVERIFY(!s.shot("network_settings_" + suffix).isEmpty());

        // The page follows the provider: a wired link moves the address.
        net.isWifiConnected = false;
        // Only a result of true counts here: an empty optional or false would mean that the new
        // link state was not read, and the label checks below would prove nothing.
        QCOMPARE(QmlItemSearch::awaitTask(s.provider->requestDeviceSettings()), std::optional<bool>(true));
        QTRY_COMPARE(s.item("ethernetCard-ip")->property("text").toString(), QString("192.168.1.20"));
        // The address has to leave the Wi-Fi card as well as appear on the Ethernet card, or one
        // address would be shown for two links.
        QCOMPARE(s.item("wifiCard-ip")->property("text").toString(), notConnected);
    }

    // A window too low for both cards: the page scrolls far enough to show the Ethernet card whole.
    void lowWindowScrollsToTheLastCard() {
        SettingsPageStage s;
        QVERIFY(s.start(QStringLiteral("qrc:/Vessany/presentation/screens/device/NetworkSettingsScreen.qml"), QSize(720, 200)));
        QQuickItem* ethernet = s.item("ethernetCard-mac");
        // The item is looked up once, so a missing one fails here instead of being dereferenced in
        // the lambda below. Waiting for its text also means the line has its real height before it
        // is measured.
        QTRY_VERIFY(ethernet && !ethernet->property("text").toString().isEmpty());
        // Worked out anew on each call, since scrolling moves the item within the scene.
        const auto bottom = [&] { return ethernet->mapToScene(QPointF(0, ethernet->height())).y(); };
        // Guards the test's own premise: if the card already fitted into the 200 pixels, the check
        // after scrolling would pass without any scrolling.
        QVERIFY2(bottom() > s.window->height(), "the window is meant to be too low for both cards");
        QuickItems::scrollIntoView(ethernet);
        QTRY_VERIFY2(bottom() <= s.window->height(), qPrintable(QString::number(bottom())));
        QVERIFY(!s.shot("network_settings_low_scrolled").isEmpty());
    }
};

QTEST_MAIN(TestScreenNetworkSettings)
#include "tst_screen_network_settings.moc"
