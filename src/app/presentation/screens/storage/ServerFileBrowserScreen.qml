import QtQuick
import QtQuick.Controls
import Vessany

// One network server of the player, level by level, playing its audio files
// with their folder as the list.
Item {
    id: page
    objectName: "server-browser-page"
    property string screenName
    property string serverIp
    property string serverName
    property string serverType
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    readonly property alias fileMenu: fileMenu

    function handleBack() { controller.goBack() }

    ServerFileBrowserController {
        id: controller
        services: StorageBrowseServices
        serverIp: page.serverIp
        serverName: page.serverName
        serverType: page.serverType
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onCloseRequested: page.navigation.back()
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.title
        backName: "server-browser-back"
        onBack: page.handleBack()
        StorageBarButton {
            objectName: "server-browser-refresh"
            glyph: "\u21BB"
            tip: S.refresh
            onClicked: controller.reload()
        }
    }

    Rectangle {
        id: crumbBand
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: crumbs.height
        color: "#14000000"
        StorageCrumbBar {
            id: crumbs
            objectName: "server-browser-crumbs"
            namePrefix: "server-browser"
            anchors { left: parent.left; right: parent.right; leftMargin: 16; rightMargin: 16 }
            model: controller.crumbs
            labelOf: step => step.root ? S.rootDirectory : step.name
            textColor: page.textColor
            onCrumbTapped: index => controller.openCrumb(index)
        }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: crumbBand.bottom; bottom: parent.bottom }

        StorageListStates {
            anchors.fill: parent
            namePrefix: "server-browser"
            loading: controller.loading
            errorText: controller.errorKey !== "" ? S.message(controller.errorKey, [], S.localeName) : ""
            empty: rows.count === 0
            onRetry: controller.reload()
        }
        ListView {
            id: rows
            objectName: "server-file-browser-list"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorKey === ""
            clip: true
            topMargin: 8
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            model: controller.model
            delegate: StorageFileRow {
                required property bool playable
                namePrefix: "server-browser"
                textColor: page.textColor
                playing: controller.highlightRevision >= 0 && playable && controller.isHighlighted(path)
                onClicked: folder ? controller.openFolder(index) : controller.tapFile(index)
                onMenuRequested: anchor => page.openMenu(index, anchor)
            }
        }
    }

    function openMenu(row, anchor) {
        controller.menuOpened()
        const item = controller.model.rowAt(row)
        fileMenu.openFor(row, item, item.playable, anchor, controller.formatOf(item.name || ""))
    }
    StorageMiniPlayer { objectName: "server-browser-mini-player" }

    StorageFileMenu {
        id: fileMenu
        host: page
        namePrefix: "server-browser"
        textColor: page.textColor
        onPlayRequested: row => controller.menuPlay(row)
        onPlayNextRequested: row => controller.menuPlayNext(row)
    }
}
