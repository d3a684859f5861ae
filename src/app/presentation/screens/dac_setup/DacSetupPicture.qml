import QtQuick

// The DAC as the set-up pages draw it: a slim box with its display and knob.
// A picture of the device as it stands, the same in every language.
Item {
    id: picture
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    implicitWidth: 168
    implicitHeight: 84
    Rectangle {
        anchors.centerIn: parent
        width: parent.width; height: parent.height * 0.62
        radius: 10
        gradient: Gradient {
            GradientStop { position: 0; color: "#3A3F47" }
            GradientStop { position: 1; color: "#1C1F24" }
        }
        border.color: "#5A606B"
        Rectangle {
            objectName: "dacPictureDisplay"
            x: parent.width * 0.1; anchors.verticalCenter: parent.verticalCenter
            width: parent.width * 0.42; height: parent.height * 0.42
            radius: 3
            color: "#0B1E2A"
            border.color: "#2A73FF"
            Text { anchors.centerIn: parent; text: "DAC"; color: "#6FA3FF"; font.pixelSize: parent.height * 0.5; font.bold: true }
        }
        Rectangle {
            objectName: "dacPictureKnob"
            anchors { right: parent.right; rightMargin: parent.width * 0.1; verticalCenter: parent.verticalCenter }
            width: parent.height * 0.6; height: width; radius: width / 2
            color: "#2B2F36"; border.color: "#8D8E91"
        }
    }
}
