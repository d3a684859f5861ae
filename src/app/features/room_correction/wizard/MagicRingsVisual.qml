import QtQuick
import QtQuick.Controls
import Vessany

// A sound field of rings spreading from the playing speaker. Still, only
// the idle picture shows, dimmed by the strength; playing, the rings run
// over it. Nothing runs while the rings are hidden or still.
Item {
    id: rings
    property bool animate: false
    property string channel: "combined"
    property real strength: 0.36
    property string label: ""
    readonly property bool moving: animate && visible
    readonly property real level: Math.max(0, Math.min(1, strength / (animate ? 0.6 : 0.36)))
    readonly property real sourceX: channel === "left" ? 0.3 : channel === "right" ? 0.7 : 0.5
    implicitHeight: 226
    clip: true

    Rectangle { anchors.fill: parent; color: "black"; radius: 20 }
    Image {
        objectName: "magic-rings-still"
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/calibration/magic-rings-idle-static.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        smooth: true
        opacity: rings.animate ? 1 : rings.level
    }
    Item {
        objectName: "magic-rings-active"
        anchors.fill: parent
        visible: rings.moving
        opacity: rings.level
        Repeater {
            model: 4
            Rectangle {
                id: ring
                required property int index
                property real phase: index / 4
                readonly property real t: phase % 1
                readonly property real r: 10 + t * Math.max(rings.width, rings.height) * 0.45
                x: rings.width * rings.sourceX - r; y: rings.height * 0.5 - r
                width: 2 * r; height: width; radius: r
                color: "transparent"
                border.color: t < 0.5 ? "#71C7FF" : "#4A8CFF"; border.width: 2
                opacity: Math.sin(Math.PI * t) * 0.8
                NumberAnimation on phase {
                    running: rings.moving
                    from: ring.index / 4; to: ring.index / 4 + 1
                    duration: 2300; loops: Animation.Infinite
                }
            }
        }
        Rectangle {
            x: rings.width * rings.sourceX - 6; y: rings.height / 2 - 6
            width: 12; height: 12; radius: 6; color: "#2A73FF"
        }
    }
    Rectangle {
        visible: rings.label !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: (parent.height - height) * 0.98
        width: pill.implicitWidth + 24; height: Math.max(28, pill.implicitHeight + 10); radius: height / 2
        color: Qt.rgba(0x08 / 255, 0x0B / 255, 0x12 / 255, 0.82)
        border.color: Qt.rgba(1, 1, 1, 0.08)
        Label {
            id: pill
            anchors.centerIn: parent
            text: rings.label; textFormat: Text.PlainText
            color: "#AEBBD0"; font.pixelSize: 13; font.weight: Font.DemiBold
        }
    }
}
