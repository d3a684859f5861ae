import QtQuick
import QtQuick.Controls
import Vessany

// The section's mark, drawn here: a red disc with a note and the service's name.
Row {
    spacing: 6
    Rectangle {
        width: parent.height; height: parent.height
        radius: height / 2
        color: "#E5484D"
        Text {
            anchors.centerIn: parent
            text: "\u266A"
            color: "white"
            font.pixelSize: parent.height * 0.62
            font.bold: true
        }
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: ShellServices.uiText("网易云音乐", S.localeName)
        color: "white"
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
}
