import QtQuick
import QtQuick.Controls
import Vessany

// One entry of the sound overview: an icon box, a title over a one-line
// subtitle and a chevron. An active card glows in the accent blue.
AbstractButton {
    id: card
    property url iconSource
    property string iconName
    property string subtitle
    property bool active: false
    property bool iconTinted: active
    readonly property color accent: "#2A73FF"
    readonly property color lightAccent: "#8EB6FF"

    implicitHeight: 76
    focusPolicy: Qt.StrongFocus
    Accessible.name: text

    background: Rectangle {
        radius: 18
        color: card.active ? Qt.rgba(0.16, 0.45, 1, 0.14) : Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: card.active ? Qt.rgba(0.16, 0.45, 1, 0.75) : Qt.rgba(1, 1, 1, 0.10)
        SoftShadow { anchors.fill: parent; z: -1; visible: card.active; radius: 18; spread: 10; color: Qt.rgba(0.16, 0.45, 1, 0.35) }
        opacity: card.down ? 0.8 : 1
    }
    contentItem: Item {
        Rectangle {
            id: iconBox
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            width: 44; height: 44; radius: 12
            color: card.iconTinted ? Qt.rgba(0.16, 0.45, 1, 0.20) : Qt.rgba(1, 1, 1, 0.08)
            Item {
                objectName: card.iconName
                anchors.centerIn: parent
                width: 24; height: 24
                TintedIcon { anchors.fill: parent; iconSource: card.iconSource; sourceSize: Qt.size(48, 48); tint: card.iconTinted ? card.accent : "#8D8E91" }
            }
        }
        Column {
            anchors { left: iconBox.right; leftMargin: 14; right: chevron.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            Text {
                width: parent.width
                text: card.text
                color: "white"
                font.pixelSize: 16; font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Row {
                width: parent.width
                spacing: 6
                Rectangle {
                    visible: card.active
                    width: 6; height: 6; radius: 3
                    color: card.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "subtitle"
                    width: parent.width - (card.active ? 12 : 0)
                    text: card.subtitle
                    textFormat: Text.PlainText
                    color: card.active ? card.lightAccent : Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
        Image {
            id: chevron
            objectName: "sound-card-chevron"
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            width: 18; height: 18
            source: "qrc:/Vessany/assets/images/svg/radix_chevron_right.svg"
            sourceSize: Qt.size(36, 36)
            mirror: card.mirrored
            opacity: 0.6
        }
    }
    FocusRing {}
}
