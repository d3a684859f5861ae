import QtQuick
import QtQuick.Controls
import Vessany

// Everything the player played lately, a page at a time: a tap plays the
// record again from the player's own history, the more button opens the
// song's actions with Remove where the player drops records by id.
Item {
    id: page
    objectName: "recent-played-page"
    readonly property alias recent: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property int barHeight: 52
    // The row whose actions are open.
    property int sheetRow: -1
    function handleBack() { navigation.back() }

    RecentPlayedListController {
        id: controller
        services: FavoriteHubServices
        settings: DeviceSettingsProvider
        localeName: S.localeName
        onNoticeKey: (key, args) => ToastUtils.show(S.message(key, args, S.localeName), 2000)
        onNotice: (text) => ToastUtils.show(ShellServices.uiText(text, S.localeName), 2000)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Column {
        objectName: "recent-loading"
        anchors.centerIn: parent
        spacing: 12
        visible: controller.loading && controller.errorKey === ""
        GifLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.loading; color: page.secondaryColor }
    }
    ErrorStateView {
        objectName: "recent-error"
        anchors.fill: parent
        anchors.topMargin: page.barHeight
        visible: controller.errorKey !== ""
        title: S.loadFailed
        message: controller.errorKey === "" ? "" : S.message(controller.errorKey, [controller.errorReason], S.localeName)
        onRetry: controller.reload()
    }
    Column {
        objectName: "recent-empty"
        anchors.centerIn: parent
        spacing: 16
        visible: !controller.loading && controller.errorKey === "" && !controller.rows.loading && controller.rows.count === 0
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80; height: 80
            sourceSize: Qt.size(160, 160)
            source: "qrc:/Vessany/assets/images/icon_zuiinbofang_moren.svg"
        }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noPlayHistory; color: page.secondaryColor; font.pixelSize: 15 }
    }

    ListView {
        id: list
        objectName: "recent-played-list"
        visible: controller.errorKey === "" && controller.rows.count > 0
        anchors.fill: parent
        anchors.topMargin: page.barHeight
        leftMargin: 16
        rightMargin: 16
        topMargin: 16
        // Room for the mini player and the tab bar below the last row.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.rows
        reuseItems: true
        delegate: MusicItemWidget {
            required property int index
            required property var row
            objectName: "recent-row-" + index
            width: ListView.view.width - list.leftMargin - list.rightMargin
            rowPadding: 8
            music: row.record || ({})
            title: row.title
            album: row.artist
            format: row.format
            coverSource: row.artwork || ""
            isFavorite: row.isFavorite
            // Shown as written in every language: the player could not tell where it came from.
            badgeText: row.origin === "unsupported" ? "未知来源" : ""
            badgeAsset: row.badge || ""
            hasMoreAction: true
            isPreparing: controller.preparingKey !== "" && controller.preparingKey === row.playKey
            isPlaying: controller.playbackRevision >= 0 && controller.isPlaying(index)
            onClicked: controller.play(index)
            onMoreTapped: page.openActions(index)
        }
        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: controller.rows.hasMore ? 56 : 0
            visible: controller.rows.hasMore
            BusyIndicator {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: controller.rows.errorText === ""
                running: visible
            }
            Button {
                objectName: "recent-more-retry"
                anchors.centerIn: parent
                flat: true
                visible: controller.rows.errorText !== ""
                text: S.retry
                onClicked: controller.retryMore()
            }
        }
        onContentYChanged: controller.loadMoreIfNeeded(indexAt(width / 2, contentY + height - 1 - originY) >= 0
                                                       ? indexAt(width / 2, contentY + height - 1 - originY) : count - 1)
        ScrollBar.vertical: ScrollBar {}
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.reload()
    }

    function openActions(index) {
        const row = controller.rows.rowAt(index)
        page.sheetRow = index
        actions.offersRemoveRecent = controller.removable(index)
        songSheet.open(row.record, actions.offersRemoveRecent)
    }
    RecentMusicActionSheet {
        id: songSheet
        services: FavoriteHubServices
        onLocalRequested: record => actions.openOptions(record)
        onOptionsRequested: options => streamingMenu.show(page, list.itemAtIndex(page.sheetRow), options, page.barHeight)
        onRemoveRequested: controller.remove(page.sheetRow)
        onToast: text => ToastUtils.show(ShellServices.uiText(text, S.localeName), 2000)
    }
    LibrarySongActionsHost {
        id: actions
        rows: controller.rows
        allowLibraryActions: false
        offersPlayNext: false
        onRemoveRecentChosen: controller.remove(page.sheetRow)
    }
    // A streaming song's entries its service hands the page, or Remove alone while its service's sheet is missing.
    StreamingSongMenu {
        id: streamingMenu
        objectName: "recent-remove-menu"
        entryName: "recent-option-"
        removeName: "recent-remove-item"
        onChosen: key => songSheet.choose(key)
    }

    Item {
        id: bar
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.barHeight
        ToolButton {
            objectName: "recent-back"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.back
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: page.textColor
            }
        }
        Label {
            anchors.centerIn: parent
            text: S.recentPlayed
            color: page.textColor
            font.pixelSize: 18
            font.weight: Font.Medium
        }
    }
    Keys.onEscapePressed: page.handleBack()
}
