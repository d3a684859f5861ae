import QtQuick

// The chevron of an entry that leads on: it points the way the page reads,
// so it turns round in a right-to-left layout.
Text {
    objectName: "forward-chevron"
    text: LayoutMirroring.enabled ? "\u2039" : "\u203A"
    textFormat: Text.PlainText
    font.pixelSize: 22
    verticalAlignment: Text.AlignVCenter
}
