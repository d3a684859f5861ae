import QtQuick

// The Material style's elevation effect in a form Qt Quick's software renderer
// draws (see material_surfaces.h): the control's own surface, over a shadow of
// a few translucent rounded layers that spreads and drops with the elevation.
Item {
    id: effect

    // What the style hands every elevation effect.
    property var source
    property int elevation: 0
    property bool fullWidth: false
    property bool fullHeight: false

    readonly property Item sourceItem: source ? source.sourceItem : null
    readonly property real cornerRadius: sourceItem && sourceItem.radius !== undefined ? sourceItem.radius : 0
    readonly property real depth: Math.max(0, Math.min(elevation, 24))

    Repeater {
        model: effect.depth > 0 ? 3 : 0

        Rectangle {
            readonly property real spread: (index + 1) * effect.depth / 5
            x: effect.fullWidth ? 0 : -spread
            y: effect.fullHeight ? 0 : effect.depth / 3 - spread
            width: effect.width + (effect.fullWidth ? 0 : 2 * spread)
            height: effect.height + (effect.fullHeight ? 0 : 2 * spread)
            radius: effect.cornerRadius + spread
            color: Qt.rgba(0, 0, 0, 0.07)
        }
    }

    // That renderer draws a mirrored layer with the window's device pixel
    // ratio applied twice: at any ratio but 1 the surface came out cut or
    // missing. Drawn upright, its layer fills all of its device pixels; the
    // renderer still turns every layer over, so it is turned back here.
    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: effect.sourceItem
        textureMirroring: ShaderEffectSource.NoMirroring
        transform: Scale { origin.y: effect.height / 2; yScale: -1 }
    }
}
