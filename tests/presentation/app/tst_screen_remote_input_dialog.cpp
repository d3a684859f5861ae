/*
 * Takes one dialog in one window through a series of requests: a password that is refused and then
 * accepted, a set of text selections, and a multi-line note. Each request enters as a scripted
 * poll answer to the rig's controller, and the dialog opens and closes by following that
 * controller. Presses on the dialog go back through the controller to the scripted player, which
 * records them as text in its calls. As window and dialog are shared, every step waits for the
 * dialog to close before the next request is sent.
 */
#include "core/async/async_latch.h"
#include "my_app.h"
#include "presentation/app/remote_input_controller.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "qml_warning_guard.h"
#include "screen_capture.h"
#include "scripted_remote_input.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Two controllers meet here: remoteInput, the rig's, drives the dialog, while appRemoteInput only
// exposes the one the app registers, so that the test can compare it.
const char* const kRemoteInputWindowQml = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    required property var remoteInput
    readonly property var appRemoteInput: RemoteInputController
    width: 480; height: 360; visible: true
    color: "#0E0F13"
    Material.theme: Material.Dark
    Material.accent: "#4C8DFF"
    RemoteInputDialog { objectName: "dialog"; controller: remoteInput }
}
)";

// The controller goes in as an initial property because remoteInput is required: creation fails if
// it is missing at that point. The caller owns the window, while engine and controller are
// borrowed and must outlive it. If creation fails, the errors are logged and the result is null.
std::unique_ptr<QQuickWindow> openWindow(QQmlEngine& engine, RemoteInputController& controller) {
    QQmlComponent component(&engine);
    component.setData(kRemoteInputWindowQml, QUrl());
    QObject* created = component.createWithInitialProperties({{"remoteInput", QVariant::fromValue(&controller)}});
    if (!created) qWarning() << component.errorString();
    return std::unique_ptr<QQuickWindow>(qobject_cast<QQuickWindow*>(created));
}

// A named part of the dialog (its items hang under the popup, not the window's content).
QObject* part(QObject* dialog, const char* name) { return dialog->findChild<QObject*>(QLatin1String(name)); }

}  // namespace

// The typing dialog over a window, driven by a controller on a scripted player.
class TestScreenRemoteInputDialog : public QObject {
    Q_OBJECT

private slots:
    void dialogFollowsTheRequest() {
        PluginRegistry registry;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
        MyApp app(registry, {"en", "US"});
        // Locals are destroyed in reverse order: the window goes first, then the engine, then the
        // rig whose controller the window's bindings use.
        RemoteInputRig rig;
        QQmlEngine engine;
        QmlWarningGuard::install();
        engine.addImportPath(QStringLiteral("qrc:/"));
        std::unique_ptr<QQuickWindow> window = openWindow(engine, rig.controller);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The one the app mounts is the root's.
        QCOMPARE(window->property("appRemoteInput").value<QObject*>(), &app.remoteInput());
        QObject* dialog = window->findChild<QObject*>("dialog");
        QVERIFY(dialog);
        QVERIFY(!dialog->property("visible").toBool());

        RemoteInputEvent password = inputEvent("remote_input_request", "r1");
        password.inputType = "password";
        password.currentText = "";
        rig.pollOnce(pollAnswer(1, password));
        // opened turns true only when the enter transition has ended, so the capture below shows
        // the finished dialog.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QObject* field = part(dialog, "remoteInputSingleLine");
        QVERIFY(field);
        QCOMPARE(field->property("echoMode").toInt(), 2);  // TextInput.Password
        QVERIFY(!ScreenCapture::save(window.get(), "remote_input_password_480x360").isEmpty());

        // Typed and sent; the player refuses: the dialog stays with its message.
        field->setProperty("text", "home-wifi");
        rig.player.submitOk = false;
        QObject* send = part(dialog, "remoteInputSend");
        QVERIFY(send);
        // Emits the button's signal directly, without a mouse or a hit test. That would work on a
        // disabled button too, which is why the enabled state is checked on its own further down.
        QMetaObject::invokeMethod(send, "clicked");
        QTRY_VERIFY(rig.controller.fieldChanged());
        // The last call must carry this request's id and exactly the text put into the field.
        QCOMPARE(rig.player.calls.last(), QString("submit(r1,tok-r1,4,home-wifi)"));
        QVERIFY(part(dialog, "remoteInputFieldChanged")->property("visible").toBool());
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!ScreenCapture::save(window.get(), "remote_input_field_changed_480x360").isEmpty());

