import QtQuick

// The note over Kugou's row in Discover: one bold line on a warm gold tag,
// as wide as the text needs and at most 120.
Item {
    id: badge
    objectName: "kugou-entry-badge"
    property string text
    implicitWidth: Math.min(label.implicitWidth + 14, 120)
    implicitHeight: 18
    width: implicitWidth
    height: implicitHeight
    Rectangle {
        anchors.fill: parent
        radius: 9
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#F6D7A8" }
            GradientStop { position: 1; color: "#E6B07A" }
        }
    }
    Text {
        id: label
        objectName: "kugou-entry-badge-text"
        anchors { left: parent.left; right: parent.right; leftMargin: 7; rightMargin: 7; verticalCenter: parent.verticalCenter }
        text: badge.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#2C211B"
        font.pixelSize: 8
        font.weight: Font.Bold
    }
}
