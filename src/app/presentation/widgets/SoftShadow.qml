import QtQuick

// A soft shadow around a rounded rectangle of this item's size: translucent
// rounded rectangles widening outwards, so it darkens most at the edge and
// fades over `spread`. No shader effect to compile while the shell starts.
Item {
    id: shadow
    // The corner radius of the rectangle that casts it.
    property real radius: 0
    property real spread: 12
    property color color: Qt.rgba(0, 0, 0, 0.45)
    property int steps: 6

    Repeater {
        model: shadow.steps
        Rectangle {
            required property int index
            readonly property real grow: shadow.spread * (index + 1) / shadow.steps
            x: -grow
            y: -grow
            width: shadow.width + 2 * grow
            height: shadow.height + 2 * grow
            radius: shadow.radius + grow
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / shadow.steps)
        }
    }
}
