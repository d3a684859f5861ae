/*
 * Opens a bottom Drawer in a real QML window, sends it key presses and checks which entry holds
 * the focus, whether it is ringed and what a press does. Each test starts with openByKeys(), which
 * brings the shared window to one known state: sheet fully open, reached by keyboard. The window
 * is built again only when the reading direction changes, so whatever a test leaves behind (an
 * open sheet, a chosen text) is there for the next one. The small helpers read the live window and
 * need openByKeys() to have succeeded first.
 */
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// A sheet whose entries are the style's own delegates, which take no Tab by
// themselves: a line of three, two more under it, then a slider. Each entry
// closes the sheet and says what was chosen, where the page shows it.
const char kSheetWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        id: window
        visible: true
        color: "#202020"
        // Mirrored as the app's window is in Arabic, its overlay's sheets included.
        locale: Qt.locale(%1 ? "ar" : "en")
        LayoutMirroring.enabled: %1
        LayoutMirroring.childrenInherit: true
        function choose(name) { chosen.text = name; sheet.close() }
        Column {
            x: 20; y: 20
            spacing: 12
            Button { objectName: "opener"; text: "Options"; onClicked: sheet.open() }
            Text { id: chosen; objectName: "chosen"; width: 100; height: 20; color: "white"; text: "" }
        }
        Drawer {
            id: sheet
            objectName: "sheet"
            edge: Qt.BottomEdge
            modal: true
            focus: true
            width: window.width
            height: 260
            readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
            Column {
                width: parent.width
                Row {
                    // Its line drawn from the reading side, as the app's sheets draw theirs.
                    LayoutMirroring.enabled: %1
                    ItemDelegate { objectName: "a"; text: "a"; width: 120; onClicked: window.choose(objectName) }
                    ItemDelegate { objectName: "b"; text: "b"; width: 120; onClicked: window.choose(objectName) }
                    ItemDelegate { objectName: "c"; text: "c"; width: 120; onClicked: window.choose(objectName) }
                }
                ItemDelegate { objectName: "d"; text: "d"; width: 120; onClicked: window.choose(objectName) }
                ItemDelegate { objectName: "e"; text: "e"; width: 120; onClicked: window.choose(objectName) }
                Slider { objectName: "slider"; width: 200; from: 0; to: 10; stepSize: 1; value: 5 }
            }
        }
    }
)";

// One key press. The modifiers default to none, so a table row can write {Qt::Key_Tab} and name a
// modifier only where it matters.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Presses = QList<Press>;
}  // namespace
// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(Presses)

// A sheet built from the style's delegates is walked by the keyboard: its
// first choice ringed as it opens, Tab and the arrows in reading order
// (the arrows along the line turn round in a mirrored language), Enter and
// Space press, and Escape hands the focus back to the button that opened it.
class TestScreenSheetKeys : public QObject {
    Q_OBJECT
    QmlScreenStage m_stage;
    // Null until openByKeys() has shown a window. sheet(), focused() and focusedName() use it
    // unchecked.
    QQuickWindow* m_window = nullptr;
    // -1 while no window stands, otherwise the direction of the shown one: 0 left to right, 1
    // right to left.
    int m_shownRightToLeft = -1;

    // Looked up anew on each call, because a change of direction replaces the window and the sheet
    // with it.
    QPointer<QObject> sheet() const { return m_window->findChild<QObject*>(QStringLiteral("sheet")); }
    QQuickItem* focused() const { return m_window->activeFocusItem(); }
    // With no focused item this gives "nothing", so a failed comparison says so instead of showing
    // an empty name.
    QString focusedName() const { return focused() ? focused()->objectName() : QStringLiteral("nothing"); }

    // Opens the sheet from the keyboard: Tab reached its button, Space pressed it. The
    // window of one direction serves its rows in turn, its sheet closed between them.
    bool openByKeys(bool rightToLeft) {
        QGuiApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (m_shownRightToLeft != int(rightToLeft)) {
            // replace() changes every %1 in the source, so the locale, the window's mirroring and
            // the Row's own mirroring all agree.
            m_window = m_stage.show(QByteArray(kSheetWindow).replace("%1", rightToLeft ? "true" : "false"), QSize(480, 420));
            // A failed show sets this back to -1, so the next call tries again rather than taking
            // the old window for a usable one.
            m_shownRightToLeft = m_window ? int(rightToLeft) : -1;
        }
        if (!m_window) return false;
        if (sheet()->property("visible").toBool()) QMetaObject::invokeMethod(sheet(), "close");
        // close() only starts the closing; visible turns false once it is over. Going on earlier
        // would send Space while the old sheet still holds the keys.
        if (!QTest::qWaitFor([&] { return !sheet()->property("visible").toBool(); }, 5000) || !QuickItems::waitAtRest(m_window))
            return false;
        QQuickItem* opener = QuickItems::findVisible(m_window->contentItem(), QStringLiteral("opener"));
        if (!opener) return false;
        // The Tab reason matters: a control sets visualFocus only when the focus came by keyboard,
        // and the tests check that ring on the sheet's entries and on the opener.
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Space);
        // opened, unlike visible, becomes true only after the opening transition, so the keys that
        // follow meet a settled sheet.
        return QTest::qWaitFor([&] { return sheet() && sheet()->property("opened").toBool(); }, 5000);
    }

