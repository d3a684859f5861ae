import QtQuick
import Qt5Compat.GraphicalEffects

// A layer effect that cuts a layer's corners round. Made with
// Qt.createComponent() by whoever first needs it, so the compatibility
// effects and their run-time shader compiler stay out of start-up. A layer's
// effect is a child of the layered item's parent: that parent says how round
// (`roundedCornersRadius`) and whether the bottom corners are cut too
// (`roundsBottomCorners`, true unless it says otherwise).
OpacityMask {
    id: mask
    readonly property real radius: parent && parent.roundedCornersRadius !== undefined ? parent.roundedCornersRadius : 0
    readonly property bool bottomCorners: !parent || parent.roundsBottomCorners === undefined || parent.roundsBottomCorners

    maskSource: Item {
        width: mask.width
        height: mask.height
        Rectangle {
            width: parent.width
            height: parent.height + (mask.bottomCorners ? 0 : mask.radius)
            radius: mask.radius
        }
    }
}
