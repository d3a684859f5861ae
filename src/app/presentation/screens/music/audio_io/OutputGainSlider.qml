import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The output gain of an analog output in whole dB. It keeps its own value
// while the user drags and while the released value travels, so an older
// reading of the player cannot make the thumb jump back; it sends on release.
Column {
    id: gain
    objectName: "audio-output-gain"
    required property AudioIoSheetController controller
    property color accent: "#2F8CFF"
    property color textColor: "white"
    property color secondaryTextColor: "#A0A4AA"
    property real localDb: controller.gainDb
    property bool dragging: false
    property bool committing: false
    readonly property bool interactive: controller.gainEnabled && !committing
    // The slider's own value stops following a binding once moved: keep it on the shown value.
    onLocalDbChanged: if (!slider.pressed) slider.value = localDb

    Connections {
        target: gain.controller
        function onChanged() { if (!gain.dragging && !gain.committing) gain.localDb = gain.controller.gainDb }
        function onGainCommitted(sentDb, confirmed) {
            gain.committing = false
            gain.localDb = confirmed ? sentDb : gain.controller.gainDb
        }
    }

    Item {
        width: parent.width
        height: 42
        Label {
            anchors { left: parent.left; right: gainValue.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: S.audioGainLabel; color: gain.textColor; font.pixelSize: 14
        }
        Label {
            id: gainValue
            objectName: "audio-output-gain-value"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: Math.round(gain.localDb) + "dB"
            color: gain.accent
            font.pixelSize: 14
        }
    }
    Row {
        width: parent.width
        spacing: 8
        // Without a range from the player there are no ends to name.
        Label {
            objectName: "audio-output-gain-min"
            anchors.verticalCenter: parent.verticalCenter
            visible: gain.controller.gainRangeKnown
            text: gain.controller.gainMinDb + "dB"
            color: gain.secondaryTextColor; font.pixelSize: 12
        }
        Slider {
            id: slider
            objectName: "audio-output-gain-slider"
            width: parent.width - (gain.controller.gainRangeKnown ? minLabel.width + maxLabel.width + 16 : 0)
            height: 48
            from: gain.controller.gainMinDb
            to: gain.controller.gainMaxDb
            value: gain.localDb
            enabled: gain.interactive
            live: true
            Material.accent: gain.accent
            onMoved: gain.localDb = value
            onPressedChanged: {
                if (pressed) { gain.dragging = true; return }
                if (!gain.dragging) return
                gain.dragging = false
                gain.localDb = gain.controller.gainToSend(value)
                gain.committing = true
                gain.controller.commitGain(value)
            }
        }
        Label {
            id: maxLabel
            objectName: "audio-output-gain-max"
            anchors.verticalCenter: parent.verticalCenter
            visible: gain.controller.gainRangeKnown
            text: gain.controller.gainMaxDb + " dB"
            color: gain.secondaryTextColor; font.pixelSize: 12
        }
    }
    // Sizes for the slider's width.
    Label { id: minLabel; visible: false; text: gain.controller.gainMinDb + "dB"; font.pixelSize: 12 }
}
