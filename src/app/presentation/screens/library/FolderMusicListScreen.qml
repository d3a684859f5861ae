import QtQuick
import QtQuick.Controls
import Vessany

// What the library holds under one scan folder: every song under it (flat,
// optionally sorted by the player) or folder by folder, 200 songs a page. A
// row tap plays the song within the folder; the heart and options act
// through the library's shared song actions.
Item {
    id: page
    objectName: "folder-music-page"
    property string screenName
    property string folderPath
    property string folderName
    readonly property alias folders: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property bool hasRows: controller.contentState === FolderMusicListController.Content
                                    || (controller.contentState === FolderMusicListController.Empty
                                        && controller.childFolders.length > 0)
    function handleBack() { if (!controller.goBack()) navigation.back() }

    FolderMusicListController {
        id: controller
        services: LibraryDetailServices
        scan: ScanSourcesServices
        folderPath: page.folderPath
        folderName: page.folderName
        onToastRequested: (text, isKey) => ToastUtils.show(isKey ? S.message(text, [], S.localeName)
                                                                 : ShellServices.uiText(text, S.localeName))
        // Once the page's rows are in: a new folder starts at its sub-folders.
        onFolderChanged: Qt.callLater(list.positionViewAtBeginning)
    }
    Component.onCompleted: controller.open()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "folder-music-back"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: page.textColor
            }
        }
        Label {
            objectName: "folder-music-title"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 200)
            text: controller.currentName
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: page.textColor
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            LibraryBarAction {
                objectName: "folder-music-sort"
                visible: !controller.browseFolders
                iconName: "icon_sort"
                tint: page.textColor
                label: S.sortBy
                onClicked: sortSheet.show(controller.sortKey !== "" ? controller.sortKey : "nameAZ", null, S.sortBy)
            }
            LibraryBarAction {
                objectName: "folder-music-display"
                iconName: controller.browseFolders ? "icon_music_view_list" : "icon_folder"
                tint: page.textColor
                label: controller.browseFolders ? S.uiAudioFilesView : S.uiFoldersView
                onClicked: controller.toggleDisplay()
            }
        }
    }

    Column {
        objectName: "folder-music-loading"
        anchors.centerIn: parent
        visible: controller.contentState === FolderMusicListController.Loading
        spacing: 10
        GifLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter }
        Label { text: S.loadingMusicList; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
    }
    ErrorStateView {
        objectName: "folder-music-error"
        anchors.fill: parent
        anchors.topMargin: bar.height
        visible: controller.contentState === FolderMusicListController.Error
        title: S.loadFailed
        message: controller.errorText === "getMusicListFailed" ? S.getMusicListFailed
                                                               : ShellServices.uiText(controller.errorText, S.localeName)
        onRetry: controller.refresh()
    }
    Column {
        objectName: "folder-music-empty"
        anchors.centerIn: parent
        visible: controller.contentState === FolderMusicListController.Empty && !page.hasRows
        spacing: 6
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: "\u266A"; color: ThemeProvider.secondaryTextColor; font.pixelSize: 48 }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noData; color: page.textColor; font.pixelSize: 16 }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noMusicFilesFound; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
    }

    ListView {
        id: list
        objectName: "folder-music-list"
        visible: page.hasRows
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        // The shell's bars below the last row, else room for the floating mini player.
        readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(list, list.parent)
        bottomMargin: chrome && chrome.contentBottomInset > 0 ? chrome.contentBottomInset + 16 : 100
        boundsBehavior: Flickable.DragOverBounds
        model: controller.model
        reuseItems: true
        header: Column {
            width: list.width
            Repeater {
                model: controller.childFolders
                ItemDelegate {
                    id: folderRow
                    focusPolicy: Qt.TabFocus
                    required property var modelData
                    required property int index
                    objectName: "folder-music-child-" + index
                    width: list.width
                    height: 56
                    onClicked: controller.openChild(index)
                    contentItem: Row {
                        spacing: 12
                        leftPadding: 8
                        DacTintedIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28; height: 28
                            source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                            tint: "#F5B94A"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            width: folderRow.width - 100
                            text: folderRow.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: page.textColor
                            font.pixelSize: 15
                        }
                        DacTintedIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16; height: 16
                            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                            tint: ThemeProvider.secondaryTextColor
                        }
                    }
                }
            }
        }
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "folder-song-" + index
            width: ListView.view.width
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            coverSource: LibraryPageServices.coverUrl(row.coverArt ?? "")
            playingVeil: true
            title: row.title
            album: row.artist
            format: row.format
            isFavorite: row.isFavorite
            hasFavoriteAction: true
            hasMoreAction: true
            isPreparing: controller.preparingIdentity !== "" && row.identity === controller.preparingIdentity
            onClicked: controller.playRow(index)
            onFavoriteTapped: songActions.toggleFavorite(controller.songRecord(index))
            onMoreTapped: songActions.openOptions(controller.songRecord(index))
        }
        footer: Item {
            width: list.width
            height: 60
            Button {
                objectName: "folder-music-load-more-retry"
                anchors.centerIn: parent
                visible: controller.loadMoreFailed
                flat: true
                text: ShellServices.uiText("加载失败，点击重试", S.localeName)
                onClicked: controller.retryMore()
            }
            Row {
                anchors.centerIn: parent
                spacing: 8
                visible: !controller.loadMoreFailed && (controller.isLoadingMore || controller.hasMore)
                BusyIndicator { width: 24; height: 24; running: visible && controller.isLoadingMore }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.isLoadingMore ? S.loading : S.loadingMore
                    color: ThemeProvider.secondaryTextColor
                    font.pixelSize: 14
                }
            }
        }
        onContentYChanged: if (contentY + height >= contentHeight + originY - 200) controller.scrolledNearEnd()
        ScrollBar.vertical: ListScrollBar { objectName: "folder-music-scrollbar"; interactive: true }
    }
    // The jump strip along the list's right edge: a press or drag at a height jumps there.
    MouseArea {
        objectName: "folder-music-jump-strip"
        anchors { right: list.right; top: list.top; bottom: list.bottom }
        width: 16
        visible: list.visible
        function jumpTo(y) {
            const offset = controller.jumpOffset(y, height, list.originY - list.topMargin,
                                                                list.originY + list.contentHeight + list.bottomMargin - list.height)
            if (!isNaN(offset)) list.contentY = offset
        }
        onPressed: mouse => jumpTo(mouse.y)
        onPositionChanged: mouse => { if (pressed) jumpTo(mouse.y) }
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.refresh()
    }

    SortOptionsPopup {
        id: sortSheet
        objectName: "folder-music-sort-sheet"
        onSortChosen: value => { if (value) controller.chooseSort(value) }
    }
    LibrarySongActionsHost {
        id: songActions
        rows: controller.model
        onSongRemoved: controller.refresh()
    }
    Keys.onEscapePressed: page.handleBack()
}
