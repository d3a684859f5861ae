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
            from: 0
            to: 1
            duration: loader.duration
            loops: Animation.Infinite
            running: loader.visible
        }
    }
}
