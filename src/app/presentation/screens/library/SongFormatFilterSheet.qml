import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Filters the songs tab by one audio format the player lists, or by none.
// Confirm answers the choice ("" for all); a dismissal answers nothing.
AppBottomSheet {
    id: sheet
    objectName: "song-format-filter-sheet"
    property alias selectedFormat: filter.pendingFormat

    SongFormatFilterController {
        id: filter
        services: LibraryPageServices
    }
    Component.onCompleted: filter.load()

    Column {
        width: parent ? parent.width : 0
        spacing: 12
        padding: 16
        Label {
            text: S.songAudioFormatTitle
            color: sheet.textColor
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        // While loading a spinner, after a failure the retry text, else the formats.
        Item {
            width: parent.width - 32
            height: 120
            visible: filter.isLoading || filter.loadFailed
            BusyIndicator {
                anchors.centerIn: parent
                visible: filter.isLoading
                running: visible && sheet.opened
                width: 28; height: 28
            }
            Label {
                objectName: "song-format-retry"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: filter.loadFailed && !filter.isLoading
                text: S.songAudioFormatLoadFailed
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: "#52C8FF"
                TapHandler { onTapped: filter.load() }
            }
        }
        Flow {
            width: parent.width - 32
            spacing: 10
            visible: !filter.isLoading && !filter.loadFailed
            Repeater {
                model: [{ name: S.formatFilterAll, format: "" }].concat(filter.categories)
                Button {
                    required property var modelData
                    objectName: "song-format-" + (modelData.format === "" ? "all" : modelData.format)
                    text: modelData.name
                    checkable: true
                    checked: filter.pendingFormat === modelData.format
                    onClicked: filter.choose(modelData.format)
                }
            }
        }
        RowLayout {
            width: parent.width - 32
            spacing: 10
            Button {
                objectName: "song-format-reset"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                text: S.resetAction
                onClicked: filter.reset()
            }
            Button {
                objectName: "song-format-confirm"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                text: S.confirm
                palette.buttonText: "white"
                background: Rectangle { radius: 8; color: "#2F78F6" }
                onClicked: sheet.resolveWith(filter.pendingFormat)
            }
        }
    }
}
