import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// A selectable card or row: blue-tinted with a blue outline when chosen.
AbstractButton {
    id: card
    property bool selected: false
    property string badge: ""
    property int pins: 0
    property string title: ""
    property string subtitle: ""
    property url glyph: ""
    property color glyphTint: "white"
    property bool available: true
    implicitHeight: Math.max(70, content.implicitHeight + 28)
    enabled: available
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checked: selected

    background: Rectangle {
        radius: 16
        color: card.selected ? Qt.rgba(42 / 255, 115 / 255, 1, 0.16) : "#14171D"
        border.color: card.selected ? "#2A73FF" : Qt.rgba(1, 1, 1, 0.1)
        border.width: 1
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }
        FocusRing { }
    }
    contentItem: Item {
        implicitHeight: content.implicitHeight
        Row {
            id: content
            anchors { left: parent.left; right: mark.left; rightMargin: 12; verticalCenter: parent.verticalCenter; leftMargin: 14 }
            spacing: 12
            Rectangle {
                visible: card.glyph.toString() !== ""
                width: 42; height: 42; radius: 12; color: Qt.rgba(1, 1, 1, 0.06)
                anchors.verticalCenter: parent.verticalCenter
                IconImage {
                    objectName: "choice-glyph"
                    anchors.centerIn: parent
                    width: 23; height: 23
                    source: card.glyph; sourceSize: Qt.size(46, 46)
                    fillMode: Image.PreserveAspectFit
                    color: card.glyphTint
                    opacity: card.available ? 1 : 0.35
                }
            }
            Column {
                width: content.width - (card.glyph.toString() !== "" ? 54 : 0)
                spacing: 4
                Row {
                    visible: card.pins > 0
                    spacing: 13
                    Repeater {
                        model: card.pins
                        Image { source: "qrc:/Vessany/assets/images/svg/radix_sewing_pin.svg"; sourceSize: Qt.size(15, 15) }
                    }
                }
                Label {
                    visible: card.badge !== ""
                    text: card.badge; color: "#8FB6FF"; font.pixelSize: 12; font.weight: Font.Bold
                }
                Label {
                    width: parent.width
                    text: card.title; textFormat: Text.PlainText
                    color: card.available ? "white" : Qt.rgba(1, 1, 1, 0.35)
                    font.pixelSize: 15; font.weight: Font.DemiBold; elide: Text.ElideRight
                }
                Label {
                    visible: card.subtitle !== ""
                    width: parent.width
                    text: card.subtitle; textFormat: Text.PlainText
                    color: card.available ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(1, 1, 1, 0.25)
                    font.pixelSize: 13; wrapMode: Text.Wrap
                }
            }
        }
        Rectangle {
            id: mark
            anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
            width: 22; height: 22; radius: 11
            color: card.selected ? "#2A73FF" : "transparent"
            border.color: card.selected ? "#2A73FF" : "#5A6272"; border.width: 1.5
            Label { anchors.centerIn: parent; visible: card.selected; text: "\u2713"; color: "white"; font.pixelSize: 13; font.bold: true }
        }
    }
}
