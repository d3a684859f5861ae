import QtQuick
import QtQuick.Controls

// A page's row of tabs, built once over the number of tabs: new labels (a
// language switched live) relabel the buttons in place. A list of texts as the
// model would build a new set, and the bar would start again on its first tab
// while the page shows another, or lose its place when the row turns round.
// The page gives the buttons (`delegate`, reading `labels[index]`), the tab it
// shows (`selectedIndex`) and hears of a press through its buttons.
TabBar {
    id: bar
    property var labels: []
    property int selectedIndex: 0
    property alias delegate: buttons.delegate

    currentIndex: selectedIndex
    // The bar's own count change moves its current index behind the binding's back: taken again.
    onCountChanged: if (currentIndex !== selectedIndex) currentIndex = Qt.binding(() => bar.selectedIndex)

    Repeater {
        id: buttons
        model: bar.labels.length
    }
}
