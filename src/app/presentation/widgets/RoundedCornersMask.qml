import QtQuick
import Vessany

// A layer effect that cuts a layer's corners round. A layer's effect is a
// child of the layered item's parent: that parent says how round
// (`roundedCornersRadius`) and whether the bottom corners are cut too
// (`roundsBottomCorners`, true unless it says otherwise).
RoundedLayerMask {
    radius: parent && parent.roundedCornersRadius !== undefined ? parent.roundedCornersRadius : 0
    bottomCorners: !parent || parent.roundsBottomCorners === undefined || parent.roundsBottomCorners
}
