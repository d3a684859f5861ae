import QtQuick
import QtQuick.Controls
import Vessany

// What can be done with one scan folder: scan it again, play all its songs or
// remove it. The sheet closes first and then hands the key and the folder
// back; a dismissal hands back nothing.
AppBottomSheet {
    id: sheet
    property var folder: ({})
    property var _chosenFolder: ({})
    readonly property bool white: theme === 1

    signal optionSelected(string key, var folder)

    function show(folder) {
        sheet.folder = folder || ({})
        open()
    }
    function label(key) {
        switch (key) {
        case "scan": return S.scanAction
        case "play_all": return S.playAllSongsAction
        }
        return S.message("delete", [], S.localeName)
    }
    function icon(key) {
        switch (key) {
        case "scan": return "qrc:/Vessany/assets/images/svg/icon_scan.svg"
        case "play_all": return "qrc:/Vessany/assets/images/svg/icon_scan_play.svg"
        }
        return "qrc:/Vessany/assets/images/svg/icon_delete.svg"
    }

    onResolved: (value) => sheet.optionSelected(value, sheet._chosenFolder)

    Text {
        objectName: "scan-folder-sheet-title"
        width: sheet.width
        leftPadding: 20; rightPadding: 20; topPadding: 16; bottomPadding: 16
        text: sheet.folder.folderName || ""
        textFormat: Text.PlainText
        color: sheet.textColor
        font.pixelSize: 18
        font.weight: Font.Medium
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Rectangle { width: sheet.width; height: 1; color: sheet.white ? "#19000000" : "#19FFFFFF" }
    Repeater {
        model: ScanFolderRules.optionKeys()
        ItemDelegate {
            id: entry
            objectName: "scan-folder-option-" + modelData
            width: sheet.width
            height: 56
            leftPadding: 20
            focusPolicy: Qt.StrongFocus
            background: Rectangle {
                color: entry.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: entry.visualFocus ? 2 : 0
                border.color: Qt.color("#52C8FF")
            }
            contentItem: Row {
                spacing: 16
                Item {
                    width: 24; height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    // The white pictures take black on the white sheet.
                    TintedIcon {
                        id: glyph
                        objectName: "scan-folder-option-icon"
                        anchors.fill: parent
                        iconSource: sheet.icon(modelData)
                        sourceSize: Qt.size(48, 48)
                        tint: sheet.white ? "black" : "transparent"
                        visible: status === Image.Ready
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: glyph.status === Image.Error
                        text: "\u2699"
                        color: sheet.white ? "black" : "white"
                        font.pixelSize: 20
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.label(modelData)
                    textFormat: Text.PlainText
                    color: sheet.textColor
                    font.pixelSize: 15
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                sheet._chosenFolder = sheet.folder
                sheet.resolveWith(modelData)
            }
        }
    }
}
