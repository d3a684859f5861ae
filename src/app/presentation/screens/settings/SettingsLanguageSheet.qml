import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The app's language: the desktop's, or one of the thirteen the app speaks,
// each in its own name. A tap closes the sheet, then applies the choice, so
// the window mirrors at once for Arabic.
SettingsSheetFrame {
    id: sheet
    objectName: "languageSheet"
    title: S.selectLanguage
    height: parent ? parent.height * 0.72 : 0
    readonly property color checkColor: "#52C8FF"

    function choose(tag) {
        close()
        if (tag === "") LocaleProvider.followSystem()
        else LocaleProvider.setLanguageTag(tag)
    }

    ListView {
        id: list
        objectName: "languageList"
        width: parent.width
        height: (sheet.parent ? sheet.parent.height * 0.72 : 600) - 90
        clip: true
        model: [{ tag: "", nativeName: "" }].concat(LocaleProvider.languageOptions)
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: option
            required property var modelData
            readonly property bool system: modelData.tag === ""
            // Reading languageTag makes the mark follow a change of language.
            readonly property bool selected: system ? LocaleProvider.followsSystem
                                                    : !LocaleProvider.followsSystem && LocaleProvider.languageTag !== ""
                                                      && LocaleProvider.isSelected(modelData.tag)
            objectName: "language-" + (system ? "system" : modelData.tag)
            width: list.width
            height: 52
            onClicked: sheet.choose(modelData.tag)
            background: Rectangle { color: option.hovered || option.visualFocus ? Qt.rgba(0.32, 0.78, 1, 0.12) : "transparent"; radius: 10 }
            contentItem: RowLayout {
                Text {
                    objectName: "language-name"
                    Layout.fillWidth: true
                    // Every name at the start side, whatever its own script: left alone, an
                    // Arabic name went right among left-aligned ones.
                    horizontalAlignment: Text.AlignLeft
                    text: option.system ? S.languageFollowSystem : option.modelData.nativeName
                    textFormat: Text.PlainText
                    color: sheet.textColor
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "check"
                    visible: option.selected
                    text: "\u2713"
                    color: sheet.checkColor
                    font.pixelSize: 20; font.bold: true
                }
            }
            FocusRing {}
        }
    }
}
