import QtQuick
import Vessany

// One line that scrolls sideways in an endless loop when it is wider than its
// box: 2 s at rest, then 30 ms per pixel over the width plus a 50 px gap,
// where the second copy stands exactly where the first began.
Item {
    id: marquee
    property string text
    property color color: "white"
    property real pixelSize: 20
    property int fontWeight: Font.Medium
    // Where a line that fits stands; the leading edge unless the page says otherwise.
    property int horizontalAlignment: Text.AlignLeft
    readonly property bool scrolling: shouldScroll
    readonly property real textWidth: measure.implicitWidth
    readonly property bool shouldScroll: textWidth > width && width > 0
    readonly property real passDistance: textWidth + 50
    // Still while nobody can see it (hidden, minimised or unmapped window, covered page).
    readonly property bool onScreen: visible && WindowExposure.exposed

    implicitHeight: measure.implicitHeight
    clip: true

    Text {
        id: measure
        visible: false
        text: marquee.text
        textFormat: Text.PlainText
        font.pixelSize: marquee.pixelSize
        font.weight: marquee.fontWeight
    }

    Text {
        objectName: "marquee-static-text"
        visible: !marquee.shouldScroll
        width: marquee.width
        anchors.verticalCenter: parent.verticalCenter
        text: marquee.text
        textFormat: Text.PlainText
        horizontalAlignment: marquee.horizontalAlignment  // mirrored layouts flip the leading edge
        elide: Text.ElideRight
        maximumLineCount: 1
        color: marquee.color
        font: measure.font
    }

    Row {
        id: strip
        objectName: "marquee-scrolling-strip"
        visible: marquee.shouldScroll
        spacing: 50
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: 2
            Text {
                text: marquee.text
                textFormat: Text.PlainText
                color: marquee.color
                font: measure.font
            }
        }
    }

    SequentialAnimation {
        id: pass
        objectName: "marquee-pass-animation"
        running: marquee.shouldScroll && marquee.onScreen
        loops: Animation.Infinite
        PropertyAction { target: strip; property: "x"; value: 0 }
        PauseAnimation { duration: 2000 }
        NumberAnimation {
            target: strip
            property: "x"
            from: 0
            to: -marquee.passDistance
            duration: Math.round(30 * marquee.passDistance)
        }
    }

    // New text starts over from the beginning.
    onTextChanged: { pass.stop(); strip.x = 0; if (shouldScroll && onScreen) pass.start() }
}
