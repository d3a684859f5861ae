import QtQuick

// The login page's emblem: a gold ring around a note, drawn for this app.
Item {
    id: logo
    implicitHeight: width * 0.42
    Rectangle {
        id: ring
        width: logo.height; height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: 0
        color: "transparent"
        border.width: Math.max(2, width * 0.08)
        border.color: "#E6B07A"
        Text {
            anchors.centerIn: parent
            text: "\u266B"
            color: "#FFD2A6"
            font.pixelSize: parent.width * 0.5
        }
    }
    Text {
        anchors { left: ring.right; leftMargin: logo.width * 0.06; verticalCenter: parent.verticalCenter }
        text: "RODAZ OvAv"
        color: "#FFD2A6"
        font.pixelSize: logo.height * 0.34
        font.weight: Font.Bold
        font.letterSpacing: 1
    }
}
