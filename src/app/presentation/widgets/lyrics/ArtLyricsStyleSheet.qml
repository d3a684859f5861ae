import QtQuick
import QtQuick.Controls
import Vessany

// Where the user picks the style of the player's artistic lyrics. It only
// answers: `answered` carries the chosen style's name, or nothing when the
// sheet was dismissed.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    objectName: "art-lyrics-style-sheet"
    // [{name, labelKey, preview}], in the order shown.
    required property var styles
    signal answered(string style)
    property string chosen: ""

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight + 36, parent ? parent.height * 0.85 : 0)
    modal: true
    focus: true  // Escape closes it
    interactive: true
    dragMargin: 0
    Overlay.modal: ModalVeil {}
    background: Rectangle {
        color: ThemeProvider.isLight ? "white" : "#1C1F24"
        radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
    }
    onAboutToShow: chosen = ""
    // Followed, so the app's back (Escape, the back key) closes this sheet first.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    onClosed: answered(chosen)

    function text(key) { return S.message(key, [], S.localeName) }
    // A second tap once the sheet is closing changes nothing.
    function pick(name) {
        if (chosen !== "" || !visible) return
        chosen = name
        close()
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: content
            x: (parent.width - width) / 2
            y: 10
            width: Math.min(sheet.width - 40, 560)
            spacing: 0
            Rectangle {
                objectName: "art-lyrics-style-drag-handle"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36; height: 4; radius: 2
                color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.2) : Qt.rgba(1, 1, 1, 0.3)
            }
            Item { width: 1; height: 18 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.artLyricsOnDevice
                color: ThemeProvider.isLight ? "black" : "white"
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Item { width: 1; height: 8 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.artLyricsStyleHint
                color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.55) : Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 20 }
            Row {
                id: options
                width: parent.width
                spacing: 12
                Repeater {
                    model: sheet.styles
                    AbstractButton {
                        id: option
                        required property var modelData
                        objectName: "art-lyrics-style-" + modelData.name
                        width: (options.width - options.spacing) / 2
                        height: preview.height + 40
                        Accessible.role: Accessible.Button
                        Accessible.name: sheet.text(modelData.labelKey)
                        onClicked: sheet.pick(modelData.name)
                        background: Item { }
                        contentItem: Column {
                            spacing: 10
                            Rectangle {
                                id: preview
                                width: option.width
                                height: width * 117 / 176
                                radius: 10
                                color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(1, 1, 1, 0.06)
                                border.width: option.hovered || option.visualFocus ? 2 : 0
                                border.color: "#52C8FF"
                                Image {
                                    anchors.fill: parent
                                    anchors.margins: 2
                                    fillMode: Image.PreserveAspectFit
                                    source: option.modelData.preview
                                    sourceSize: Qt.size(352, 234)
                                }
                            }
                            Text {
                                width: option.width
                                horizontalAlignment: Text.AlignHCenter
                                text: sheet.text(option.modelData.labelKey)
                                color: ThemeProvider.isLight ? "black" : "white"
                                font.pixelSize: 15
                            }
                        }
                        FocusRing { }
                    }
                }
            }
        }
    }
}
