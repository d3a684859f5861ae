import QtQuick
import Vessany

// One lyric line at any emphasis between its normal and its focused style.
// At rest it is one plain text; in between, the normal text fades and grows
// beneath while the focused text grows into place above it, both from the
// corner the line starts at, so the line never reflows mid-transition.
Item {
    id: line

    property string text
    // The identity of the line's text, carried by the layer on top.
    property string key
    property real emphasis: 0
    property bool singleLine: true
    // Gives the layers their scales.
    property LyricFocusTransition transition

    readonly property bool atRest: emphasis <= 0 || emphasis >= 1
    readonly property real ratio: normalSize / focusedSize
    readonly property int normalSize: 16
    readonly property int focusedSize: 28

    clip: !atRest
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    component LyricText: Text {
        property bool focusedStyle: false
        // Kept for those who ask whether the line is the focused one.
        readonly property bool focused: line.emphasis > 0.5
        width: line.width
        text: line.text
        textFormat: Text.PlainText
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        horizontalAlignment: Text.AlignLeft
        color: focusedStyle ? "white" : Qt.rgba(1, 1, 1, 0.4)
        font.pixelSize: focusedStyle ? line.focusedSize : line.normalSize
        font.weight: focusedStyle ? Font.Bold : Font.Normal
        lineHeightMode: Text.FixedHeight
        lineHeight: focusedStyle ? 34 : 19
        // Grown from the corner the line starts at: the top right in a mirrored page.
        transformOrigin: LayoutMirroring.enabled ? Item.TopRight : Item.TopLeft
        Accessible.ignored: true
    }

    LyricText {
        objectName: line.atRest ? line.key : ""
        visible: line.atRest
        focusedStyle: line.emphasis >= 1
    }
    // The two layers of a transition hold the text only while it runs: a
    // text is laid out even when hidden, and a lyric has hundreds of lines.
    LyricText {
        visible: !line.atRest
        text: visible ? line.text : ""
        opacity: 1 - line.emphasis
        scale: line.transition ? line.transition.normalLayerScale(line.emphasis, line.ratio, line.singleLine) : 1
        layer.enabled: visible
        // The mask draws a layer whole under both renderers at any device pixel ratio.
        layer.effect: RoundedLayerMask {}
    }
    LyricText {
        objectName: line.atRest ? "" : line.key
        visible: !line.atRest
        text: visible ? line.text : ""
        focusedStyle: true
        opacity: line.emphasis
        scale: line.transition ? line.transition.focusedLayerScale(line.emphasis, line.ratio) : 1
        layer.enabled: visible
        layer.effect: RoundedLayerMask {}
    }
}
