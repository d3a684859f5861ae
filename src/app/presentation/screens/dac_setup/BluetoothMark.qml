import QtQuick
import QtQuick.Shapes

// The Bluetooth rune drawn as one stroke; crossed out when Bluetooth is off
// or nothing was found.
Item {
    id: mark
    property color color: "#2A73FF"
    property bool crossed: false
    implicitWidth: 24
    implicitHeight: 24
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: mark.color
            strokeWidth: Math.max(1.5, mark.width / 12)
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: mark.width * 0.28; startY: mark.height * 0.3
            PathLine { x: mark.width * 0.72; y: mark.height * 0.7 }
            PathLine { x: mark.width * 0.5; y: mark.height * 0.9 }
            PathLine { x: mark.width * 0.5; y: mark.height * 0.1 }
            PathLine { x: mark.width * 0.72; y: mark.height * 0.3 }
            PathLine { x: mark.width * 0.28; y: mark.height * 0.7 }
        }
    }
    Rectangle {
        visible: mark.crossed
        anchors.centerIn: parent
        width: mark.width * 1.2; height: Math.max(1.5, mark.width / 12); rotation: 45; color: mark.color
    }
}
