import QtQuick

// One line of text in a row, card, sheet or header (title, artist, detail):
// from the leading edge beside its picture, whatever the script of its text.
// Left to itself a text aligns by its own script, so a Latin title in a
// mirrored row stood at the far side from its cover.
Text {
    horizontalAlignment: Text.AlignLeft
    textFormat: Text.PlainText
    elide: Text.ElideRight
    maximumLineCount: 1
}
