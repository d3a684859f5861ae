import QtQuick
import Vessany

// The free-songs zone's header picture, drawn: a warm wash with a record and
// its sleeve, the zone's name over it.
Rectangle {
    id: header
    gradient: Gradient {
        GradientStop { position: 0; color: "#5C3B22" }
        GradientStop { position: 0.55; color: "#2A1B12" }
        GradientStop { position: 1; color: "black" }
    }
    Rectangle {
        id: record
        readonly property real side: header.height * 0.62
        x: header.width - side - Math.max(24, header.width * 0.08)
        y: header.height * 0.16
        width: side; height: side; radius: side / 2
        color: "#141414"
        border.color: "#2C2C2C"; border.width: side * 0.06
        Rectangle { anchors.centerIn: parent; width: parent.side * 0.56; height: width; radius: width / 2; color: "transparent"; border.color: "#262626"; border.width: 2 }
        Rectangle { anchors.centerIn: parent; width: parent.side * 0.3; height: width; radius: width / 2; color: "#E6B07A" }
        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: "#141414" }
    }
    Rectangle {
        // The sleeve the record slides out of.
        width: record.side; height: record.side
        x: record.x - record.side * 0.45
        y: record.y
        radius: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "#F1B471" }
            GradientStop { position: 1; color: "#8A5A2E" }
        }
    }
    Text {
        anchors { left: parent.left; leftMargin: 20; bottom: parent.bottom; bottomMargin: 22 }
        width: Math.max(0, record.x - record.side * 0.45 - 32)
        text: S.kugouFreeSongsTitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 26
        font.bold: true
    }
}
