import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The batch actions' views over one SongBatchController: the action sheet and
// each action's input, the progress view that cannot be dismissed while a pass
// runs, the result view and the end-tracking confirmation.
Item {
    id: host
    required property SongBatchController batch
    readonly property color cardColor: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
                                     : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    property int selectedCount: 0

    function lineText(entry) {
        return entry.key ? S.message(entry.key, entry.args || [], S.localeName) : entry.text
    }
    function resultText(result) {
        const lines = result.lines || []
        const out = []
        for (let i = 0; i < lines.length; ++i) out.push(host.lineText(lines[i]))
        return out.join("\n\n")
    }

    property bool sheetAnswered: false
    function closeUnanswered() {
        if (!host.sheetAnswered) host.batch.choose("")
    }

    Connections {
        target: host.batch
        function onActionSheetRequested(count) {
            host.selectedCount = count
            host.sheetAnswered = false
            const sheet = actionSheetComponent.createObject(host)
            if (sheet) sheet.show(count)
            else host.batch.choose("")
        }
        function onEndTrackingConfirmRequested() {
            const dialog = endTrackingComponent.createObject(host)
            if (dialog) dialog.open()
        }
        // Opened and closed here: a dismissal must not break a binding.
        function onResultChanged() {
            if (host.batch.result.lines !== undefined) resultDialog.open()
            else resultDialog.close()
        }
    }

    Component {
        id: actionSheetComponent
        SongBatchActionsSheet {
            id: sheet
            objectName: "song-batch-actions-sheet"
            // A dismissal resolves nothing: the flow is closed once the sheet is.
            onClosed: {
                Qt.callLater(host.closeUnanswered)
                sheet.destroy(500)
            }
            onResolved: value => {
                host.sheetAnswered = true
                const action = value ? String(value) : ""
                if (action === "favorite" || action === "") host.batch.choose(action)
                else if (action === "createPlaylist") host.openInput(nameDialogComponent)
                else if (action === "assignPlaylist") host.openInput(playlistSheetComponent)
                else if (action === "delete") host.openInput(deleteDialogComponent)
            }
        }
    }

    // The input views are built only while asked for: a standing drawer or
    // dialog would be followed by the root's back handling all the time.
    function openInput(component) {
        const view = component.createObject(host)
        if (!view) host.batch.choose("")
        else if (view.showForSelection) view.showForSelection(host.selectedCount)
        else view.open()
    }

    Component {
        id: nameDialogComponent
        CenteredNameInputDialog {
            id: nameDialog
            objectName: "song-batch-playlist-name"
            title: S.unifiedFavoritesNewPlaylist
            property bool chosen: false
            onConfirmed: value => {
                if (value.trim() === "") return
                chosen = true
                close()
                host.batch.choose("createPlaylist", { name: value.trim() })
            }
            onClosed: {
                if (!chosen) host.batch.choose("")
                nameDialog.destroy(500)
            }
        }
    }
    Component {
        id: playlistSheetComponent
        PlaylistSelectionBottomSheet {
            id: playlistSheet
            objectName: "song-batch-playlist-sheet"
            source: PlayerPlaylistListSource { actions: DevicePlayerSongActions }
            property bool chosen: false
            onPlaylistChosen: playlist => {
                chosen = true
                const input = { playlistId: playlist.playListId, playlistName: playlist.playListName }
                if (playlist.catalogRevision !== undefined && playlist.catalogRevision !== null)
                    input.revision = playlist.catalogRevision
                host.batch.choose("assignPlaylist", input)
            }
            onClosed: {
                if (!chosen) host.batch.choose("")
                playlistSheet.destroy(500)
            }
        }
    }

    // Delete asks what goes: only the library's entries, or the files with them
    // (and with a file, every CUE/ISO track it holds). Cancel answers nothing.
    Component {
        id: deleteDialogComponent
        AppConfirmationDialog {
            id: deleteDialog
            objectName: "song-batch-delete-dialog"
            confirmationKind: AppConfirmationDialog.Destructive
            property bool deleteFiles: false
            title: S.message("libraryBatchDeleteChoice", [host.selectedCount], S.localeName)
            confirmLabel: S.confirm
            // Red while the files go too.
            irreversible: deleteFiles
            cancelKey: "batch-delete-cancel"
            confirmKey: "batch-delete-confirm"
            details: [
                // The whole row toggles, as its box does.
                ItemDelegate {
                    id: physicalRow
                    objectName: "batch-delete-physical"
                    width: parent ? parent.width : 0
                    height: Math.max(44, implicitHeight)
                    padding: 0
                    focusPolicy: Qt.StrongFocus
                    onClicked: deleteDialog.deleteFiles = !deleteDialog.deleteFiles
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    background: Rectangle {
                        radius: 8
                        color: physicalRow.down ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
                        border.width: physicalRow.visualFocus ? 2 : 0
                        border.color: "#52C8FF"
                    }
                    contentItem: Row {
                        spacing: 4
                        CheckBox {
                            objectName: "batch-delete-physical-box"
                            anchors.verticalCenter: parent.verticalCenter
                            checked: deleteDialog.deleteFiles
                            focusPolicy: Qt.NoFocus
                            onToggled: deleteDialog.deleteFiles = checked
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            width: physicalRow.width - 52
                            text: S.albumMenuDeleteLocalFiles
                            color: host.textColor
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }
                    }
                },
                Label {
                    objectName: deleteDialog.deleteFiles ? "batch-delete-files-hint" : "batch-delete-library-only"
                    width: parent ? parent.width : 0
                    text: deleteDialog.deleteFiles ? S.libraryBatchDeleteFilesHint : S.libraryBatchRemoveHint
                    color: deleteDialog.deleteFiles ? "#FF6B6B" : ThemeProvider.secondaryTextColor
                    font.pixelSize: 12
                    lineHeight: 1.2
                    wrapMode: Text.Wrap
                }
            ]
            // Cancel, Escape and a tap outside answer nothing.
            onAnswered: confirmed => {
                if (confirmed) host.batch.choose("delete", { deleteFiles: deleteFiles })
                else host.batch.choose("")
                deleteDialog.destroy(500)
            }
        }
    }

    // While a pass runs: not dismissible, back refused.
    AppPopup {
        id: progressDialog
        objectName: "library-batch-progress"
        visible: host.batch.running
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        padding: 24
        Overlay.modal: ModalVeil { darkness: 0.54 }
        background: Rectangle { radius: 16; color: host.cardColor }
        contentItem: Row {
            spacing: 20
            BusyIndicator { width: 24; height: 24; running: visible && progressDialog.opened }
            Label {
                objectName: "library-batch-progress-text"
                anchors.verticalCenter: parent.verticalCenter
                text: host.batch.progressTotal < 1 ? S.libraryBatchPreparing
                    : S.message("libraryBatchProgress", [host.batch.progressDone, host.batch.progressTotal], S.localeName)
                color: host.textColor
                font.pixelSize: 15
            }
        }
    }

    AppPopup {
        id: resultDialog
        objectName: "library-batch-result"
        readonly property var result: host.batch.result
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: parent ? Math.min(400, parent.width - 48) : 400
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        padding: 24
        // A dismissal is "later"; an answer given by a button clears the result first.
        onClosed: if (host.batch.result.lines !== undefined) host.batch.answer("later")
        Overlay.modal: ModalVeil { darkness: 0.54 }
        background: Rectangle { radius: 16; color: host.cardColor }
        contentItem: Column {
            spacing: 14
            Label {
                text: S.libraryBatchResultTitle
                color: host.textColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Flickable {
                width: parent.width
                height: Math.min(body.implicitHeight, 280)
                contentHeight: body.implicitHeight
                clip: true
                Label {
                    id: body
                    objectName: "library-batch-result-text"
                    width: parent.width
                    text: host.resultText(resultDialog.result)
                    textFormat: Text.PlainText
                    color: ThemeProvider.secondaryTextColor
                    wrapMode: Text.Wrap
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                layoutDirection: Qt.RightToLeft
                Button {
                    objectName: "library-batch-recover"
                    visible: (resultDialog.result.recover || "") !== ""
                    text: resultDialog.result.recover === "query" ? S.libraryBatchCheckStatus : S.retry
                    Material.background: "#52C8FF"
                    Material.foreground: "white"
                    font.capitalization: Font.MixedCase
                    FocusRing { answersFirst: parent.visible ? resultDialog : null }
                    onClicked: host.batch.answer(resultDialog.result.recover)
                }
                Button {
                    objectName: "library-batch-end-tracking"
                    visible: resultDialog.result.endTracking === true
                    text: S.libraryBatchEndTracking
                    font.capitalization: Font.MixedCase
                    FocusRing {}
                    onClicked: host.batch.answer("endTracking")
                }
                Button {
                    objectName: "library-batch-later"
                    text: resultDialog.result.closeKey ? S.message(resultDialog.result.closeKey, [], S.localeName) : S.cancel
                    flat: true
                    font.capitalization: Font.MixedCase
                    // The way out holds the focus when there is nothing to recover.
                    FocusRing { answersFirst: (resultDialog.result.recover || "") === "" ? resultDialog : null }
                    onClicked: host.batch.answer("later")
                }
            }
        }
    }

    Component {
        id: endTrackingComponent
        AppConfirmationDialog {
            id: endTrackingDialog
            confirmationKind: AppConfirmationDialog.Destructive
            title: S.libraryBatchEndTracking
            message: S.libraryBatchEndTrackingConfirm
            confirmLabel: S.libraryBatchEndTrackingConfirmed
            onAnswered: confirmed => {
                host.batch.confirmEndTracking(confirmed)
                endTrackingDialog.destroy(500)
            }
        }
    }
}
