import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// A newer version is published. A forced update can be left only by opening
// its download page, or, where this platform has none, by quitting.
Popup {
    id: dialog
    readonly property SheetKeys keyboard: SheetKeys { popup: dialog }
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "updateDialog"

    property var versionData: ({})
    property bool forced: false
    signal finished()

    readonly property bool offersQuit: controller.offersQuit(versionData, forced)
    property string errorText: ""

    UpdateDialogController { id: controller }

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: forced ? Popup.NoAutoClose : (Popup.CloseOnPressOutside | Popup.CloseOnEscape)
    width: parent ? Math.min(360, parent.width - 72) : 360
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 20
    onClosed: finished()

    Overlay.modal: ModalVeil {}
    background: Rectangle { radius: 16; color: "#2A2E3D" }

    contentItem: Column {
        spacing: 12

        Label {
            width: parent.width
            text: S.newVersionFound
            color: "white"
            font.pixelSize: 18
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            objectName: "updateDialogVersion"
            width: parent.width
            text: S.message("latestVersion", [controller.displayedVersion(dialog.versionData)], S.localeName)
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
        }
        Label { text: S.updateContent; color: "white"; font.bold: true }

        ListView {
            id: notesList
            objectName: "updateDialogNotes"
            width: parent.width
            height: Math.min(contentHeight, controller.notesMaxHeight(dialog.parent ? dialog.parent.height : 600))
            clip: true
            model: controller.notes(dialog.versionData, S.localeName)
            ScrollBar.vertical: ListScrollBar {}
            delegate: Row {
                // Clear of the scroll bar, which changes sides in right-to-left languages.
                x: ListView.view.effectiveLayoutDirection === Qt.RightToLeft ? 12 : 0
                width: notesList.width - 12
                spacing: 4
                Label { text: "•"; color: "#2E9DD1" }
                Label {
                    width: parent.width - 16
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft  // next to the bullet in either direction
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
        }

        Label {
            objectName: "updateDialogError"
            width: parent.width
            visible: dialog.errorText.length > 0
            text: dialog.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "#FF6B6B"
        }

        Row {
            width: parent.width
            spacing: 12
            readonly property int buttons: (dialog.forced && !dialog.offersQuit) ? 1 : 2
            readonly property real buttonWidth: (width - (buttons - 1) * spacing) / buttons

            Button {
                objectName: "updateDialogLater"
                visible: !dialog.forced || dialog.offersQuit
                width: parent.buttonWidth
                height: dialog.forced ? 48 : 44
                text: dialog.forced ? S.exit : S.updateLater
                Material.background: "#555A69"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                onClicked: {
                    if (dialog.forced) controller.quitApp()
                    else dialog.close()
                }
            }
            Button {
                objectName: "updateDialogNow"
                width: parent.buttonWidth
                height: dialog.forced ? 48 : 44
                text: S.updateNow
                Material.background: "#2E9DD1"
                Material.foreground: "white"
                font.capitalization: Font.MixedCase
                onClicked: {
                    if (controller.openDownloadPage(dialog.versionData)) dialog.close()
                    else dialog.errorText = S.cannotOpenUpdatePage
                }
            }
        }
    }
}
