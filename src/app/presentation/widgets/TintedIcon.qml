import QtQuick
import Vessany

// An icon drawn in `tint`, its own alpha kept: the picture arrives tinted
// (TintedIcons), so both renderers draw it. A transparent tint shows the
// icon's own colours. Drawn at the item's size in device pixels, and at no
// less than twice its size (sharp while it scales), unless told otherwise.
Image {
    property url iconSource
    property color tint: "white"

    readonly property real pixelScale: Math.max(2, Screen.devicePixelRatio)
    source: TintedIcons.source(iconSource, tint)
    sourceSize: Qt.size(Math.ceil(width * pixelScale), Math.ceil(height * pixelScale))
}
