import QtQuick

// A picker of the Kugou song sheet as a panel in the middle of a sheet that
// spans the window (so the veil does too): a press beside the panel closes
// the sheet, a press on it stays there.
Item {
    id: panelHost
    required property string panelName
    required property real panelWidth
    required property var sheet
    default property alias content: panel.data

    width: parent ? parent.width : 0
    height: sheet.height - sheet.bottomSpace

    MouseArea {
        anchors.fill: parent
        onClicked: panelHost.sheet.close()
    }
    Rectangle {
        id: panel
        objectName: panelHost.panelName
        anchors.horizontalCenter: parent.horizontalCenter
        width: panelHost.panelWidth
        // Down to the sheet's bottom, below the room its content leaves.
        height: panelHost.sheet.height
        color: "#1C1D20"
        radius: 18
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 18; color: parent.color }
        MouseArea { anchors.fill: parent }
    }
}
