import QtQuick
import QtQuick.Controls
import Vessany

// One song's details, read only: cover, title and artist, then album, artist,
// format, file path and (when known) duration. It hands nothing back.
AppBottomSheet {
    id: sheet
    // title, artist, album, format, path, duration (ms, optional), cover (an image source or "").
    property var song: ({})
    readonly property string artistShown: SongRowRules.artistText(song.artist || "", LocaleProvider.localeName)
    readonly property var rows: {
        const list = [
            { key: "album", label: S.songDetailAlbumLabel, value: SongRowRules.albumText(song.album || "", LocaleProvider.localeName) },
            { key: "artist", label: S.songDetailArtistLabel, value: sheet.artistShown },
            { key: "format", label: S.labelFormat, value: (song.format || "").trim() !== "" ? song.format.trim() : S.unknownFormat },
            { key: "path", label: S.labelFilePath, value: song.path || "" }
        ]
        if (song.duration !== undefined && song.duration !== null && song.duration > 0)
            list.push({ key: "duration", label: S.labelDuration, value: LibrarySheetRules.formatDuration(song.duration) })
        return list
    }

    function show(song) {
        sheet.song = song || ({})
        open()
    }

    Row {
        x: 20
        spacing: 12
        height: 92
        SharedMusicCover {
            objectName: "music-detail-cover"
            anchors.verticalCenter: parent.verticalCenter
            size: 60
            cornerRadius: 8
            title: sheet.song.title || ""
            source: sheet.song.cover || ""
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: sheet.width - 112
            spacing: 4
            Text {
                objectName: "music-detail-title"
                width: parent.width
                text: sheet.song.title || ""
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 17
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: sheet.artistShown
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Repeater {
        model: sheet.rows
        Row {
            objectName: "music-detail-" + modelData.key
            x: 20
            width: sheet.width - 40
            height: Math.max(36, value.implicitHeight + 16)
            Text {
                width: 80
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.label
                textFormat: Text.PlainText
                color: sheet.secondaryTextColor
                font.pixelSize: 14
            }
            Text {
                id: value
                objectName: "music-detail-value"
                width: parent.width - 80
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.value
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 14
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}
