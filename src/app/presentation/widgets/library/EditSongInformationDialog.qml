import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Corrects the tags of one library song: title, artist, album and, for files
// the device can retag, the genre. `edited` hands back title, artist, album
// and genre after confirm; cancel or a dismissal hands back nothing.
AppBottomSheet {
    id: sheet
    objectName: "edit-song-information-sheet"
    signal edited(var edit)

    function show(song) {
        editor.song = song || ({})
        titleRow.field.text = editor.initialTitle
        artistRow.field.text = editor.initialArtist
        albumRow.field.text = editor.initialAlbum
        open()
    }
    onOpened: titleRow.field.forceActiveFocus()
    onResolved: (value) => sheet.edited(value)

    SongInformationEditor { id: editor }

    component LabelledField: RowLayout {
        id: labelled
        property alias label: caption.text
        property alias field: input
        property color textColor: "white"
        width: parent ? parent.width - 40 : 0
        x: 20
        spacing: 8
        Text { id: caption; Layout.preferredWidth: 76; color: labelled.textColor; font.pixelSize: 13; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
        TextField {
            id: input
            Layout.fillWidth: true
            color: labelled.textColor
            selectByMouse: true
            // A custom background drops the style's insets: keep the text off the edge.
            leftPadding: 12
            rightPadding: 12
            background: Rectangle {
                radius: 8
                color: Qt.rgba(labelled.textColor.r, labelled.textColor.g, labelled.textColor.b, 0.08)
                border.width: input.activeFocus ? 1 : 0
                border.color: "#52C8FF"
            }
        }
    }

    Item { width: 1; height: 8 }
    Text {
        width: sheet.width
        horizontalAlignment: Text.AlignHCenter
        text: S.editSongInformation
        color: sheet.textColor
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Item { width: 1; height: 12 }
    Column {
        objectName: "edit-song-information-surface"
        width: sheet.width
        spacing: 10
        LabelledField { id: titleRow; textColor: sheet.textColor; label: S.songTitleLabel + ":"; field.objectName: "edit-song-title"; field.onAccepted: artistRow.field.forceActiveFocus() }
        LabelledField { id: artistRow; textColor: sheet.textColor; label: S.songArtistLabel + ":"; field.objectName: "edit-song-artist"; field.onAccepted: albumRow.field.forceActiveFocus() }
        LabelledField { id: albumRow; textColor: sheet.textColor; label: S.albumTitleLabel + ":"; field.objectName: "edit-song-album"; field.onAccepted: confirmButton.clicked() }
        RowLayout {
            visible: editor.supportsGenre
            x: 20
            width: sheet.width - 40
            Text { Layout.preferredWidth: 76; text: S.musicGenreLabel + ":"; color: sheet.textColor; font.pixelSize: 13; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
            Text {
                objectName: "edit-song-genre-selected"
                Layout.fillWidth: true
                text: editor.selectedGenre === "" ? "-" : editor.selectedGenre
                textFormat: Text.PlainText
                color: sheet.textColor
                font.pixelSize: 14
                elide: Text.ElideRight
            }
            Button {
                objectName: "edit-song-genre-reset"
                text: S.resetAction
                flat: true
                contentItem: Text { text: parent.text; color: "#52C8FF"; font.pixelSize: 14; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: editor.resetGenre()
            }
        }
        ListView {
            objectName: "edit-song-genre-list"
            visible: editor.supportsGenre
            x: 20
            width: sheet.width - 40
            height: 36
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: editor.genres
            delegate: Button {
                objectName: "edit-song-genre-" + modelData
                readonly property bool chosen: modelData === editor.selectedGenre
                height: 32
                text: modelData
                contentItem: Text { text: parent.text; color: parent.chosen ? "white" : sheet.textColor; font.pixelSize: 13; font.bold: parent.chosen; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle {
                    radius: 16
                    color: parent.chosen ? "#52C8FF" : "transparent"
                    border.width: parent.chosen ? 0 : 1
                    border.color: Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, parent.visualFocus ? 1 : 0.35)
                }
                onClicked: editor.selectedGenre = modelData
            }
        }
    }
    Item { width: 1; height: 16 }
    RowLayout {
        x: 20
        width: sheet.width - 40
        spacing: 12
        Button {
            objectName: "edit-song-cancel"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 46
            text: S.cancel
            contentItem: Text { text: parent.text; color: sheet.textColor; font.pixelSize: 15; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            background: Rectangle {
                radius: 23; color: "transparent"
                border.width: parent.visualFocus ? 2 : 1
                border.color: parent.visualFocus ? "#52C8FF" : Qt.rgba(sheet.textColor.r, sheet.textColor.g, sheet.textColor.b, 0.4)
            }
            onClicked: sheet.close()
        }
        Button {
            id: confirmButton
            objectName: "edit-song-confirm"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 46
            text: S.confirm
            contentItem: Text { text: parent.text; color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            background: Rectangle { radius: 23; color: "#52C8FF"; border.width: parent.visualFocus ? 2 : 0; border.color: sheet.textColor }
            onClicked: sheet.resolveWith(editor.submit(titleRow.field.text, artistRow.field.text, albumRow.field.text), 0)
        }
    }
}
