import QtQuick
import QtQuick.Controls
import Vessany

// The DAC's volume: a mute button, a track with a 36 px thumb that writes
// once when a drag or tap ends, and the volume in dB. The track is a Tab
// stop with the shared ring: the arrow keys move it as a wheel notch does.
Item {
    id: bar
    property real value: 0.5
    property string dbLabel
    property bool muted: false
    property color accent
    // Off where the bar lies in a page that scrolls: the wheel then scrolls the page past it.
    property bool takesWheel: true
    signal muteTapped()
    signal moved(real value)
    signal released(real value)
    implicitHeight: 52
    property real gestureValue: -1
    readonly property real shown: gestureValue >= 0 ? gestureValue : Math.max(0, Math.min(1, value))

    AbstractButton {
        id: speaker
        objectName: "dacMuteButton"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 36; height: 36
        opacity: bar.muted ? 0.45 : 1
        ToolTip.visible: hovered
        ToolTip.text: bar.muted ? S.unmute : S.mute
        hoverEnabled: true
        background: Item {}
        contentItem: DacTintedIcon {
            source: bar.muted ? "qrc:/Vessany/assets/images/svg/icon_dac_muted.svg" : "qrc:/Vessany/assets/images/svg/icon_dac_speaker.svg"
            tint: "white"
        }
        onClicked: bar.muteTapped()
    }
    Control {
        id: track
        objectName: "dacVolumeTrack"
        anchors { left: speaker.right; leftMargin: 12; right: label.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        height: 44
        focusPolicy: Qt.TabFocus
        Accessible.role: Accessible.Slider
        Accessible.name: bar.dbLabel
        function stepBy(units) { bar.released(Math.max(0, Math.min(1, bar.value + 0.05 * units))) }
        Keys.onPressed: event => {
            const step = SliderKeys.step(event.key, event.modifiers, track.LayoutMirroring.enabled)
            if (step === 0) return
            event.accepted = true
            track.stepBy(step)
        }
        readonly property real thumbLeft: width < 36 ? 0 : Math.max(0, Math.min(width - 36, bar.shown * (width - 36)))
        Rectangle { anchors.fill: parent; radius: height / 2; color: "#3C414C" }
        // The bar fills from its leading edge: everything in it is anchored, so it mirrors as a whole.
        Rectangle {
            anchors.left: parent.left
            height: parent.height; radius: height / 2
            width: track.thumbLeft + 18
            color: bar.accent
        }
        Text { anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter } text: "\u2212"; color: track.thumbLeft < 28 ? bar.accent : "white"; font.pixelSize: 18 }
        Text { anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter } text: "+"; color: track.thumbLeft + 36 > track.width - 28 ? bar.accent : "white"; font.pixelSize: 18 }
        Rectangle {
            objectName: "dacVolumeThumb"
            anchors { left: parent.left; leftMargin: track.thumbLeft; verticalCenter: parent.verticalCenter }
            width: 36; height: 36; radius: 18
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            function valueAt(x) {
                if (track.width <= 0) return -1
                const along = track.LayoutMirroring.enabled ? track.width - x : x
                return Math.max(0, Math.min(1, along / track.width))
            }
            onPressed: mouse => { const v = valueAt(mouse.x); if (v >= 0) { bar.gestureValue = v; bar.moved(v) } }
            onPositionChanged: mouse => { const v = valueAt(mouse.x); if (v >= 0) { bar.gestureValue = v; bar.moved(v) } }
            function finish() {
                const v = bar.gestureValue >= 0 ? bar.gestureValue : Math.max(0, Math.min(1, bar.value))
                bar.gestureValue = -1
                bar.released(v)
            }
            onReleased: finish()
            onCanceled: finish()
            onWheel: wheel => {
                if (!bar.takesWheel) {
                    wheel.accepted = false
                    return
                }
                track.stepBy(wheel.angleDelta.y > 0 ? 1 : -1)
            }
        }
        FocusRing { }
    }
    Text {
        id: label
        objectName: "dacVolumeDb"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 72
        horizontalAlignment: Text.AlignRight
        text: bar.dbLabel
        color: "white"
        font.pixelSize: 16
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 10
    }
}
