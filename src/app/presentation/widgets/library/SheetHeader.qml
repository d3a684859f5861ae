import QtQuick

// The head of a song's (or a collection's) action sheet: its cover at the
// reading side, the title and second line beside it. Placed by anchors and
// each line aligned to the reading side, so a mirrored sheet starts a Latin
// title beside its cover as it starts an Arabic one.
Item {
    id: header
    // The cover, as the service draws it; it is stood at the leading edge.
    default property alias cover: coverSlot.data
    property real coverSize: 50
    property real sideMargin: 20
    property real gap: 12
    property string title
    property string subtitle
    property color titleColor: "white"
    property color subtitleColor: Qt.rgba(1, 1, 1, 0.6)
    property int titleWeight: Font.DemiBold
    property real subtitlePixelSize: 13
    property string titleName
    property string subtitleName
    implicitHeight: 72

    Item {
        id: coverSlot
        anchors { left: parent.left; leftMargin: header.sideMargin; verticalCenter: parent.verticalCenter }
        width: header.coverSize
        height: header.coverSize
    }
    Column {
        anchors { left: coverSlot.right; leftMargin: header.gap; right: parent.right; rightMargin: header.sideMargin
                  verticalCenter: parent.verticalCenter }
        spacing: 4
        Text {
            objectName: header.titleName
            width: parent.width
            horizontalAlignment: Text.AlignLeft  // the reading side, whatever the title's script
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: header.titleColor
            font.pixelSize: 16
            font.weight: header.titleWeight
        }
        Text {
            objectName: header.subtitleName
            width: parent.width
            visible: text.trim() !== ""
            horizontalAlignment: Text.AlignLeft
            text: header.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: header.subtitleColor
            font.pixelSize: header.subtitlePixelSize
        }
    }
}
