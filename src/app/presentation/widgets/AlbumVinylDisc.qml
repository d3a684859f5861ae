import QtQuick
import QtQuick.Shapes

// The vinyl record shown beside album covers; a plain dark disc when the
// picture cannot be loaded.
Item {
    id: disc
    property real size: 120
    width: size
    height: size

    Image {
        id: picture
        objectName: "album-vinyl-disc-image"
        anchors.fill: parent
        source: "qrc:/Vessany/assets/images/2.0x/bg__neatese_vinyl.svg"
        sourceSize: Qt.size(Math.max(1, disc.size * 2), Math.max(1, disc.size * 2))
        fillMode: Image.PreserveAspectFit
    }
    Shape {
        objectName: "album-vinyl-disc-fallback"
        anchors.fill: parent
        visible: picture.status === Image.Error
        ShapePath {
            strokeWidth: 1
            strokeColor: "#332D3137"
            fillGradient: RadialGradient {
                centerX: disc.size / 2; centerY: disc.size / 2; centerRadius: disc.size / 2
                focalX: centerX; focalY: centerY
                GradientStop { position: 0; color: "#2E3238" }
                GradientStop { position: 0.32; color: "#2E3238" }
                GradientStop { position: 1; color: "#14171A" }
            }
            PathAngleArc {
                centerX: disc.size / 2; centerY: disc.size / 2
                radiusX: disc.size / 2 - 0.5; radiusY: disc.size / 2 - 0.5
                startAngle: 0; sweepAngle: 360
            }
        }
    }
}
