import QtQuick
import Vessany

// The app's loading indicator: a four-bar wave, one pass per `duration`.
Item {
    id: loader
    property real size: 45
    property color color: "#00BCD4"
    property int duration: 800

    implicitWidth: size
    implicitHeight: size

    AudioWaveLoadingPainter {
        id: painter
        anchors.fill: parent
        color: loader.color
        NumberAnimation on progress {
            objectName: "loading-wave-animation"
            from: 0
            to: 1
            duration: loader.duration
            loops: Animation.Infinite
            // Still while nobody can see it (hidden, minimised or unmapped window, covered page).
            running: loader.visible && loader.WindowExposure.exposed
        }
    }
}
