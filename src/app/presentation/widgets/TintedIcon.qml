import QtQuick
import Vessany

// An icon drawn in `tint`, its own alpha kept: the picture arrives tinted
// (TintedIcons), so both renderers draw it. A transparent tint shows the
// icon's own colours. Drawn at twice the item's size unless told otherwise.
Image {
    property url iconSource
    property color tint: "white"

    source: TintedIcons.source(iconSource, tint)
    sourceSize: Qt.size(width * 2, height * 2)
}
