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
    // The row whose file menu is open.
    property int menuRow: -1

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { if (!controller.goBack()) close(undefined) }

    LocalStorageBrowseController {
        id: controller
        services: StorageBrowseServices
        clock: AppClock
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

    ListView {
        id: crumbs
        objectName: "local-storage-crumbs"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 36
        orientation: ListView.Horizontal
        clip: true
        model: controller.crumbs
        onCountChanged: positionViewAtEnd()
        delegate: Row {
            required property var modelData
            required property int index
            height: crumbs.height
            spacing: 4
            DacTintedIcon {
                visible: index > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 12; height: 12
                source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                tint: ThemeProvider.secondaryTextColor
            }
            Label {
                objectName: "local-storage-crumb-" + index
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool last: index === crumbs.count - 1
                text: modelData.root ? S.rootDirectory : modelData.name
                textFormat: Text.PlainText
                color: last ? "#52C8FF" : page.textColor
                font.pixelSize: 14
                TapHandler { enabled: !parent.last; onTapped: controller.openCrumb(index) }
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }

        GifLoadingWidget {
            objectName: "local-storage-loading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        ErrorStateView {
            objectName: "local-storage-error"
            anchors.centerIn: parent
            visible: !controller.loading && controller.errorText !== ""
            message: controller.errorText
            onRetry: controller.reload()
        }
        Column {
            objectName: "local-storage-empty"
            anchors.centerIn: parent
            visible: !controller.loading && controller.errorText === "" && rows.count === 0
            spacing: 8
            DacTintedIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64; height: 64
                source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                tint: ThemeProvider.secondaryTextColor
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.noFiles
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 15
            }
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
            delegate: ItemDelegate {
                id: rowItem
                required property int index
                required property string name
                required property string path
                required property bool folder
                required property bool scanned
                required property string kind
                required property bool audio
                readonly property bool playing: controller.highlightRevision >= 0 && audio
                                                && controller.isHighlighted(path)
                objectName: "local-storage-row-" + index
                width: ListView.view.width
                height: 60
                padding: 0
                onClicked: folder ? controller.openFolder(index) : controller.tapFile(index)
                background: Rectangle {
                    color: rowItem.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                    radius: 8
                }
                contentItem: Item {
                    DacTintedIcon {
                        id: rowIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        source: rowItem.kind === "folder" ? "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                              : rowItem.kind === "music" ? "qrc:/Vessany/assets/images/svg/icon_music_library_song.svg"
                              : rowItem.kind === "photo" ? "qrc:/Vessany/assets/images/svg/icon_file_photo.svg"
                              : rowItem.kind === "text" ? "qrc:/Vessany/assets/images/svg/icon_file_text.svg"
                              : "qrc:/Vessany/assets/images/svg/icon_file_unknown.svg"
                        tint: rowItem.kind === "folder" ? "#F5B94A" : rowItem.kind === "music" ? "#52C8FF"
                                                                         : ThemeProvider.secondaryTextColor
                    }
                    Label {
                        objectName: "local-storage-row-title-" + rowItem.index
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 12
                        anchors.right: badge.visible ? badge.left : trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowItem.name !== "" ? rowItem.name : (rowItem.folder ? S.unknownFolder : S.unknownFile)
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: rowItem.playing ? "#52C8FF" : page.textColor
                        font.pixelSize: 15
                    }
                    Label {
                        id: badge
                        visible: rowItem.scanned
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: S.scanned
                        color: "#52C8FF"
                        font.pixelSize: 11
                    }
                    Item {
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40; height: 40
                        DacTintedIcon {
                            visible: rowItem.folder
                            anchors.centerIn: parent
                            width: 16; height: 16
                            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                            tint: ThemeProvider.secondaryTextColor
                        }
                        ToolButton {
                            id: menuButton
                            objectName: "local-storage-file-menu-" + rowItem.index
                            visible: !rowItem.folder
                            anchors.fill: parent
                            Accessible.name: S.more
                            ToolTip.text: S.more
                            onClicked: page.openMenu(rowItem.index, menuButton)
                            DacTintedIcon {
                                anchors.centerIn: parent
                                width: 20; height: 20
                                source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                                tint: page.textColor
                            }
                        }
                    }
                }
            }
        }
        PullToRefresh {
            target: rows
            onRefreshRequested: controller.reload()
        }
    }

    function openMenu(row, anchor) {
        menuRow = row
        controller.menuOpened()
        const item = controller.model.rowAt(row)
        menuPlay.visible = item.audio
        menuPlayNext.visible = item.audio
        fileMenu.popup(anchor, 0, anchor.height)
    }
    Menu {
        id: fileMenu
        Component.onCompleted: RootPopupRouteProvider.follow(fileMenu)
        objectName: "local-storage-file-menu"
        MenuItem { id: menuPlay; objectName: "local-storage-menu-play"; text: S.play
                   height: visible ? implicitHeight : 0
                   onTriggered: controller.menuPlay(page.menuRow) }
        MenuItem { id: menuPlayNext; objectName: "local-storage-menu-play-next"; text: S.playNextAction
                   height: visible ? implicitHeight : 0
                   onTriggered: controller.menuPlayNext(page.menuRow) }
        MenuItem { objectName: "local-storage-menu-details"; text: S.viewDetail
                   onTriggered: page.showDetails(controller.model.rowAt(page.menuRow)) }
    }

    function showDetails(item) {
        details.name = item.name || ""
        details.format = controller.formatOf(details.name)
        details.path = item.path || ""
        details.open()
    }
    Popup {
        id: details
        property string name
        property string format
        property string path
        parent: Overlay.overlay
        // Counted over the root, so Escape closes it before the page goes back.
        Component.onCompleted: RootPopupRouteProvider.follow(details)
        modal: true
        width: Math.min(page.width - 32, 480)
        x: (page.width - width) / 2
        y: page.height - height - 24
        padding: 20
        Overlay.modal: Rectangle { color: "#80000000" }
        background: Rectangle { radius: 16; color: ThemeProvider.isLight ? "#F4F6FA" : "#15313D" }
        contentItem: Column {
            objectName: "local-storage-details"
            spacing: 12
            Label {
                width: parent.width
                text: details.name
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
                color: page.textColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Repeater {
                model: [[S.labelFormat, details.format !== "" ? details.format : S.unknown],
                        [S.labelFilePath, details.path !== "" ? details.path : S.unknownPath]]
                Row {
                    required property var modelData
                    width: parent.width
                    spacing: 12
                    Label { width: 90; text: modelData[0]; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
                    Label { width: parent.width - 102; text: modelData[1]; textFormat: Text.PlainText
                            wrapMode: Text.WrapAnywhere; color: page.textColor; font.pixelSize: 14 }
                }
            }
        }
    }
}
