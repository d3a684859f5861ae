import QtQuick
import QtQuick.Controls
import Vessany

// The player's own playlists: open, create, rename and delete them.
Item {
    id: page
    objectName: "my-playlist-screen"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    // The playlist whose sheet or dialog is open.
    property var chosen: null
    function handleBack() { navigation.back() }

    MyPlaylistController {
        id: controller
        services: PlaylistServices
        onNotice: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onNoticeText: text => ToastUtils.show(text)
        onOpenRequested: playlist => {
            const route = AppNavigator.push(page, "PlaylistSongsScreen", {
                bottomBarBehavior: BottomBarBehavior.HideOnScroll,
                properties: { playlistId: playlist.id, playlistName: playlist.name, songCount: playlist.songCount,
                              cover: playlist.cover, coverUrls: playlist.coverUrls }
            })
            if (route) route.finished.connect(result => { if (result === true) controller.load() })
        }
    }
    Component.onCompleted: controller.load()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        ToolButton {
            objectName: "my-playlist-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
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
            objectName: "my-playlist-title"
            anchors.centerIn: parent
            text: S.myPlaylistTitle
            color: page.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        ToolButton {
            objectName: "my-playlist-add"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.newPlaylist
            ToolTip.visible: hovered
            ToolTip.text: S.newPlaylist
            onClicked: creator.requestName()
            Label { anchors.centerIn: parent; text: "+"; color: page.textColor; font.pixelSize: 28 }
        }
    }

    Column {
        objectName: "my-playlist-loading"
        visible: controller.state === MyPlaylistController.Loading
        anchors.centerIn: parent
        spacing: 12
        GifLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter; size: 45 }
        Label { text: S.loadingPlaylists; color: page.secondaryColor; font.pixelSize: 14 }
    }

    ErrorStateView {
        objectName: "my-playlist-error"
        visible: controller.state === MyPlaylistController.Error
        anchors { fill: parent; topMargin: bar.height }
        message: controller.errorText !== "" ? controller.errorText : S.message(controller.errorKey, [], S.localeName)
        onRetry: controller.load()
    }

    EmptyStateView {
        objectName: "my-playlist-empty"
        visible: controller.state === MyPlaylistController.Empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        title: S.noPlaylists
        message: S.clickTopRightToCreatePlaylist
    }

    ListView {
        id: list
        objectName: "my-playlist-rows"
        visible: controller.state === MyPlaylistController.List
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom; leftMargin: 16; rightMargin: 16 }
        topMargin: 8
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        // What of the floating volume button's lane a row's more button keeps free, beyond the list's own margin.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 16)
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.playlists
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "my-playlist-row-" + index
            width: ListView.view.width
            height: 80
            padding: 0
            // The row opens its playlist: a Tab stop before its more button.
            focusPolicy: Qt.TabFocus
            Accessible.name: modelData.name
            background: Item {}
            FocusRing { }
            onClicked: controller.open(modelData.id)
            contentItem: Item {
                PlaylistCoverWidget {
                    id: cover
                    anchors { left: parent.left; top: parent.top }
                    size: 60
                    cornerRadius: 8
                    playlistName: row.modelData.name
                    coverUrls: row.modelData.coverUrls
                    baseUrl: PlaylistServices.coverBaseUrl()
                }
                Column {
                    anchors { left: cover.right; leftMargin: 16; right: more.left; rightMargin: 8; verticalCenter: cover.verticalCenter }
                    spacing: 4
                    Label {
                        objectName: "my-playlist-row-name"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: page.textColor
                        font.pixelSize: 16
                    }
                    Label {
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: S.message("songsCountShort", [row.modelData.songCount], S.localeName)
                        color: page.secondaryColor
                        font.pixelSize: 13
                    }
                }
                ToolButton {
                    id: more
                    objectName: "my-playlist-row-more"
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: cover.verticalCenter }
                    width: 40; height: 40
                    Accessible.name: S.editPlaylistName
                    ToolTip.visible: hovered
                    ToolTip.text: S.editPlaylistName
                    onClicked: { page.chosen = row.modelData; options.open() }
                    Label { anchors.centerIn: parent; text: "\u22EE"; color: page.secondaryColor; font.pixelSize: 22 }
                }
            }
        }
    }
    PullToRefresh {
        target: list
        refreshing: controller.state === MyPlaylistController.Loading
        onRefreshRequested: controller.load()
    }

    LocalPlaylistCreator {
        id: creator
        onNameChosen: name => controller.create(name)
    }

    AppBottomSheet {
        id: options
        objectName: "my-playlist-options"
        Label {
            horizontalAlignment: Text.AlignLeft
            width: parent.width
            padding: 16
            text: page.chosen ? page.chosen.name : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: options.secondaryTextColor
            font.pixelSize: 13
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }
        ItemDelegate {
            objectName: "my-playlist-option-rename"
            width: parent.width
            text: S.editPlaylistName
            onClicked: options.resolveWith("rename")
        }
        ItemDelegate {
            objectName: "my-playlist-option-delete"
            width: parent.width
            text: S.deletePlaylist
            onClicked: options.resolveWith("delete")
        }
        onResolved: value => {
            if (!page.chosen) return
            if (value === "rename") {
                renameDialog.text = page.chosen.name
                renameDialog.open()
            } else if (value === "delete") {
                deleteDialog.open()
            }
        }
    }

    CenteredNameInputDialog {
        id: renameDialog
        objectName: "my-playlist-rename-dialog"
        title: S.editPlaylistName
        hint: S.enterPlaylistName
        onConfirmed: text => { if (page.chosen && controller.rename(page.chosen.id, text)) close() }
    }

    AppConfirmationDialog {
        id: deleteDialog
        objectName: "my-playlist-delete-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        title: S.confirmDeleteTitle
        message: page.chosen ? S.message("confirmDeletePlaylist", [page.chosen.name], S.localeName) : ""
        confirmLabel: S.message("delete", [], S.localeName)
        onAnswered: confirmed => { if (confirmed && page.chosen) controller.remove(page.chosen.id) }
    }
}
