import QtQuick
import QtQuick.Controls
import Vessany

// The strip above a streaming service's favourites that leads into the
// service's own pages: its logo and name, "Open" and a chevron.
ItemDelegate {
    id: card
    // The hub's entryCard: "logo" (an asset path) and "title".
    property var info: ({})
    property color textColor: "white"
    property color secondaryColor: Qt.rgba(1, 1, 1, 0.7)
    property color tileColor: Qt.rgba(1, 1, 1, 0.06)
    height: 56
    padding: 0
    leftPadding: 14
    rightPadding: 10
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 12
        color: card.down ? Qt.darker(card.tileColor, 1.4) : card.tileColor
        border.width: card.visualFocus ? 2 : 0
        border.color: "#52C8FF"
    }
    contentItem: Item {
        Image {
            id: logo
            objectName: "favorites-entry-logo"
            visible: (card.info.logo || "") !== ""
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: visible ? 28 : 0
            height: 28
            source: visible ? "qrc:/Vessany/" + card.info.logo : ""
            sourceSize: Qt.size(56, 56)
            fillMode: Image.PreserveAspectFit
        }
        Label {
            objectName: "favorites-entry-title"
            anchors { left: logo.right; leftMargin: logo.visible ? 10 : 0; right: openText.left; rightMargin: 12
                      verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignLeft
            text: card.info.title || ""
            textFormat: Text.PlainText
            color: card.textColor
            font.pixelSize: 15
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            id: openText
            objectName: "favorites-entry-open"
            anchors { right: chevron.left; rightMargin: 2; verticalCenter: parent.verticalCenter }
            text: S.unifiedFavoritesEnter
            color: card.secondaryColor
            font.pixelSize: 13
        }
        ForwardChevron {
            id: chevron
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            color: card.secondaryColor
        }
    }
}
