import QtQuick
import QtQuick.Controls
import Vessany

// One song's details, read only, the same from every page: cover, title, the
// format badge and the artist, then the rows the song knows (SongDetailRules).
// It hands nothing back; a tap anywhere closes it.
AppBottomSheet {
    id: sheet
    // SongDetailRules.details of the song: title, artist, album, path, cover and
    // what it has of format, duration, size, bitRate, sampleRate, bitDepth.
    property var song: ({})
    readonly property string artistShown: SongRowRules.artistText(song.artist || "", LocaleProvider.localeName)
    readonly property string badge: SongDetailRules.badge(song)
    readonly property var rows: SongDetailRules.rows(song, LocaleProvider.localeName)
    // The labels' column: 80 wide, or as wide as the longest label in this language.
    FontMetrics { id: labelMetrics; font.pixelSize: 14 }
    readonly property real labelWidth: Math.min(sheet.width * 0.4,
        Math.max(80, ...sheet.rows.map(r => Math.ceil(labelMetrics.advanceWidth(r.label)) + 12)))

    function show(song) {
        sheet.song = song || ({})
        open()
    }

    Item {
        width: parent ? parent.width : 0
        height: 92
        SharedMusicCover {
            id: cover
            objectName: "music-detail-cover"
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
            size: 60
            cornerRadius: 8
            title: sheet.song.title || ""
            // The song's own cover from the player, as its row shows it.
            source: LibraryPageServices.coverUrl(sheet.song.cover || "")
        }
        Column {
            anchors { left: cover.right; leftMargin: 12; right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            spacing: 6
            Text {
                objectName: "music-detail-title"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: sheet.song.title || ""
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                width: parent.width
                spacing: 8
                Rectangle {
                    id: badgeBox
                    visible: sheet.badge !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 8
                    height: badgeText.implicitHeight + 2
                    radius: 3
                    color: "transparent"
                    border.width: 1
                    border.color: "#DB9F6E"
                    Text {
                        id: badgeText
                        objectName: "music-detail-badge"
                        anchors.centerIn: parent
                        text: sheet.badge
                        textFormat: Text.PlainText
                        color: "#DB9F6E"
                        font.pixelSize: 10
                    }
                }
                Text {
                    objectName: "music-detail-header-artist"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width - (badgeBox.visible ? badgeBox.width + parent.spacing : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.artistShown
                    textFormat: Text.PlainText
                    color: sheet.secondaryTextColor
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }
    Item { width: 1; height: 8 }
    Repeater {
        model: sheet.rows
        Item {
            id: detailRow
            required property var modelData
            objectName: "music-detail-" + modelData.key
            width: sheet.width
            height: Math.max(36, value.implicitHeight + 16)
            Text {
                id: label
                horizontalAlignment: Text.AlignLeft
                anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                width: sheet.labelWidth
                text: detailRow.modelData.label
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Text {
                id: value
                objectName: "music-detail-value"
                anchors { left: label.right; right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                text: detailRow.modelData.value
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: sheet.textColor
                font.pixelSize: 14
                wrapMode: SongDetailRules.wraps(text) ? Text.WrapAnywhere : Text.NoWrap
                maximumLineCount: SongDetailRules.wraps(text) ? 3 : 1
                elide: Text.ElideRight
            }
        }
    }
    // A tap anywhere on the sheet closes it; nothing in it takes a press.
    TapHandler { onTapped: sheet.close() }
}
