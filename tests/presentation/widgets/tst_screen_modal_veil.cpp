/*
 * Opens each shared sheet or dialog over a mid-grey page and checks that the page gets clearly
 * darker. A data row supplies the popup as QML text, which is spliced into the window template and
 * then found by the object name underTest, so every row must set that name. One pixel near the
 * window's corner is read before and after opening, and the two readings are compared.
 */
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// A mid-grey page, so a veil that lightens shows as plainly as one that darkens.
const char kVeilWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        Material.theme: Material.Dark
        color: "#808080"
        Item {
            anchors.fill: parent
            %1
        }
    }
)";

// HSL lightness from 0 to 255; for a grey it equals the channel value, so #808080 gives 128.
int lightness(const QImage& image, QPoint at) { return QColor(image.pixel(at)).lightness(); }
}  // namespace

// The app's shared sheets and dialogs darken the page under them: one dark
// veil for all, never the style's own dim, which is a light grey on the dark theme.
class TestScreenModalVeil : public QObject {
    Q_OBJECT
private slots:
    void darkensThePage_data() {
        QTest::addColumn<QByteArray>("popup");
        QTest::newRow("bottom sheet") << QByteArray("AppBottomSheet { objectName: 'underTest'; Item { width: 10; height: 240 } }");
        QTest::newRow("root popup") << QByteArray("AppPopup { objectName: 'underTest'; modal: true; width: 240; height: 120 }");
        QTest::newRow("confirmation") << QByteArray("AppConfirmationDialog { objectName: 'underTest'; title: 'Delete?'; confirmLabel: 'OK'; "
                                                       "confirmationKind: AppConfirmationDialog.Destructive }");
        QTest::newRow("name") << QByteArray("CenteredNameInputDialog { objectName: 'underTest'; title: 'Name' }");
        QTest::newRow("settings sheet") << QByteArray("SettingsSheetFrame { objectName: 'underTest'; title: 'Screen' }");
        QTest::newRow("queue") << QByteArray("PlayQueueSheet { objectName: 'underTest' }");
        QTest::newRow("audio I/O") << QByteArray("AudioIoSettingsSheet { objectName: 'underTest' }");
    }
    void darkensThePage() {
        QFETCH(QByteArray, popup);
        QmlScreenStage stage;
        QQuickWindow* window = stage.show(QByteArray(kVeilWindow).replace("%1", popup), QSize(1440, 900));
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* sheet = window->findChild<QObject*>(QStringLiteral("underTest"));
        QVERIFY(sheet);
        QVERIFY(QuickItems::waitForFrame(window));
        const QPoint corner(8, 8);  // outside every sheet and dialog
        const int page = lightness(window->grabWindow(), corner);
        // The call's result is not checked here: if open cannot be invoked, the wait for "opened"
        // times out and fails the row.
        QMetaObject::invokeMethod(sheet, "open");
        QTRY_VERIFY(sheet->property("opened").toBool());
        // A grab taken in mid-fade would catch a veil lighter than its final shade.
        QVERIFY(QuickItems::waitAtRest(window));
        QVERIFY(QuickItems::waitForFrame(window));
        const int veiled = lightness(window->grabWindow(), corner);
        // In integers, a page of 128 gives a limit of 96: 95 passes, while 96 or a lightened page
        // fails.
        QVERIFY2(veiled < page * 3 / 4, qPrintable(QStringLiteral("page %1, under the veil %2").arg(page).arg(veiled)));
        // The row's tag becomes part of the picture's name, so "audio I/O" gives
        // modal_veil_audio_I_O; a slash left in would read as a folder.
        QVERIFY(!ScreenCapture::save(window, "modal_veil_" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')
                                                 .replace('/', '_')).isEmpty());
    }
};

QTEST_MAIN(TestScreenModalVeil)
#include "tst_screen_modal_veil.moc"
