import QtQuick
import QtQuick.Controls
import Vessany

// One storage volume of the player, folder by folder, playing its audio files
// with their folder as the list. Closes with true when a USB disk is pulled.
Item {
    id: page
    objectName: "local-storage-page"
    property string screenName
    property string storageName
    property string storagePath
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    readonly property alias fileMenu: fileMenu

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { if (!controller.goBack()) close(undefined) }

    LocalStorageBrowseController {
        id: controller
        services: StorageBrowseServices
        storageName: page.storageName
        storagePath: page.storagePath
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onCloseRequested: removed => page.close(removed ? true : undefined)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.fileBrowse
        backName: "local-storage-back"
        onBack: page.handleBack()
    }

    StorageCrumbBar {
        id: crumbs
        objectName: "local-storage-crumbs"
        namePrefix: "local-storage"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        model: controller.crumbs
        labelOf: step => step.root ? S.rootDirectory : step.name
        textColor: page.textColor
        onCrumbTapped: index => controller.openCrumb(index)
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }

        StorageListStates {
            anchors.fill: parent
            namePrefix: "local-storage"
            loading: controller.loading
            errorText: controller.errorText
            empty: rows.count === 0
            onRetry: controller.reload()
        }
        ListView {
            id: rows
            objectName: "local-storage-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorText === ""
            clip: true
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            model: controller.model
            delegate: StorageFileRow {
                namePrefix: "local-storage"
                textColor: page.textColor
                playing: controller.highlightRevision >= 0 && audio && controller.isHighlighted(path)
                onClicked: folder ? controller.openFolder(index) : controller.tapFile(index)
                onMenuRequested: anchor => page.openMenu(index, anchor)
            }
        }
        PullToRefresh {
            target: rows
            onRefreshRequested: controller.reload()
        }
    }

    function openMenu(row, anchor) {
        controller.menuOpened()
        const item = controller.model.rowAt(row)
        fileMenu.openFor(row, item, item.audio, anchor, controller.formatOf(item.name || ""))
    }
    StorageMiniPlayer { objectName: "local-storage-mini-player" }

    StorageFileMenu {
        id: fileMenu
        host: page
        namePrefix: "local-storage"
        textColor: page.textColor
        onPlayRequested: row => controller.menuPlay(row)
        onPlayNextRequested: row => controller.menuPlayNext(row)
    }
}