private slots:
    // The layout direction belongs to the whole application, so the last right-to-left row must
    // not leave it set.
    void cleanupTestCase() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

    void theKeysWalkTheChoicesInReadingOrder_data() {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<Presses>("presses");
        QTest::addColumn<QString>("ringed");
        // Indexed by the bool rtl: forward[false] is Right and forward[true] is Left, so one row
        // text serves both directions.
        const Qt::Key forward[] = {Qt::Key_Right, Qt::Key_Left};
        const Qt::Key backward[] = {Qt::Key_Left, Qt::Key_Right};
        for (const bool rtl : {false, true}) {
            const char* side = rtl ? "right to left" : "left to right";
            QTest::addRow("%s: opened, the first choice", side) << rtl << Presses{} << "a";
            QTest::addRow("%s: Tab twice, the line's last", side) << rtl << Presses{{Qt::Key_Tab}, {Qt::Key_Tab}} << "c";
            // There are six entries, so six Tabs from "a" pass b, c, d, e and slider and end on
            // "a" again.
            QTest::addRow("%s: Tab past the last comes round", side)
                << rtl << Presses(6, Press{Qt::Key_Tab}) << "a";
            QTest::addRow("%s: Shift+Tab from the first, the last", side)
                << rtl << Presses{{Qt::Key_Tab, Qt::ShiftModifier}} << "slider";
            // Down goes to the next entry in reading order, not to the one drawn below: a, b, c,
            // then d. A geometric step would reach "d" with the first press.
            QTest::addRow("%s: Down three times, the line under", side)
                << rtl << Presses(3, Press{Qt::Key_Down}) << "d";
            // Tab wraps at the ends, while the arrows stop there.
            QTest::addRow("%s: Up from the first stays", side) << rtl << Presses{{Qt::Key_Up}} << "a";
            QTest::addRow("%s: the arrow along the reading, the next", side) << rtl << Presses{{forward[rtl]}} << "b";
            QTest::addRow("%s: and back", side) << rtl << Presses{{forward[rtl]}, {backward[rtl]}} << "a";
        }
    }
    void theKeysWalkTheChoicesInReadingOrder() {
        QFETCH(bool, rightToLeft);
        QFETCH(Presses, presses);
        QFETCH(QString, ringed);
        QVERIFY2(openByKeys(rightToLeft), qPrintable(m_stage.errorString()));
        for (const Press& p : presses) QTest::keyClick(m_window, p.key, p.modifiers);
        QTRY_COMPARE(focusedName(), ringed);
        QVERIFY2(focused()->property("visualFocus").toBool(), "the focused choice shows no ring");
        // Walking must neither press an entry nor close the sheet.
        QVERIFY(sheet()->property("visible").toBool());
    }

    void enterAndSpacePressTheRingedChoice_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheRingedChoice() {
        QFETCH(int, key);
        QVERIFY2(openByKeys(false), qPrintable(m_stage.errorString()));
        // Moves off the first entry, so that a press which always took "a" would fail.
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QStringLiteral("b"));
        QQuickItem* chosen = QuickItems::findVisible(m_window->contentItem(), QStringLiteral("chosen"));
        // Both rows share one window. Without this reset the "b" left by the Enter row would
        // satisfy the Space row before any press took effect.
        chosen->setProperty("text", QString());
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_COMPARE(chosen->property("text").toString(), QStringLiteral("b"));
        QTRY_VERIFY(!sheet()->property("visible").toBool());
    }

    void theSliderKeepsItsArrows() {
        QVERIFY2(openByKeys(true), qPrintable(m_stage.errorString()));
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QTRY_COMPARE(focusedName(), QStringLiteral("slider"));
        // The value starts at 5 on a scale of 0 to 10, so a step in either direction shows as a
        // change.
        const double before = focused()->property("value").toDouble();
        // On the other entries of a mirrored sheet Left walks to the next choice; on the slider it
        // has to change the value and leave the focus where it is.
        QTest::keyClick(m_window, Qt::Key_Left);
        QCOMPARE(focusedName(), QStringLiteral("slider"));
        QVERIFY(focused()->property("value").toDouble() != before);
    }

    void escapeGivesTheFocusBackToTheOpener() {
        QVERIFY2(openByKeys(false), qPrintable(m_stage.errorString()));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_COMPARE(focusedName(), QStringLiteral("b"));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet()->property("visible").toBool());
        QTRY_COMPARE(focusedName(), QStringLiteral("opener"));
        QVERIFY2(focused()->property("visualFocus").toBool(), "the opener shows no ring");
    }
};

QTEST_MAIN(TestScreenSheetKeys)
#include "tst_screen_sheet_keys.moc"