        // Accepted, while the player takes its time: the error is gone, a
        // progress bar runs and nothing can be pressed until it answers.
        rig.player.submitOk = true;
        // The latch holds back the player's answer, so the sending state stays until open() is
        // called and can be checked without a race.
        rig.player.submitGate = AsyncLatch::create();
        QMetaObject::invokeMethod(send, "clicked");
        QTRY_VERIFY(part(dialog, "remoteInputProgress")->property("visible").toBool());
        // The message of the refused try has to go as soon as the new one is under way, not only
        // when it succeeds.
        QVERIFY(!part(dialog, "remoteInputFieldChanged")->property("visible").toBool());
        QVERIFY(!send->property("enabled").toBool());
        QVERIFY(!part(dialog, "remoteInputCancel")->property("enabled").toBool());
        QVERIFY(!field->property("enabled").toBool());
        QVERIFY(!ScreenCapture::save(window.get(), "remote_input_sending_480x360").isEmpty());
        rig.player.submitGate->open();
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!part(dialog, "remoteInputProgress")->property("visible").toBool());
        rig.player.submitGate.reset();

        // The player's selection is what the field opens with; a request
        // without one puts the cursor at the beginning.
        struct Case { qint64 start, end; int selStart, selEnd, cursor; };
        // "hello world" has 11 characters. 6..11 selects "world" with the cursor at its end. 3..1
        // ends before it starts and shrinks to a cursor at 3. 2..99 is cut to 2..11. -1..-1 stands
        // for no selection and gives 0.
        const QList<Case> cases{{6, 11, 6, 11, 11}, {3, 1, 3, 3, 3}, {2, 99, 2, 11, 11}, {-1, -1, 0, 0, 0}};
        // Numbers both the request id and the poll answer, so the cases are s10 to s13 and none
        // looks like a repeat of the one before.
        int cursor = 10;
        for (const Case& c : cases) {
            RemoteInputEvent search = inputEvent("remote_input_request", QStringLiteral("s%1").arg(cursor));
            search.currentText = "hello world";
            search.selectionStart = c.start;
            search.selectionEnd = c.end;
            rig.pollOnce(pollAnswer(cursor++, search));
            QTRY_VERIFY(dialog->property("opened").toBool());
            // The cases share one test function, so a failed check names its case by this label,
            // such as "3..1".
            const QString row = QStringLiteral("%1..%2").arg(c.start).arg(c.end);
            QCOMPARE(field->property("text").toString(), QString("hello world"));
            QVERIFY2(field->property("selectionStart").toInt() == c.selStart, qPrintable(row));
            QVERIFY2(field->property("selectionEnd").toInt() == c.selEnd, qPrintable(row));
            QVERIFY2(field->property("cursorPosition").toInt() == c.cursor, qPrintable(row));
            if (c.start == 6) QVERIFY(!ScreenCapture::save(window.get(), "remote_input_selection_480x360").isEmpty());
            QMetaObject::invokeMethod(part(dialog, "remoteInputCancel"), "clicked");
            // Without this wait the next case could find the old dialog still open and read the
            // previous selection.
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }

        // A multi-line field opens with the player's text.
        RemoteInputEvent note = inputEvent("remote_input_request", "r2");
        note.multiline = true;
        note.currentText = "Living room\nshelf";
        rig.pollOnce(pollAnswer(2, note));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(part(dialog, "remoteInputMultiLine")->property("text").toString(), QString("Living room\nshelf"));
        // The single-line field still exists in this mode and is found by name; it is only hidden.
        QVERIFY(!part(dialog, "remoteInputSingleLine")->property("visible").toBool());
        QVERIFY(!ScreenCapture::save(window.get(), "remote_input_multiline_480x360").isEmpty());

        QMetaObject::invokeMethod(part(dialog, "remoteInputCancel"), "clicked");
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // Cancelling is not just local: the player is told, with the id of the request that was
        // open.
        QCOMPARE(rig.player.calls.last(), QString("cancel(r2)"));
    }
};

QTEST_MAIN(TestScreenRemoteInputDialog)
#include "tst_screen_remote_input_dialog.moc"
