import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One choice among a row's options; the tap closes the sheet, then reports.
SettingsSheetFrame {
    id: sheet
    objectName: "settingsOptionSheet"
    property string rowId
    property var options: []
    signal chosen(string rowId, int index, string value)

    function openWith(data) {
        rowId = data.rowId
        title = S.message(data.title)
        options = data.options
        open()
    }

    ListView {
        id: list
        width: parent.width
        height: Math.min(contentHeight, (sheet.parent ? sheet.parent.height : 600) * 0.65 - 90)
        clip: true
        interactive: contentHeight > height
        model: sheet.options
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            objectName: "option_" + modelData.value
            width: list.width
            height: 48
            contentItem: RowLayout {
                Text {
                    Layout.fillWidth: true
                    text: modelData.labelIsKey ? S.message(modelData.label) : modelData.label
                    textFormat: Text.PlainText
                    color: modelData.checked ? sheet.accent : sheet.textColor
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                Text { visible: modelData.checked; text: "\u2713"; color: sheet.accent; font.pixelSize: 18 }
            }
            onClicked: {
                const row = sheet.rowId, value = modelData.value, i = index
                sheet.close()
                sheet.chosen(row, i, value)
            }
        }
    }
}
