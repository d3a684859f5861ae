import QtQuick
import QtQuick.Controls
import Vessany

// Adding a network folder to scan: the servers the player knows. A server
// opens its folder browser; "Jump to server list" adds or logs into servers.
// A folder added further on closes this page with {folderPath, folderName}.
Item {
    id: page
    objectName: "network-server-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    // Room for the shell's mini player and tab bar below the jump button.
    readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(page, page.parent)

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { close(undefined) }
    function openPage(routeName, properties) {
        const opened = AppNavigator.push(page, routeName, { bottomBarBehavior: BottomBarBehavior.MiniPlayerOnly,
                                                            properties: properties })
        if (!opened) return
        // The page above is still leaving when it reports: this one closes once it is gone.
        opened.finished.connect(result => {
            if (ScanFolderResults.isFolderAdded(result)) Qt.callLater(page.close, result)
            else if (ScanFolderResults.isServerAdded(result)) controller.load()
        })
    }

    NetworkServerPickerController {
        id: controller
        storage: StorageBrowseServices
    }
    Component.onCompleted: controller.load()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.addFolderTitle
        backName: "network-server-back"
        onBack: page.handleBack()
    }
    // One column that scrolls when the window is too low for it: the crumbs, the
    // servers (or the wait, the error or the empty word) and the jump button at its
    // foot, which stands above the shell's chrome at the end.
    Flickable {
        id: scroller
        objectName: "network-server-scroller"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        readonly property real endRoom: page.chrome ? page.chrome.listEndRoom : 80

        Column {
            id: column
            width: scroller.width
            StorageCrumbBar {
                id: crumbs
                objectName: "network-server-crumbs"
                namePrefix: "network-server"
                x: 16
                width: parent.width - 32
                model: [S.rootDirectory, S.networkServer]
                labelOf: step => step
                textColor: page.textColor
                onCrumbTapped: index => { if (index === 0) page.close(undefined) }
            }
            Item {
                id: body
                width: parent.width
                // What the state shows, or down to the jump button's place above the chrome in a tall window.
                readonly property real shown: controller.loading ? loading.height
                                              : controller.failed ? error.implicitHeight
                                              : controller.servers.length === 0 ? empty.implicitHeight : servers.height + 8
                height: Math.max(shown + 16, scroller.height - crumbs.height - jump.height - 8 - scroller.endRoom)
                GifLoadingWidget {
                    id: loading
                    objectName: "network-server-loading"
                    anchors.centerIn: parent
                    visible: controller.loading
                }
                ErrorStateView {
                    id: error
                    objectName: "network-server-error"
                    anchors.fill: parent
                    // The page's column scrolls and ends above the chrome itself.
                    footRoom: 0
                    visible: !controller.loading && controller.failed
                    message: controller.errorText
                    onRetry: controller.load()
                }
                Column {
                    id: empty
                    objectName: "network-server-empty"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    visible: !controller.loading && !controller.failed && controller.servers.length === 0
                    spacing: 12
                    DacTintedIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64; height: 64
                        source: "qrc:/Vessany/assets/images/devices/network.svg"
                        tint: ThemeProvider.secondaryTextColor
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: S.noServersAddManually
                        color: ThemeProvider.secondaryTextColor
                        font.pixelSize: 15
                    }
                }
                Column {
                    id: servers
                    objectName: "network-server-rows"
                    x: 16
                    y: 8
                    width: parent.width - 32
                    visible: !controller.loading && !controller.failed
                    spacing: 8
                    Repeater {
                        model: controller.servers
                        delegate: ItemDelegate {
                            id: row
                            focusPolicy: Qt.TabFocus
                            required property var modelData
                            required property int index
                            objectName: "network-server-row-" + index
                            width: servers.width
                            height: 68
                            padding: 0
                            onClicked: page.openPage("NetworkServerBrowserScreen", { serverName: modelData.name,
                                                     serverIp: modelData.ip, serverType: modelData.serverType })
                            background: Rectangle {
                                radius: 12
                                color: row.down ? Qt.darker(ThemeProvider.surfaceColor, 1.1) : ThemeProvider.surfaceColor
                            }
                            contentItem: Item {
                                DacTintedIcon {
                                    id: serverIcon
                                    anchors.left: parent.left
                                    anchors.leftMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 28; height: 28
                                    source: "qrc:/Vessany/assets/images/devices/network.svg"
                                    tint: "#52C8FF"
                                }
                                Column {
                                    anchors.left: serverIcon.right
                                    anchors.leftMargin: 12
                                    anchors.right: chevron.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 4
                                    Label {
                                        objectName: "network-server-name-" + row.index
                                        width: parent.width
                                        text: row.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: page.textColor
                                        font.pixelSize: 15
                                    }
                                    Row {
                                        spacing: 8
                                        Label {
                                            text: row.modelData.ip
                                            textFormat: Text.PlainText
                                            color: ThemeProvider.secondaryTextColor
                                            font.pixelSize: 12
                                        }
                                        Label {
                                            visible: row.modelData.serverType !== ""
                                            text: row.modelData.serverType
                                            textFormat: Text.PlainText
                                            color: "#52C8FF"
                                            font.pixelSize: 11
                                            leftPadding: 6
                                            rightPadding: 6
                                            background: Rectangle { radius: 4; color: "#2652C8FF" }
                                        }
                                    }
                                }
                                DacTintedIcon {
                                    id: chevron
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 16; height: 16
                                    source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                                    tint: ThemeProvider.secondaryTextColor
                                }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 8 }
            Button {
                id: jump
                objectName: "network-server-jump"
                x: 16
                width: parent.width - 32
                height: 48
                text: S.jumpToServerList
                onClicked: page.openPage("ServerListScreen", {})
                background: Rectangle { radius: 24; color: parent.down ? Qt.darker("#52C8FF", 1.15) : "#52C8FF" }
                contentItem: Label {
                    text: parent.text
                    color: "white"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 16
                    font.weight: Font.Medium
                }
            }
            Item { width: 1; height: scroller.endRoom }
        }
    }
    Keys.onEscapePressed: page.handleBack()
}
