import QtQuick
import QtQuick.Controls
import Vessany

// One network server's folders, for adding a folder to scan: a folder marked
// and added closes the page with {folderPath, folderName}. A music file's
// sheet plays it on the player or adds it to the current queue.
Item {
    id: page
    objectName: "network-browser-page"
    property string screenName
    property string serverName
    property string serverIp
    property string serverType
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color panelColor: ThemeProvider.isLight ? "#F4F6FA" : "#15313D"
    readonly property alias controller: controller
    // Room for the shell's mini player and tab bar below the last row.
    readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real bottomInset: Math.max(96, (chrome ? chrome.contentBottomInset : 0) + 16)

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { controller.goBack() }
    function crumbLabel(step) {
        return step.marker === "root" ? S.rootDirectory : step.marker === "server" ? S.networkServer : step.label
    }

    NetworkServerBrowserController {
        id: controller
        storage: StorageBrowseServices
        scan: ScanSourcesServices
        serverName: page.serverName
        serverIp: page.serverIp
        serverType: page.serverType
        onSnackRequested: (key, args, error) => snack.show(key === "" ? args[0] : S.message(key, args, S.localeName), error)
        onToastRequested: (key, args) => ToastUtils.show(S.message(key, args, S.localeName))
        onTextToastRequested: (text, ms) => ToastUtils.show(ShellServices.uiText(text, S.localeName), ms)
        onFileSheetRequested: (row, name) => fileSheet.openFor(row, name)
        onCloseRequested: page.close(undefined)
        onAdded: result => page.close(result)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.crumbs.length > 0 ? page.crumbLabel(controller.crumbs[controller.crumbs.length - 1]) : ""
        backName: "network-browser-back"
        onBack: page.handleBack()
        StorageBarButton {
            objectName: "network-browser-refresh"
            glyph: "\u21BB"
            tip: S.refresh
            onClicked: controller.reload()
        }
    }
    StorageCrumbBar {
        id: crumbs
        objectName: "network-browser-crumbs"
        namePrefix: "network-browser"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; leftMargin: 16; rightMargin: 16 }
        model: controller.crumbs
        labelOf: step => page.crumbLabel(step)
        textColor: page.textColor
        onCrumbTapped: index => controller.openCrumb(index)
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }
        StorageListStates {
            anchors.fill: parent
            namePrefix: "network-browser"
            loading: controller.loading
            errorText: controller.errorKey !== "" ? S.message(controller.errorKey, [], S.localeName) : ""
            empty: controller.empty
            onRetry: controller.reload()
        }
        ListView {
            id: rows
            objectName: "network-browser-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorKey === ""
            clip: true
            topMargin: 8
            bottomMargin: page.bottomInset + (controller.markedRow >= 0 ? 80 : 16)
            boundsBehavior: Flickable.DragOverBounds
            model: controller.model
            delegate: StorageFileRow {
                id: rowItem
                namePrefix: "network-browser"
                textColor: page.textColor
                showMenu: false
                playing: controller.highlightRevision >= 0 && !folder && controller.isHighlighted(path)
                onClicked: controller.openRow(index)
                ToolButton {
                    objectName: "network-browser-mark-" + rowItem.index
                    visible: rowItem.folder
                    anchors.right: parent.right
                    anchors.rightMargin: 36
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44; height: 44
                    Accessible.name: S.add
                    onClicked: controller.toggleMark(rowItem.index)
                    Rectangle {
                        readonly property bool marked: controller.markedRow === rowItem.index
                        anchors.centerIn: parent
                        width: 22; height: 22
                        radius: 11
                        color: marked ? "#52C8FF" : "transparent"
                        border.width: marked ? 0 : 2
                        border.color: ThemeProvider.secondaryTextColor
                        Label {
                            anchors.centerIn: parent
                            visible: parent.marked
                            text: "\u2713"
                            color: "white"
                            font.pixelSize: 14
                            font.bold: true
                        }
                    }
                }
            }
            ScrollBar.vertical: ScrollBar {}
        }
    }

    Rectangle {
        id: addBar
        objectName: "network-browser-add-bar"
        visible: controller.markedRow >= 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.bottomMargin: page.bottomInset
        height: 64
        color: "transparent"
        Button {
            objectName: "network-browser-add"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 360)
            height: 48
            enabled: !controller.adding
            text: S.add
            onClicked: controller.add()
            background: Rectangle { radius: 24; color: parent.enabled ? "#52C8FF" : Qt.rgba(0.32, 0.78, 1, 0.5) }
            contentItem: Label {
                text: parent.text
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 16
                font.weight: Font.Medium
            }
        }
    }

    // A music file's sheet: play it, or add it to the current queue.
    Drawer {
        id: fileSheet
        readonly property SheetKeys keyboard: SheetKeys { popup: fileSheet }
        objectName: "network-browser-file-sheet"
        property int row: -1
        property string name
        function openFor(row, name) {
            fileSheet.row = row
            fileSheet.name = name
            open()
        }
        parent: Overlay.overlay
        Component.onCompleted: RootPopupRouteProvider.follow(fileSheet)
        edge: Qt.BottomEdge
        width: parent ? parent.width : 0
        height: sheetColumn.implicitHeight + 32
        background: Rectangle { color: page.panelColor; radius: 16 }
        Column {
            id: sheetColumn
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            spacing: 4
            Label {
                width: parent.width
                text: fileSheet.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                color: page.textColor
                font.pixelSize: 16
                font.weight: Font.DemiBold
                bottomPadding: 8
            }
            ItemDelegate {
                focusPolicy: Qt.TabFocus
                objectName: "network-browser-sheet-play"
                width: parent.width
                text: S.play
                onClicked: { fileSheet.close(); controller.playFile(fileSheet.row) }
            }
            ItemDelegate {
                focusPolicy: Qt.TabFocus
                objectName: "network-browser-sheet-queue"
                width: parent.width
                text: S.addToCurrentPlaylist
                onClicked: { fileSheet.close(); controller.queueFile(fileSheet.row) }
            }
        }
    }

    ScanSnackBar {
        id: snack
        objectName: "network-browser-snack"
        textName: "network-browser-snack-text"
    }
    Keys.onEscapePressed: page.handleBack()
}
