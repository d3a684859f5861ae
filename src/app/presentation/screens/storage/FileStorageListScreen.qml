import QtQuick
import QtQuick.Controls
import Vessany

// The storage hub: file favourites, the player's storage volumes, its network
// servers and its CD drive, each opening the page that browses it.
Item {
    id: page
    objectName: "file-storage-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }

    FileStorageListController {
        id: controller
        services: StorageBrowseServices
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
        onFavoritesRequested: page.open("FileFavoritesScreen", {})
    }
    Component.onCompleted: controller.load()

    function open(route, properties) {
        return AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.HideOnScroll,
                                                properties: properties })
    }
    function openVolume(title, path) {
        const route = open("LocalStorageBrowseScreen", { storageName: title, storagePath: path })
        if (!route) return
        route.finished.connect(result => {
            controller.load()
            if (result === true) ToastUtils.show(S.storageDeviceRemoved)
        })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.homeShortcutFiles
        backName: "file-storage-back"
        onBack: page.handleBack()
    }

    GifLoadingWidget {
        objectName: "file-storage-loading"
        anchors.centerIn: parent
        visible: controller.loading
    }

    Flickable {
        id: list
        objectName: "file-storage-list"
        visible: !controller.loading
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: cards.height + 96
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        Column {
            id: cards
            x: 16
            y: 8
            width: list.width - 32
            spacing: 8
            StorageCard {
                objectName: "file-storage-favorites"
                width: parent.width
                iconSource: "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                title: S.fileFavoritesTitle
                onClicked: controller.openFavorites()
            }
            Repeater {
                model: controller.volumes
                StorageCard {
                    required property var modelData
                    required property int index
                    objectName: "file-storage-volume-" + index
                    width: cards.width
                    iconSource: index === 0 ? "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                                            : "qrc:/Vessany/assets/images/svg/icon_storage_drive.svg"
                    title: modelData.internal ? S.internalSharedStorage : modelData.name
                    subtitle: modelData.subtitle
                    onClicked: page.openVolume(title, modelData.path)
                }
            }
            StorageCard {
                objectName: "file-storage-network"
                width: parent.width
                iconSource: "qrc:/Vessany/assets/images/devices/network.svg"
                title: S.networkServer
                onClicked: if (controller.checkConnected()) page.open("ServerListScreen", {})
            }
            StorageCard {
                objectName: "file-storage-cd"
                width: parent.width
                iconSource: "qrc:/Vessany/assets/images/icon_player_source_cd.svg"
                title: S.cdDrive
                onClicked: if (controller.checkConnected()) page.open("CdTrackListScreen", {})
            }
        }
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.load()
    }

    StorageMiniPlayer { objectName: "file-storage-mini-player" }
}
