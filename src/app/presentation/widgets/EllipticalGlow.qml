import QtQuick
import QtQuick.Shapes

// A soft elliptical glow inside this item: a circular gradient squeezed to
// the ellipse. Drawn by the scene graph's own gradient material, so no shader
// effect is compiled while the first screens start. Stop positions run from
// the centre (0) to the ellipse's edge (1); outside it nothing is drawn.
Item {
    id: glow
    property real centerX: width / 2
    property real centerY: height / 2
    property real radiusX: width / 2
    property real radiusY: height / 2
    default property alias stops: gradient.stops

    clip: true

    Shape {
        x: glow.centerX - glow.radiusX
        y: glow.centerY - glow.radiusX
        width: glow.radiusX * 2
        height: width
        transform: Scale {
            origin.x: glow.radiusX
            origin.y: glow.radiusX
            yScale: glow.radiusX > 0 ? glow.radiusY / glow.radiusX : 1
        }
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                id: gradient
                centerX: glow.radiusX
                centerY: glow.radiusX
                centerRadius: glow.radiusX
                focalX: glow.radiusX
                focalY: glow.radiusX
            }
            PathAngleArc {
                centerX: glow.radiusX
                centerY: glow.radiusX
                radiusX: glow.radiusX
                radiusY: glow.radiusX
                startAngle: 0
                sweepAngle: 360
            }
        }
    }
}
