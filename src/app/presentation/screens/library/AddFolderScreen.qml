import QtQuick
import QtQuick.Controls
import Vessany

// The first step of adding a scan folder: where it lies, on the player's own
// storage or on a network server. The chosen picker adds the folder; its
// result ({folderPath, folderName}) closes this page with it. Anything else
// (a server added by hand, nothing) added no folder and keeps this page.
Item {
    id: page
    objectName: "add-folder-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { close(undefined) }
    function choose(route) {
        // A push refused while another page still moves in opens nothing: a double tap opens one picker.
        const opened = AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.MiniPlayerOnly })
        if (!opened) return
        // The picker is still leaving when it reports: this page closes once it is gone.
        opened.finished.connect(result => {
            if (ScanFolderResults.isFolderAdded(result)) Qt.callLater(page.close, result)
        })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.addFolderTitle
        backName: "add-folder-back"
        onBack: page.handleBack()
    }
    // The choices end above the shell's chrome; a window too low for them scrolls.
    ChromeClearBody {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: root.height + cards.height + 8
        Label {
            id: root
            objectName: "add-folder-root"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            leftPadding: 20
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: S.rootDirectory
            color: "#52C8FF"
            font.pixelSize: 14
        }
        Column {
            id: cards
            anchors { left: parent.left; right: parent.right; top: root.bottom }
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 8
            Repeater {
                model: [
                    { route: "LocalStorageScreen", name: S.localStorage, icon: "qrc:/Vessany/assets/images/svg/icon_storage_drive.svg" },
                    { route: "NetworkServerScreen", name: S.networkServer, icon: "qrc:/Vessany/assets/images/devices/network.svg" }
                ]
                StorageCard {
                    required property var modelData
                    required property int index
                    objectName: "add-folder-type-" + index
                    width: parent.width
                    iconSource: modelData.icon
                    title: modelData.name
                    onClicked: page.choose(modelData.route)
                }
            }
        }
    }
    Keys.onEscapePressed: page.handleBack()
}
