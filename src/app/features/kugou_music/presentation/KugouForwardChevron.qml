import QtQuick

// The "open" mark at a row's trailing end, pointing into the reading
// direction. A lone chevron has no direction of its own to mirror by, so a
// mirrored layout swaps it.
Text {
    text: LayoutMirroring.enabled ? "\u2039" : "\u203A"
    textFormat: Text.PlainText
}
