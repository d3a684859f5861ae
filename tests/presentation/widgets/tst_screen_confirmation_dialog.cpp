/*
 * Opens the dialog alone in a window for each row, checks which item holds the keyboard focus,
 * presses Return and reads the answer from the dialog's signal. Focus is compared before the key
 * goes out, so a failure tells a wrong starting button from a wrong answer.
 */
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
const char kConfirmationWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        AppConfirmationDialog {
            objectName: "underTest"
            title: "Copy the address?"
            confirmLabel: "Copy"
            confirmationKind: AppConfirmationDialog.%1
        }
    }
)";
}  // namespace

// Enter on the first frame of the shared dialog: a plain question answers
// yes, a destructive one presses its ringed Cancel.
class TestScreenConfirmationDialog : public QObject {
    Q_OBJECT
private slots:
    void enterOnTheFirstFrame_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("yes");
        QTest::newRow("plain") << QByteArray("Plain") << QString("appConfirmationConfirm") << true;
        QTest::newRow("destructive") << QByteArray("Destructive") << QString("appConfirmationCancel") << false;
    }
    void enterOnTheFirstFrame() {
        QFETCH(QByteArray, kind);
        QFETCH(QString, focused);
        QFETCH(bool, yes);
        QmlScreenStage stage;
        // The row's kind completes the enum name in the QML: "Plain" gives
        // `AppConfirmationDialog.Plain`.
        QQuickWindow* window = stage.show(QByteArray(kConfirmationWindow).replace("%1", kind), QSize(720, 900));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* dialog = window->findChild<QObject*>(QStringLiteral("underTest"));
        QVERIFY(dialog);
        // The spy listens before the dialog opens, so an answer sent too early is counted too and
        // fails the count below.
        QSignalSpy answered(dialog, SIGNAL(answered(bool)));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QuickItems::waitForFrame(window));
        QQuickItem* at = window->activeFocusItem();
        QVERIFY(at);
        QCOMPARE(at->objectName(), focused);
        // Holding the focus is not enough: the button must also report focus that came by
        // keyboard, which is what shows its ring.
        QVERIFY(at->property("visualFocus").toBool());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(answered.first().first().toBool(), yes);
    }
};

QTEST_MAIN(TestScreenConfirmationDialog)
#include "tst_screen_confirmation_dialog.moc"
