import QtQuick
import QtQuick.Controls
import Vessany

// The device's play queue over the now-playing page: a header with the count,
// the locate and clear buttons, then one 52-px row per loaded entry. The
// controller decides; this binds and reports scrolls.
Drawer {
    id: sheet
    objectName: "play-queue-sheet"
    // function(text) → text in the user's language, for the app's own literals.
    property var uiText: (text) => text
    readonly property alias controller: queue
    readonly property color surfaceColor: LibrarySheetRules.sheetColor(ThemeProvider.theme)
    readonly property color textColor: LibrarySheetRules.sheetTextColor(ThemeProvider.theme, false)
    readonly property color secondaryTextColor: LibrarySheetRules.sheetTextColor(ThemeProvider.theme, true)
    readonly property color accent: "#6BB6FF"

    // Opens unless the source plays from a queue the app cannot address.
    function show() { if (queue.openSheet()) open() }

    edge: Qt.BottomEdge
    modal: true
    dim: true
    Overlay.modal: ModalVeil {}
    focus: true
    // A drag inside scrolls the queue and pulls it to refresh; a tap outside or Escape closes.
    interactive: false
    parent: Overlay.overlay
    width: parent ? parent.width : 400
    height: parent ? Math.round(parent.height * 0.7) : 560
    padding: 0
    background: Rectangle {
        color: sheet.surfaceColor
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    // Tab and the arrows walk its entries; the first song's holds the ring as it opens.
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Keys scroll and refresh the queue at once; the first song's entry holds the ring.
    onOpened: {
        list.forceActiveFocus()
        const first = list.itemAtIndex(0)
        if (first && first.children.length > 0) first.children[0].forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: queue.closeSheet()

    PlayQueueSheetController {
        id: queue
        source: DevicePlayQueueSource
        music: MusicProvider
        commands: DevicePlayerTransportCommands
        link: DeviceCurrentPlayerLink
        onFeedback: (kind, key, args, literal) => {
            const text = key !== "" ? S.message(key, args, S.localeName) : sheet.uiText(literal)
            if (kind === 0) snack.showError(text)  // errorSnackBar
            else snack.showInfo(text)
        }
        // After the list has laid out the rows the window just took in.
        onScrollToRow: (row) => Qt.callLater(() => {
            list.cancelFlick()
            list.forceLayout()
            // Where the list itself puts the row in the middle, reached by an animation from here.
            const from = list.contentY
            list.positionViewAtIndex(row, ListView.Center)
            const to = list.contentY
            list.contentY = from
            scrollAnimation.from = from
            scrollAnimation.to = to
            scrollAnimation.restart()
        })
        // At once, the rows just merged laid out first: the list must not draw a frame at its top.
        onRestoreContentY: (y) => {
            list.cancelFlick()
            list.forceLayout()
            list.contentY = Math.max(0, Math.min(y, list.contentHeight - list.height))
        }
        // After the place above is restored: moved only when the row stands outside the view.
        onKeepRowInView: (row) => {
            list.forceLayout()
            list.positionViewAtIndex(row, ListView.Contain)
        }
    }

    Item {
        id: header
        objectName: "play-queue-header"
        width: parent.width
        height: 56
        Label {
            objectName: "play-queue-title"
            anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter; right: actions.left; rightMargin: 8 }
            horizontalAlignment: Text.AlignLeft
            // No count until the player has told one: an unread queue is not an empty one.
            text: queue.countKnown ? S.playlist + " (" + S.message("songCount", [queue.headerCount], S.localeName) + ")"
                                   : S.playlist
            color: sheet.textColor
            font.pixelSize: 17
            font.bold: true
            elide: Text.ElideRight
        }
        Row {
            id: actions
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 4
            AbstractButton {
                objectName: "play-queue-locate-button"
                width: 44; height: 44
                enabled: !queue.clearing
                opacity: enabled ? 1 : 0.4
                ToolTip.text: S.uiLocateNowPlaying
                ToolTip.visible: hovered
                ToolTip.delay: 600
                Accessible.name: ToolTip.text
                contentItem: Item {
                    FocusIndicatorIcon { anchors.centerIn: parent; size: 22 }
                }
                onClicked: queue.locateCurrent()
            }
            AbstractButton {
                objectName: "play-queue-clear-button"
                visible: queue.canClear
                width: 44; height: 44
                enabled: queue.clearEnabled
                opacity: enabled || queue.clearing ? 1 : 0.4
                ToolTip.text: S.clearPlaylist
                ToolTip.visible: hovered
                ToolTip.delay: 600
                Accessible.name: S.clearPlaylist
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        visible: !queue.clearing
                        source: "qrc:/Vessany/assets/images/svg/icon_playlist_delete.svg"
                        sourceSize: Qt.size(44, 44)
                        width: 22; height: 22
                    }
                    BusyIndicator { anchors.centerIn: parent; visible: queue.clearing; running: visible && sheet.opened; width: 22; height: 22 }
                }
                onClicked: clearDialog.open()
            }
        }
    }

    BusyIndicator {
        objectName: "play-queue-spinner"
        anchors.centerIn: parent
        visible: queue.showSpinner
        running: visible && sheet.opened
    }
    Label {
        objectName: "playlistEmptyHint"
        anchors.centerIn: parent
        visible: queue.showEmptyHint
        text: S.playlistEmptyHint
        color: sheet.secondaryTextColor
        font.pixelSize: 15
    }

    ErrorStateView {
        objectName: "play-queue-load-error"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: queue.showLoadError
        title: S.loadFailed
        onRetry: queue.refresh()
    }

    PullToRefresh {
        id: pull
        target: list
        enabled: queue.windowStart === 0 && !queue.loadingPrevious
        refreshing: queue.loading && !queue.loadingPrevious && list.count > 0
        onRefreshRequested: if (enabled) queue.refresh()
    }

    ListView {
        id: list
        objectName: "play-queue-list"
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        visible: !queue.showSpinner && !queue.showEmptyHint && !queue.showLoadError
        clip: true
        model: queue.model
        boundsBehavior: Flickable.DragAndOvershootBounds
        focus: true
        Keys.onPressed: (event) => {
            if (event.key !== Qt.Key_F5) return
            event.accepted = true
            if (pull.enabled) pull.requestRefresh()
        }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        property real lastY: 0
        onContentYChanged: {
            const delta = contentY - lastY
            lastY = contentY
            // A finger, the wheel or a fling moves it; the sheet's own jumps do not page.
            queue.scrolled(contentY - originY, Math.max(0, contentHeight - height), delta, dragging || moving)
        }
        NumberAnimation {
            id: scrollAnimation
            target: list
            property: "contentY"
            duration: 260
            easing.type: Easing.OutCubic
        }

        delegate: Item {
            id: rowItem
            objectName: "play-queue-row-" + index
            required property int index
            required property string key
            required property string label
            required property string title
            required property string artist
            required property bool playing
            required property string serviceIcon
            readonly property bool current: queue.currentKey !== "" ? key === queue.currentKey : playing
            readonly property bool removing: queue.removingKeys.indexOf(key) >= 0
            width: ListView.view.width
            height: 52

            AbstractButton {
                objectName: "play-queue-row-text"
                anchors { left: parent.left; leftMargin: 20; right: removeButton.left; top: parent.top; bottom: parent.bottom }
                onClicked: queue.playRow(rowItem.index)
                contentItem: Row {
                    spacing: 12
                    Label {
                        objectName: "play-queue-row-label"
                        width: 40
                        horizontalAlignment: Text.AlignLeft
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowItem.label
                        color: rowItem.current ? sheet.accent : sheet.secondaryTextColor
                        font.bold: rowItem.current
                        font.pixelSize: 14
                    }
                    Image {
                        // The entry's service: two services' songs of one title are two different rows.
                        id: serviceMark
                        objectName: "play-queue-row-service"
                        visible: rowItem.serviceIcon !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18
                        source: rowItem.serviceIcon
                        sourceSize: Qt.size(36, 36)
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                    Label {
                        objectName: "play-queue-row-title"
                        width: parent.width - 52 - (serviceMark.visible ? serviceMark.width + 12 : 0)
                               - (playingBars.visible ? playingBars.width + 12 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignLeft
                        text: SongRowRules.joinRuns([rowItem.title, rowItem.artist !== "" ? rowItem.artist : S.unknownArtist], " - ", LocaleProvider.rightToLeft)
                        color: rowItem.current ? sheet.accent : sheet.textColor
                        font.bold: rowItem.current
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Row {
                        id: playingBars
                        objectName: "play-queue-row-playing"
                        visible: rowItem.current
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Rectangle { width: 3; height: 8; radius: 1; color: sheet.accent; anchors.bottom: parent.bottom }
                        Rectangle { width: 3; height: 14; radius: 1; color: sheet.accent; anchors.bottom: parent.bottom }
                        Rectangle { width: 3; height: 10; radius: 1; color: sheet.accent; anchors.bottom: parent.bottom }
                    }
                }
            }
            AbstractButton {
                id: removeButton
                objectName: "play-queue-row-remove"
                visible: queue.canRemove
                anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
                width: visible ? 40 : 0; height: 40
                enabled: !rowItem.removing
                Accessible.name: S.remove
                onClicked: queue.removeRow(rowItem.index)
                contentItem: Item {
                    Image {
                        anchors.centerIn: parent
                        visible: !rowItem.removing
                        source: "qrc:/Vessany/assets/images/search/icon_close.svg"
                        sourceSize: Qt.size(40, 40)
                        width: 18; height: 18
                        opacity: 0.7
                    }
                    // Made only while the entry is being removed: a row in view costs what it shows.
                    Loader {
                        anchors.centerIn: parent
                        active: rowItem.removing
                        sourceComponent: BusyIndicator { running: visible && sheet.opened; width: 20; height: 20 }
                    }
                }
            }
        }

        footer: Column {
            width: ListView.view ? ListView.view.width : 0
            Item {
                objectName: "play-queue-trailing-spinner"
                visible: queue.showTrailingSpinner
                width: parent.width
                height: queue.showTrailingSpinner ? 52 : 0
                BusyIndicator { anchors.centerIn: parent; running: visible && sheet.opened; width: 28; height: 28 }
            }
            // What the device's folder continuation plays after the last entry.
            FolderContinuationPreviewFooter {
                objectName: "play-queue-continuation"
                visible: queue.showPreview
                x: 20
                width: parent.width - 40
                preview: ({ files: queue.preview.files || [], total_count: queue.preview.count || 0,
                            folder_path: queue.preview.folder || "" })
                title: S.folderContinuationPreviewTitle
                expandLabel: S.folderContinuationPreviewMore
                collapseLabel: S.folderContinuationPreviewCollapse
                truncatedNote: S.folderContinuationPreviewTruncated
                countLabel: (n) => S.message("folderContinuationPreviewCount", [n], S.localeName)
                // White on the dark sheets; the light theme's sheet takes its dark text.
                color: sheet.textColor
            }
        }
    }

    AppConfirmationDialog {
        id: clearDialog
        objectName: "play-queue-clear-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        title: S.clearPlaylistDeleteConfirmation
        message: S.clearPlaylistConfirm
        confirmLabel: S.confirm
        onAnswered: (confirmed) => { if (confirmed) queue.clearQueue() }
    }

    PlayerSnackBar {
        id: snack
        bottomInset: 8
    }
}
