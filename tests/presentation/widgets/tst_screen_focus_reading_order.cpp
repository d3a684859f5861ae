/*
 * Sends Tab and Shift+Tab key presses to a QML window and compares the names of the items that
 * take focus with an expected list. Each data row picks one of two song layouts and a window
 * direction, which are written into the QML text before it is shown. One window serves the whole
 * row: the forward walk, the backward walk and a last single Tab each start from the focus the
 * step before left behind, so they can't be reordered.
 */
#include "qml_screen_stage.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Songs laid out column by column, as the app's two-column shelf and its strip
// of columns of three lay them: each song a row with a button of its own, a
// button before the songs and one after them.
const char kShelfWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import Vessany
    ApplicationWindow {
        visible: true
        color: "#202020"
        LayoutMirroring.enabled: %MIRRORED%
        LayoutMirroring.childrenInherit: true
        component Song: AbstractButton {
            id: song
            property int number
            objectName: "song-" + number
            width: 150; height: 40
            focusPolicy: Qt.TabFocus
            background: Rectangle { color: "#444444" }
            AbstractButton {
                objectName: "song-" + song.number + "-more"
                anchors.right: parent.right
                width: 30; height: 30
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
            }
        }
        Column {
            x: 20; y: 20
            spacing: 20
            Button { objectName: "before"; text: "Before"; focusPolicy: Qt.TabFocus }
            // Two columns: the even songs on the leading side, the odd ones beside them.
            Row {
                id: shelf
                visible: %SHELF%
                spacing: 12
                FocusReadingOrder { scope: shelf; mirrored: shelf.LayoutMirroring.enabled }
                Repeater {
                    model: 2
                    Column {
                        required property int index
                        readonly property int column: index
                        spacing: 8
                        Repeater {
                            model: column === 0 ? [0, 2, 4] : [1, 3]
                            Song { required property int modelData; number: modelData }
                        }
                    }
                }
            }
            // Columns of three from the leading edge, wider than the window shows.
            ListView {
                id: strip
                visible: !%SHELF%
                width: 360; height: 140
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                cacheBuffer: 2 * width
                model: [[0, 1, 2], [3, 4, 5], [6]]
                FocusReadingOrder { scope: strip; mirrored: strip.LayoutMirroring.enabled }
                delegate: Column {
                    required property var modelData
                    Repeater {
                        model: modelData
                        Song { required property int modelData; number: modelData }
                    }
                }
            }
            Button { objectName: "after"; text: "After"; focusPolicy: Qt.TabFocus }
        }
    }
)";

// No focus at all reads as "nothing", while an item without an objectName reads as an empty
// string; either one lands in the walked list and fails the comparison there.
QString stopName(const QQuickItem* item) { return item ? item->objectName() : QStringLiteral("nothing"); }

// Each number gives two stops, the song and then its own button: {0, 3} becomes song-0,
// song-0-more, song-3, song-3-more. The names have to match the objectName bindings in the QML
// above.
QStringList songStops(std::initializer_list<int> numbers) {
    QStringList out;
    for (int n : numbers) out << QStringLiteral("song-%1").arg(n) << QStringLiteral("song-%1-more").arg(n);
    return out;
}
}  // namespace

// Tab reads songs laid out column by column row by row, each row from its
// leading edge (the right one in a right-to-left window), a row's own button
// after it; Backtab goes the same way back, and both go on past the songs as
// the window's order does.
class TestScreenFocusReadingOrder : public QObject {
    Q_OBJECT
private slots:
    void tabReadsEachRowAcross_data() {
        QTest::addColumn<bool>("shelf");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QStringList>("order");
        // Rows: 0 1 / 2 3 / 4.
        const QStringList twoColumns = songStops({0, 1, 2, 3, 4});
        // Rows: 0 3 6 / 1 4 / 2 5.
        const QStringList columnsOfThree = songStops({0, 3, 6, 1, 4, 2, 5});
        // A mirrored row expects the same list as its unmirrored twin, since rows are read from
        // the leading edge: mirroring moves song 0 to the right but it stays first.
        QTest::newRow("two columns, left to right") << true << false << twoColumns;
        QTest::newRow("two columns, right to left") << true << true << twoColumns;
        // With songs 150 wide and 8 apart, the third column starts at 2 * 158 = 316 and ends at
        // 466, past the strip's width of 360. Song 6's own button is therefore laid out beyond the
        // view, yet it is expected as a stop.
        QTest::newRow("strip of columns of three, left to right") << false << false << columnsOfThree;
        QTest::newRow("strip of columns of three, right to left") << false << true << columnsOfThree;
    }
    void tabReadsEachRowAcross() {
        QFETCH(bool, shelf);
        QFETCH(bool, mirrored);
        QFETCH(QStringList, order);
        QmlScreenStage stage;
        // %SHELF% stands in the QML twice, once plain and once negated, and replace() fills both,
        // so exactly one of the two layouts is visible.
        const QByteArray qml = QByteArray(kShelfWindow)
                                   .replace("%MIRRORED%", mirrored ? "true" : "false")
                                   .replace("%SHELF%", shelf ? "true" : "false");
        QQuickWindow* window = stage.show(qml, QSize(420, 420));
        QVERIFY2(window, qPrintable(stage.errorString()));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(QuickItems::waitAtRest(window));
        QQuickItem* before = QuickItems::findVisible(window->contentItem(), "before");
        QVERIFY(before);
        // Starting on the button ahead of the songs makes the first Tab the one that enters them.
        before->forceActiveFocus(Qt::TabFocusReason);

        // Presses until the named stop has focus and returns the names passed on the way, without
        // the starting item or the named stop itself.
        const auto walk = [&](bool forward, const QString& until) {
            QStringList passed;
            // The limit ends a walk that is trapped or goes round: five songs make 10 stops, so 11
            // presses are enough and 24 are allowed.
            for (int press = 0; press < 2 * int(order.size()) + 4; ++press) {
                QTest::keyClick(window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                const QString at = stopName(window->activeFocusItem());
                if (at == until) return passed;
                passed << at;
            }
            // The extra entry makes the comparison fail and shows in its message which stop was
            // missed, next to the path taken.
            return passed << QStringLiteral("never reached ") + until;
        };
        QCOMPARE(walk(true, "after"), order);
        // Reversing the whole list also swaps each pair, so going back a song's own button comes
        // before the song: song-4-more, then song-4.
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        // Relies on the forward walk having left the focus on "after", and leaves it on "before"
        // for the Tab below.
        QCOMPARE(walk(false, "before"), back);
        // Each stop Tab reached holds the keys as Tab's: its ring shows.
        QTest::keyClick(window, Qt::Key_Tab);
        QCOMPARE(stopName(window->activeFocusItem()), order.first());
        // Qt Quick Controls sets visualFocus only when focus came by a key, so a stop focused for
        // another reason would fail here even though it has the focus.
        QVERIFY(window->activeFocusItem()->property("visualFocus").toBool());
    }
};

QTEST_MAIN(TestScreenFocusReadingOrder)
#include "tst_screen_focus_reading_order.moc"
