import QtQuick

// The sign-in view's picture: a phone handing its login to the player.
Item {
    Rectangle {  // the player
        x: parent.width * 0.38; y: parent.height * 0.18
        width: parent.width * 0.58; height: parent.height * 0.56
        radius: 10
        color: "#1C1C1E"
        border.color: "#3A3A3C"
        Rectangle { anchors.centerIn: parent; width: parent.width * 0.36; height: width; radius: width / 2; color: "#E5484D"
            Text { anchors.centerIn: parent; text: "\u266A"; color: "white"; font.pixelSize: parent.height * 0.6 } }
    }
    Rectangle {  // the phone
        x: parent.width * 0.06; y: parent.height * 0.08
        width: parent.width * 0.26; height: parent.height * 0.84
        radius: 8
        color: "#2A2A2A"
        border.color: "#8D8E91"
        Rectangle { anchors.centerIn: parent; width: parent.width * 0.5; height: 4; radius: 2; color: "#EEC170" }
    }
}
