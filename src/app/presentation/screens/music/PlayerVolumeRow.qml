import QtQuick
import QtQuick.Controls.Basic
import Vessany

// The volume row: the speaker, minus, the player's volume slider (gradual
// as the user set it, capped by the volume limit), plus and the value
// ("-10db" in dB display). It follows the player's volume from `source` and
// sends its changes there. Holding plus raises the volume step by step;
// minus has no hold.
Item {
    id: root
    objectName: "player-volume-row"
    property PlayerVolumeSource source: null
    // Fed by hand when there is no source.
    property alias linear: volume.linear
    property alias currentVolume: volume.currentVolume
    property alias maxVolumeLimit: volume.maxVolumeLimit
    readonly property alias controller: volume
    property real unit: 1
    // Small windows shrink the row, but its text and keys stay readable and easy to hit.
    readonly property real keyUnit: Math.max(unit, 0.8)
    readonly property bool dragging: slider.pressed
    readonly property alias slider: slider
    implicitHeight: 36 * unit

    PlayerVolumeController { id: volume; source: root.source }

    // A wheel notch is one step; small touchpad deltas add up to a notch.
    property real wheelRest: 0
    function wheelBy(delta) {
        wheelRest += delta
        while (Math.abs(wheelRest) >= 120) {
            volume.step(wheelRest > 0 ? 1 : -1)
            wheelRest -= wheelRest > 0 ? 120 : -120
        }
    }

    Row {
        anchors.fill: parent
        spacing: 8 * root.unit
        Image {
            id: speaker
            objectName: "player-volume-speaker"
            anchors.verticalCenter: parent.verticalCenter
            width: 24 * root.keyUnit; height: width
            source: "qrc:/Vessany/assets/images/icon_volume_simple.svg"
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            mirror: root.LayoutMirroring.enabled
        }
        AbstractButton {
            id: minus
            objectName: "player-volume-minus"
            z: 1  // its tip draws over the slider
            width: 28 * root.keyUnit; height: 32 * root.keyUnit
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.name: S.homeDecreaseVolume
            contentItem: Text {
                text: "−"; color: "white"; font.pixelSize: 22 * root.keyUnit
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: height / 2; color: "white"; opacity: minus.pressed ? 0.14 : 0
                border.color: "white"; border.width: minus.visualFocus ? 1 : 0
            }
            onClicked: volume.step(-1)
            KeyTip { objectName: "player-volume-minus-tip"; key: minus; text: S.homeDecreaseVolume; inward: 1 }
        }
        PlayerVolumeSlider {
            id: slider
            objectName: "player-volume-slider"
            player: volume
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - speaker.width - minus.width - plus.width - valueLabel.width - 4 * parent.spacing
            height: 32 * root.keyUnit
            trackHeight: 4 * root.unit
            pressedTrackHeight: 8 * root.unit
            thumbRadius: 7 * root.keyUnit
            inset: 7 * root.keyUnit
            activeColor: "white"
            inactiveColor: Qt.rgba(1, 1, 1, 0.22)
            previewColor: Qt.rgba(1, 1, 1, 0.5)
            thumbColor: "white"
            wheelSteps: false  // the row's own wheel adds small touchpad deltas up
        }
        AbstractButton {
            id: plus
            objectName: "player-volume-plus"
            z: 1
            width: 28 * root.keyUnit; height: 32 * root.keyUnit
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.name: S.homeIncreaseVolume
            contentItem: Text {
                text: "+"; color: "white"; font.pixelSize: 22 * root.keyUnit
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: height / 2; color: "white"; opacity: plus.pressed ? 0.14 : 0
                border.color: "white"; border.width: plus.visualFocus ? 1 : 0
            }
            // A tap steps once on release; held, it keeps raising the volume until let go.
            onPressed: volume.pressStep(1)
            onReleased: volume.releaseStep()
            onCanceled: volume.cancelStep()
            KeyTip { objectName: "player-volume-plus-tip"; key: plus; text: S.homeIncreaseVolume; inward: -1 }
        }
        Text {
            id: valueLabel
            objectName: "player-volume-value"
            width: 52 * root.keyUnit
            text: slider.label; color: "white"; font.pixelSize: 13 * root.keyUnit
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    // A key's name on hover, beside it over the slider's end: a tip above or
    // below would lie over the transport keys, and it takes no press, so a
    // click goes to whatever is under it.
    component KeyTip: Rectangle {
        id: tip
        required property AbstractButton key
        property alias text: tipLabel.text
        // Towards the slider: 1 after the key, -1 before it, in reading order.
        property int inward: 1
        readonly property bool after: (inward > 0) !== root.LayoutMirroring.enabled
        x: after ? key.width + 6 : -width - 6
        property bool shown: false
        visible: shown && key.hovered
        y: (key.height - height) / 2
        z: 10
        width: tipLabel.implicitWidth + 16
        height: tipLabel.implicitHeight + 8
        radius: 4
        color: "#E6303030"
        Label {
            id: tipLabel
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 12
            textFormat: Text.PlainText
        }
        Timer {
            interval: 600
            running: tip.key.hovered && !tip.shown
            onTriggered: tip.shown = true
        }
        Connections {
            target: tip.key
            function onHoveredChanged() { if (!tip.key.hovered) tip.shown = false }
        }
    }

    // The wheel moves the volume anywhere over the row.
    WheelHandler {
        onWheel: event => root.wheelBy(event.angleDelta.y !== 0 ? event.angleDelta.y : -event.angleDelta.x)
    }
}
