import QtQuick
import QtQuick.Controls
import Vessany

// Picks how a song list is ordered: marks the value in force and hands back
// the value tapped (the current one too); a dismissal hands back nothing.
// It neither stores nor sorts; the caller does both.
AppBottomSheet {
    id: sheet
    property string title
    property string currentValue
    // [{ value, label }], in the order shown.
    property var options: []

    signal sortChosen(string value)

    // The four orderings of the library's song lists, under `sortBy`.
    readonly property var songListOptions: [
        { value: "addedTimeDesc", label: S.sortByAddedTimeDesc },
        { value: "addedTimeAsc", label: S.sortByAddedTimeAsc },
        { value: "nameAZ", label: S.sortByNameAZ },
        { value: "nameZA", label: S.sortByNameZA }
    ]

    function show(currentValue, options, title) {
        sheet.currentValue = currentValue || ""
        sheet.options = options || sheet.songListOptions
        sheet.title = title === undefined || title === null ? S.sortBy : title
        open()
    }

    onResolved: (value) => sheet.sortChosen(value)

    Item {
        width: sheet.width
        height: 16
        Rectangle {
            anchors.centerIn: parent
            width: 36; height: 4; radius: 2
            color: sheet.secondaryTextColor
            opacity: 0.5
        }
    }
    Text {
        objectName: "sort-options-title"
        x: 20
        width: sheet.width - 40
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: LibrarySheetRules.uiText(sheet.title, LocaleProvider.localeName)
        textFormat: Text.PlainText
        color: sheet.textColor
        font.pixelSize: 16
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    Repeater {
        model: sheet.options
        ItemDelegate {
            id: option
            objectName: "sort-option-" + modelData.value
            readonly property bool current: modelData.value === sheet.currentValue
            width: sheet.width
            height: 44
            leftPadding: 20
            rightPadding: 20
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.RadioButton
            Accessible.checked: current
            background: Rectangle {
                color: option.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                border.width: option.visualFocus ? 2 : 0
                border.color: Qt.color("#52C8FF")
            }
            contentItem: Row {
                spacing: 10
                Text {
                    objectName: "sort-option-check"
                    width: 18
                    anchors.verticalCenter: parent.verticalCenter
                    text: option.current ? "\u2713" : ""
                    color: Qt.color("#52C8FF")
                    font.pixelSize: 16
                    font.bold: true
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: LibrarySheetRules.uiText(modelData.label, LocaleProvider.localeName)
                    textFormat: Text.PlainText
                    color: option.current ? Qt.color("#52C8FF") : sheet.textColor
                    font.pixelSize: 15
                    font.weight: option.current ? Font.DemiBold : Font.Normal
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: sheet.resolveWith(modelData.value)
        }
    }
}
