import QtQuick
import QtQuick.Controls.Basic
import Vessany

// The volume row: minus, slider capped by the user's volume limit, plus and
// the value ("-10db" in dB display). The page feeds the device settings' texts
// and receives the raw volume to send.
Item {
    id: root
    objectName: "player-volume-row"
    property alias linear: volume.linear
    property alias currentVolume: volume.currentVolume
    property alias maxVolumeLimit: volume.maxVolumeLimit
    property real unit: 1
    readonly property bool dragging: slider.pressed
    signal volumeChosen(real rawVolume, bool send)
    implicitHeight: 36 * unit

    PlayerVolumeController { id: volume }

    Row {
        anchors.fill: parent
        spacing: 8 * root.unit
        Text {
            id: minus
            text: "−"; color: "white"; font.pixelSize: 22 * root.unit
            anchors.verticalCenter: parent.verticalCenter
            TapHandler { onTapped: { const raw = volume.rawAfterStep(-1); if (raw >= 0) root.volumeChosen(raw, true) } }
        }
        Slider {
            id: slider
            objectName: "player-volume-slider"
            anchors.verticalCenter: parent.verticalCenter
            width: root.width - minus.width - plus.width - valueLabel.width - 3 * parent.spacing
            from: volume.minimum; to: Math.max(volume.minimum, volume.maximum); value: volume.value
            onMoved: root.volumeChosen(volume.rawFromDisplay(value), false)
            onPressedChanged: if (!pressed) root.volumeChosen(volume.rawFromDisplay(value), true)
            background: Rectangle {
                x: slider.leftPadding; y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth; height: 4 * root.unit; radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.22)
                Rectangle { width: slider.visualPosition * parent.width; height: parent.height; radius: parent.radius; color: "white" }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 14 * root.unit; height: width; radius: width / 2; color: "white"
            }
        }
        Text {
            id: plus
            text: "+"; color: "white"; font.pixelSize: 22 * root.unit
            anchors.verticalCenter: parent.verticalCenter
            TapHandler { onTapped: { const raw = volume.rawAfterStep(1); if (raw >= 0) root.volumeChosen(raw, true) } }
        }
        Text {
            id: valueLabel
            objectName: "player-volume-value"
            width: 52 * root.unit
            text: volume.label; color: "white"; font.pixelSize: 13 * root.unit
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
