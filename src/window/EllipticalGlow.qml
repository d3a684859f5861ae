import QtQuick

// A soft elliptical glow inside this item: a circular gradient squeezed to
// the ellipse. Painted once on a small canvas and scaled up smoothly, which a
// gradient this soft survives unchanged; no shader effect is compiled and no
// Qt Quick Shapes is loaded while the first screens start. The gradient's stop
// positions run from the centre (0) to the ellipse's edge (1); outside it
// nothing is drawn. Stops declared inside the Gradient tell it when their
// colour changes (a theme switch), so the glow is drawn again.
Item {
    id: glow
    property real centerX: width / 2
    property real centerY: height / 2
    property real radiusX: width / 2
    property real radiusY: height / 2
    property Gradient gradient: Gradient {}

    clip: true
    onGradientChanged: canvas.requestPaint()

    Connections {
        target: glow.gradient
        function onUpdated() { canvas.requestPaint() }
    }

    Canvas {
        id: canvas
        readonly property int side: 256
        x: glow.centerX - side / 2
        y: glow.centerY - side / 2
        width: side
        height: side
        smooth: true
        transform: Scale {
            origin.x: canvas.side / 2
            origin.y: canvas.side / 2
            xScale: 2 * glow.radiusX / canvas.side
            yScale: 2 * glow.radiusY / canvas.side
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = side / 2
            const fill = ctx.createRadialGradient(r, r, 0, r, r, r)
            const stops = glow.gradient.stops
            for (let i = 0; i < stops.length; ++i)
                fill.addColorStop(stops[i].position, stops[i].color)
            ctx.fillStyle = fill
            ctx.beginPath()
            ctx.arc(r, r, r, 0, 2 * Math.PI)
            ctx.fill()
        }
    }
}
