import QtQuick
import QtQuick.Controls
import Vessany

// A sound field of rings spreading from the playing speaker. Still, only the
// idle picture shows, dimmed by the strength; playing, the channel's atlas
// runs over it one frame at a time. The atlas is loaded only while the rings
// move and dropped as soon as they stop or hide; reduced motion keeps them still.
Item {
    id: rings
    property bool animate: false
    property string channel: "combined"
    property real strength: 0.36
    property string label: ""
    readonly property bool animating: animate && !MotionPreference.reducedMotion
    readonly property bool moving: animating && visible
    readonly property real level: Math.max(0, Math.min(1, strength / (animating ? 0.6 : 0.36)))
    // The frames keep their shape: fitted into the box, never cut.
    readonly property real frameWidth: Math.min(width, height * atlasFrame.frameWidth / atlasFrame.frameHeight)
    readonly property real frameHeight: frameWidth * atlasFrame.frameHeight / atlasFrame.frameWidth
    implicitHeight: 226
    clip: true

    MagicRingsAtlasFrame {
        id: atlasFrame
        channel: rings.channel
        NumberAnimation on progress {
            running: rings.moving
            from: 0; to: 1; duration: atlasFrame.loopMs; loops: Animation.Infinite
        }
    }

    Rectangle { anchors.fill: parent; color: "black"; radius: 20 }
    Image {
        objectName: "magic-rings-still"
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/calibration/magic-rings-idle-static.svg"
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        smooth: true
        opacity: rings.animating ? 1 : rings.level
    }
    Item {
        objectName: "magic-rings-active"
        x: (rings.width - width) / 2; y: (rings.height - height) / 2
        width: rings.frameWidth; height: rings.frameHeight
        visible: rings.moving
        opacity: rings.level
        clip: true
        Image {
            id: atlas
            objectName: "magic-rings-atlas-paint"
            readonly property real scale_: parent.width / atlasFrame.frameWidth
            // Cleared while still, so the large image leaves memory with the motion.
            source: rings.moving ? atlasFrame.source : ""
            cache: false
            asynchronous: true
            smooth: true
            visible: status === Image.Ready
            width: atlasFrame.columns * atlasFrame.frameWidth * scale_
            height: atlasFrame.rows * atlasFrame.frameHeight * scale_
            x: -atlasFrame.column * parent.width
            y: -atlasFrame.row * parent.height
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
