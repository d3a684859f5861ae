import QtQuick
import QtQuick.Controls
import Vessany

// A cloud drive or WebDAV share the player is signed in to, folder by folder;
// a music file plays on the player with the music files of its folder.
Item {
    id: page
    objectName: "cloud-storage-page"
    property string screenName
    // "baidu" or "webdav".
    property string source: "baidu"
    property string title: source === "webdav" ? "WebDAV" : S.baiduCloudDrive
    // The root listing the opener already read, if any.
    property var initialListing
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller

    function handleBack() { if (!controller.goBack()) navigation.back() }

    CloudStorageBrowseController {
        id: controller
        services: StorageBrowseServices
        source: page.source
        title: page.title
        initialListing: page.initialListing
        onToastRequested: (key, args) => ToastUtils.show(key === "" ? args[0] : S.message(key, args, S.localeName))
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.title
        backName: "cloud-storage-back"
        onBack: page.handleBack()
    }

    StorageCrumbBar {
        id: crumbs
        objectName: "cloud-storage-crumbs"
        namePrefix: "cloud-storage"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        model: controller.crumbs
        labelOf: step => step.name !== "" ? step.name : S.unknown
        textColor: page.textColor
        onCrumbTapped: index => controller.openCrumb(index)
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }

        StorageListStates {
            anchors.fill: parent
            namePrefix: "cloud-storage"
            loading: controller.loading
            errorText: controller.errorText
            empty: rows.count === 0
            onRetry: controller.reload()
        }
        ListView {
            id: rows
            objectName: "cloud-storage-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorText === ""
            clip: true
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            model: controller.model
            delegate: StorageFileRow {
                namePrefix: "cloud-storage"
                textColor: page.textColor
                showMenu: false
                onClicked: folder ? controller.openFolder(index) : controller.tapFile(index)
            }
        }
        PullToRefresh {
            target: rows
            onRefreshRequested: controller.reload()
        }
    }

    StorageMiniPlayer { objectName: "cloud-storage-mini-player" }
}
