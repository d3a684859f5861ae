import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A list's first page on its way: a small spinner in a row 80 high.
Item {
    property real sc: 1
    height: 80 * sc
    BusyIndicator {
        anchors.centerIn: parent
        width: 28 * parent.sc; height: width
        running: visible
        Material.accent: "#00F285"
    }
}
