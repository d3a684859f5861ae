import QtQuick
import Vessany

// The ring of a song whose play request waits for the player: painted once,
// turned once every 900 ms, and still while it is hidden.
Item {
    id: ring
    property real size: 20
    property color color: "#E5484D"
    readonly property bool turning: visible && WindowExposure.exposed
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    CoverPreparingRing {
        objectName: "cover-preparing-ring"
        anchors.fill: parent
        color: ring.color
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: ring.turning
        }
    }
}
