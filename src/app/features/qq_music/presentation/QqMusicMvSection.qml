import QtQuick
import Vessany

// Video cards in a sideways row; they take no press.
QqMusicSectionShell {
    id: section
    required property var row
    sectionId: row.id
    title: row.title
    contentHeight: row.height * section.sc

    ListView {
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 20 * section.sc
        spacing: 12 * section.sc
        clip: true
        model: section.row.items
        delegate: Column {
            required property var modelData
            width: 172 * section.sc
            spacing: 8
            QqMusicCover { width: parent.width; height: 100 * section.sc; source: modelData.cover }
            Text { width: parent.width; text: modelData.title; elide: Text.ElideRight; color: "white"; font.pixelSize: 14 }
            Text {
                width: parent.width; visible: text !== ""; text: modelData.secondary
                elide: Text.ElideRight; color: "#8D8E91"; font.pixelSize: 14
            }
        }
    }
}
