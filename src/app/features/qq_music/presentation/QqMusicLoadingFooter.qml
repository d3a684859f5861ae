import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Under a list while its next page loads: a small spinner.
Item {
    property real sc: 1
    height: 56 * sc
    BusyIndicator {
        anchors.centerIn: parent
        width: 22 * parent.sc; height: width
        running: visible
        Material.accent: "#00F285"
    }
}
