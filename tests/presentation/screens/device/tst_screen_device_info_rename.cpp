/*
 * Checks renaming the player from its information page, from the typed text to the command sent
 * and the name shown afterwards. Three tests run the page over RenameStage, with a fake settings
 * device and a clock the test moves by hand; the last one runs the whole app against a fake player
 * and follows the name into the session and the saved history. A name passes through three stages:
 * the dialog accepts or refuses it, the player answers, and the page picks up that answer when its
 * clock moves on. The tests look at each stage before they set off the next.
 */
#include "data/services/preferences/preferences_utils.h"
#include "connectable_player.h"
#include "drawn_pixels.h"
#include "data/services/session/device_session.h"
#include "fake_player.h"
#include "fake_settings_device.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include "settings_page_stage.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Renaming the player from its information page: the name is checked in the
// dialog, sent as the settings command, and shown only once the player took it.
namespace {
const QString kRenameDeviceInfoPage = QStringLiteral("qrc:/Vessany/presentation/screens/device/DeviceInfoScreen.qml");

// Adds to the shared settings stage what a rename needs: a known player, typing into the dialog,
// and reading back the commands and toasts.
struct RenameStage : SettingsPageStage {
    // The player's details are written before start(), so the page's first read already brings
    // them. `about` is a reference, so these lines change the fake device itself. The model is in
    // lower case on purpose, for the check of the drawing.
    bool open(QSize size, const QString& language = QStringLiteral("en")) {
        auto& about = device.info.data.about;
        about.deviceModel = QStringLiteral("vsn-dmp pro");
        about.deviceName = QStringLiteral("Living Room");
        about.softwareVersion = QStringLiteral("2.4.1");
        return start(kRenameDeviceInfoPage, size, language);
    }
    QString shownName() const { return item("deviceInfoName-value")->property("text").toString(); }
    bool press(const QString& name) { return QuickItems::pressWhereDrawn(window, name); }
    // Opens the dialog, waits up to 5 s for its field, replaces the whole text and confirms. True
    // means that the presses landed, not that the name was accepted: a refused name gives true as
    // well.
    bool typeName(const QString& text) {
        if (!press("deviceInfoName") || !QTest::qWaitFor([&] { return item("name-input-field"); }, 5000)) return false;
        item("name-input-field")->setProperty("text", text);
        return press("name-input-confirm");
    }
    // The names sent to the player, in the order of the commands; other commands are skipped. An
    // empty list means that no rename left the page.
    QStringList renames() const {
        QStringList names;
        for (const QJsonObject& c : commands())
            if (c.value("operate").toString() == u"modifyDeviceName") names << c.value("modifyDeviceName").toString();
        return names;
    }
    bool toastShown(const QString& text) {
        return QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(text); }, 5000);
    }
};
}  // namespace

