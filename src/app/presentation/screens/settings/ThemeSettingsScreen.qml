import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Blue or Dark: a tap re-colours the app at once and the choice is kept.
// White, chosen earlier, leaves both rows unmarked.
DevicesPageFrame {
    id: page
    objectName: "themeSettingsScreen"
    property string screenName
    pageTitle: S.themeSettingsTitle
    onBackRequested: navigation.back()
    // The mark follows the stored theme: a tap moves it once the provider took the choice.
    property string selectedName: "Dark"
    readonly property var options: [{ key: "themeBlue", name: "Blue" }, { key: "themeDark", name: "Dark" }]

    function currentName() {
        return ThemeProvider.theme === ThemeProvider.Blue ? "Blue" : ThemeProvider.theme === ThemeProvider.White ? "White" : "Dark"
    }
    Component.onCompleted: selectedName = currentName()
    function choose(name) {
        ThemeProvider.setThemeByName(name)
        selectedName = currentName()  // a theme that could not be stored stays unchosen
    }
    Connections {
        target: ThemeProvider
        function onThemeChanged() { page.selectedName = page.currentName() }
    }

    bodyMinimumHeight: 16 + themeCard.height + 16
    Rectangle {
        id: themeCard
        objectName: "themeCard"
        anchors { top: parent.top; topMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 760)
        height: column.implicitHeight + 8
        radius: 14
        color: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
        Column {
            id: column
            y: 4
            width: parent.width
            Repeater {
                model: page.options
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    readonly property bool selected: page.selectedName === modelData.name
                    objectName: "theme-" + modelData.name
                    width: column.width
                    height: 56
                    // A delegate takes no focus of its own: each theme is a Tab stop.
                    focusPolicy: Qt.TabFocus
                    onClicked: page.choose(modelData.name)
                    background: Rectangle { color: option.hovered || option.visualFocus ? Qt.rgba(0.32, 0.78, 1, 0.12) : "transparent"; radius: 14 }
                    contentItem: RowLayout {
                        Text {
                            Layout.fillWidth: true
                            text: S.message(option.modelData.key, [], S.localeName)
                            color: page.textColor
                            font.pixelSize: 16
                        }
                        Rectangle {
                            objectName: "mark"
                            property bool marked: option.selected
                            width: 16; height: 16; radius: 8
                            color: marked ? "#52C8FF" : "transparent"
                            border.width: marked ? 0 : 1.5
                            border.color: Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.5)
                            Text { anchors.centerIn: parent; visible: parent.marked; text: "\u2713"; color: "white"; font.pixelSize: 11; font.bold: true }
                        }
                    }
                    FocusRing {}
                }
            }
        }
    }
}