class TestScreenDeviceInfoRename : public QObject {
    Q_OBJECT

private slots:
    void refusalsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("only spaces") << "   " << "Device name cannot be empty";
        QTest::newRow("Han character") << QString::fromUtf8("Den \u4E66\u623F") << "Device name cannot contain Chinese characters";
        QTest::newRow("control character") << "Den\tRoom" << "Device name cannot contain control characters";
        // Without its blanks this is "Living Room", the name already in use, so it must be refused
        // as unchanged and not sent as a new one.
        QTest::newRow("current name, padded") << "  Living Room " << "Device name is same as current, no change needed";
    }
    void refusalsKeepTheDialogOpen() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        RenameStage s;
        QVERIFY(s.open(QSize(420, 860)));
        QTRY_COMPARE(s.shownName(), QString("Living Room"));
        QVERIFY(s.typeName(typed));
        QVERIFY(s.toastShown(message));
        QVERIFY(s.item("name-input-field"));
        // Looked at after the toast, when the dialog has already given its verdict, so an empty
        // list means the name was held back.
        QVERIFY(s.renames().isEmpty());
    }

    void acceptedNameShowsOnceConfirmed_data() { QmlScreenStage::addLanguageWindowSizes(); }
    // Follows one accepted name through its stages: the dialog with the current name filled in,
    // the command, the player's answer, and the page after it has read that answer.
    void acceptedNameShowsOnceConfirmed() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        RenameStage s;
        QVERIFY(s.open(size, language));
        QTRY_COMPARE(s.shownName(), QString("Living Room"));
        // The reported model, in any case, picks its family's drawing.
        QCOMPARE(s.item("deviceInfoImage")->property("source").toUrl(),
                 QUrl("qrc:/Vessany/assets/images/models/player.svg"));
        QTRY_COMPARE(s.item("deviceInfoImage")->property("status").toInt(), 1 /* Image.Ready */);
        QVERIFY(s.press("deviceInfoName"));
        QTRY_VERIFY(s.item("name-input-field"));
        QCOMPARE(s.item("name-input-field")->property("text").toString(), QString("Living Room"));
        QVERIFY(!s.shot("device_info_rename_dialog_" + suffix).isEmpty());
        // The name stands inside the field's box, clear of both its edges (no letter touches the frame).
        QQuickItem* field = s.item("name-input-field");
        // The dialog must have come to rest before the window is grabbed, or the picture and the
        // field's area would not match.
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QImage drawn = s.window->grabWindow();
        const QRectF box = DrawnPixels::areaOf(s.window, field);
        // Two strips, each 8 wide and 14 high, centred on the field's middle line and 2 inside its
        // edges. For a box from 100 to 300 they cover 102 to 110 and 290 to 298, and both must
        // hold no drawing.
        for (const qreal x : {box.left() + 2, box.right() - 10}) {
            const QRectF strip(x, box.center().y() - 7, 8, 14);
            QVERIFY2(DrawnPixels::blank(drawn, strip), qPrintable(QStringLiteral("letters at x %1").arg(x)));
        }
        // Typed with blanks on both sides; the command must carry just "Study".
        s.item("name-input-field")->setProperty("text", "  Study  ");
        QVERIFY(s.press("name-input-confirm"));
        QTRY_VERIFY(!s.item("name-input-field"));
        QTRY_COMPARE(s.renames(), QStringList{"Study"});
        // The player took it; the page still shows the old name until it reads the answer.
        QTRY_COMPARE(s.provider->modifyDeviceNameResult(), QString("success"));
        // The page waits on the test's clock, which has not moved since the answer came. That
        // makes the moment between answer and display steady enough to check.
        QCOMPARE(s.shownName(), QString("Living Room"));
        s.api.clock.advance(500);
        QVERIFY(s.toastShown(s.screen.app().catalogue().message("toastDeviceNameChangedSuccess")));
        QTRY_COMPARE(s.shownName(), QString("Study"));
        // The page clears the result once it has shown it, so the same answer is not announced
        // again.
        QCOMPARE(s.provider->modifyDeviceNameResult(), QString());
        QVERIFY(!s.shot("device_info_renamed_" + suffix).isEmpty());
    }

    // Neither link takes the command: the page says so and keeps the old name.
    void refusedByThePlayer() {
        RenameStage s;
        QVERIFY(s.open(QSize(1180, 820)));
        QTRY_COMPARE(s.shownName(), QString("Living Room"));
        // Set after the page has opened, so the first read is not touched. The command still
        // reaches the player and is recorded, which is why the list below holds "Study" although
        // the rename fails.
        s.device.acceptCommands = false;
        QVERIFY(s.typeName("Study"));
        QTRY_COMPARE(s.renames(), QStringList{"Study"});
        QTRY_COMPARE(s.provider->modifyDeviceNameResult(), QString("fail"));
        s.api.clock.advance(500);
        QVERIFY(s.toastShown("Failed to change device name"));
        QCOMPARE(s.shownName(), QString("Living Room"));
    }

    // Over the real app: the player that took the name is known by it in the
    // session and in the saved device history.
    void acceptedNameReachesSessionAndHistory() {
        // The fakes are declared before `qml` and so outlive it: the app is torn down while its
        // player still exists.
        FakePlayer player;
        FakeSettingsDevice device;
        device.info.data.about.deviceModel = QStringLiteral("VSN-DMP");
        device.info.data.about.deviceName = QStringLiteral("Den");
        QmlScreenStage qml{QmlScreenStage::loopbackIsLan(), LocaleProvider::Locale{"en", "US"}};
        QVERIFY(player.start());
        answerAsConnectablePlayer(player, "SN-RN1", "Den");
        device.install(player);
        MyApp& app = qml.app();
        // Compared with an optional holding true, so a task that gave no result fails here just
        // like a refused connection.
        QCOMPARE(QmlItemSearch::awaitTask(app.deviceSession().connectToDeviceByIp(player.host())), std::optional<bool>(true));
        QCOMPARE(app.deviceSession().currentDeviceName(), QString("Den"));

        QQuickWindow* window = qml.show(QmlScreenStage::mirroringShellWindow(4), QSize(1180, 820));
        QVERIFY2(window, qPrintable(qml.errorString()));
        auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
        QVERIFY(shell);
        QVERIFY(app.appNavigator().push(shell, QStringLiteral("DeviceInfoScreen"), {{"rootNavigator", true}}));
        const auto item = [&](const QString& name) { return QmlItemSearch::find(window->contentItem(), name); };
        // The expression is evaluated again and again while the page comes up, so it has to cope
        // with the row not being there yet.
        QTRY_COMPARE_WITH_TIMEOUT(item("deviceInfoName-value") ? item("deviceInfoName-value")->property("text").toString()
                                                              : QString(),
                                  QString("Den"), 15000);

        // The press may land while the page still slides in: press until the dialog shows.
        QVERIFY(QTest::qWaitFor([&] {
            // Presses only while the dialog is missing, so that a repeated press does not land on
            // the dialog itself. Each press gets 1 s to show it, within 15 s in all.
            if (!item("name-input-field")) QuickItems::pressWhereDrawn(window, "deviceInfoName");
            return QTest::qWaitFor([&] { return item("name-input-field") != nullptr; }, 1000);
        }, 15000));
        item("name-input-field")->setProperty("text", "Study");
        QVERIFY(QuickItems::pressWhereDrawn(window, "name-input-confirm"));

        QTRY_COMPARE_WITH_TIMEOUT(app.deviceSession().currentDeviceName(), QString("Study"), 15000);
        QStringList names;
        for (const QByteArray& body : FakeSettingsDevice::commandBodies(player)) {
            const QJsonObject c = QJsonDocument::fromJson(body).object();
            if (c.value("operate").toString() == u"modifyDeviceName") names << c.value("modifyDeviceName").toString();
        }
        // Exactly one rename, however many presses it took to open the dialog.
        QCOMPARE(names, QStringList{"Study"});
        const QList<QJsonObject> history = app.preferences().getRecentDevices();
        // first() must not be called on an empty list, so this check has to come before it.
        QVERIFY(!history.isEmpty());
        QCOMPARE(history.first().value("name").toString(), QString("Study"));
        // The last connected device is read separately from the history, so both must carry the
        // new name. With no saved device the name comes out empty and the comparison fails.
        QCOMPARE(app.preferences().getLastConnectedDevice().value_or(QJsonObject()).value("name").toString(),
                 QString("Study"));
        QTRY_COMPARE(item("deviceInfoName-value")->property("text").toString(), QString("Study"));
    }
};

QTEST_MAIN(TestScreenDeviceInfoRename)
#include "tst_screen_device_info_rename.moc"
