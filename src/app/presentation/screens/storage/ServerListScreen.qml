import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The network servers the player sees: a row opens the server, or its login
// first; "+" adds a server by hand. Closes with "serverAdded" after an add.
Item {
    id: page
    objectName: "server-list-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color panelColor: ThemeProvider.isLight ? "#F4F6FA" : "#15313D"
    readonly property alias controller: controller

    function handleBack() { navigation.back() }
    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function toast(key, args) { ToastUtils.show(key === "" ? args[0] : S.message(key, args, S.localeName)) }

    ServerListController {
        id: controller
        services: StorageBrowseServices
        onToastRequested: (key, args) => page.toast(key, args)
        onLoginRequested: index => loginDialog.openFor(index)
        onBrowseRequested: (ip, name, type) => AppNavigator.push(page, "ServerFileBrowserScreen", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { serverIp: ip, serverName: name, serverType: type } })
        onDialogDone: { loginDialog.close(); addDialog.close() }
        onServerAdded: {
            if (page.navigation.canGoBack()) page.close(controller.serverAddedResult())
            else controller.load()
        }
    }
    Component.onCompleted: controller.load()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.serverList
        backName: "server-list-back"
        onBack: page.handleBack()
        StorageBarButton {
            objectName: "server-list-add"
            iconSource: "qrc:/Vessany/assets/images/svg/icon_home_quick_app_add.svg"
            tip: S.manualAdd
            onClicked: addDialog.openFresh()
        }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        GifLoadingWidget {
            objectName: "server-list-loading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        ErrorStateView {
            objectName: "server-list-error"
            anchors.fill: parent
            visible: !controller.loading && (controller.errorText !== "" || controller.errorKey !== "")
            message: controller.errorKey !== "" ? S.message(controller.errorKey, [], S.localeName) : controller.errorText
            onRetry: controller.load()
        }
        Column {
            objectName: "server-list-empty"
            anchors.centerIn: parent
            visible: !controller.loading && !errorVisible && servers.count === 0
            readonly property bool errorVisible: controller.errorText !== "" || controller.errorKey !== ""
            spacing: 8
            DacTintedIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64; height: 64
                source: "qrc:/Vessany/assets/images/devices/network.svg"
                tint: ThemeProvider.secondaryTextColor
            }
            Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.noServersFound
                    color: page.textColor; font.pixelSize: 16 }
            Button { objectName: "server-list-refresh"; anchors.horizontalCenter: parent.horizontalCenter
                     text: S.refresh; onClicked: controller.load() }
        }
        ListView {
            id: servers
            objectName: "server-list-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorText === "" && controller.errorKey === ""
            clip: true
            bottomMargin: 96
            boundsBehavior: Flickable.DragOverBounds
            model: controller.servers
            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                objectName: "server-list-row-" + index
                width: ListView.view.width
                height: 68
                padding: 0
                onClicked: controller.openServer(index)
                background: Rectangle {
                    color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                    radius: 8
                    Rectangle { visible: row.index < servers.count - 1; anchors.bottom: parent.bottom
                                width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.2) }
                }
                contentItem: RowLayout {
                    spacing: 12
                    DacTintedIcon {
                        Layout.leftMargin: 4
                        width: 28; height: 28
                        source: "qrc:/Vessany/assets/images/devices/network.svg"
                        tint: "#52C8FF"
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        Label { objectName: "server-list-name-" + row.index; width: parent.width
                                text: row.modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight
                                color: page.textColor; font.pixelSize: 15 }
                        Row {
                            spacing: 8
                            Label { text: row.modelData.address; textFormat: Text.PlainText
                                    color: ThemeProvider.secondaryTextColor; font.pixelSize: 12 }
                            Label { objectName: "server-list-type-" + row.index; text: row.modelData.type
                                    textFormat: Text.PlainText; color: "#52C8FF"; font.pixelSize: 11; leftPadding: 6
                                    rightPadding: 6; background: Rectangle { radius: 4; color: "#2652C8FF" } }
                        }
                    }
                    DacTintedIcon {
                        Layout.rightMargin: 8
                        width: 16; height: 16
                        source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                        tint: ThemeProvider.secondaryTextColor
                    }
                }
            }
        }
        PullToRefresh {
            target: servers
            onRefreshRequested: controller.load()
        }
    }

    // The login of a server that asks for one: its address is fixed.
    StorageMiniPlayer { objectName: "server-list-mini-player" }

    Popup {
        id: loginDialog
        readonly property SheetKeys keyboard: SheetKeys { popup: loginDialog }
        objectName: "server-login-dialog"
        property int serverIndex: -1
        property var server: ({})
        function openFor(index) {
            serverIndex = index
            server = controller.servers[index]
            loginAccount.text = ""
            loginPassword.text = ""
            loginGuest.checked = false
            open()
        }
        parent: Overlay.overlay
        Component.onCompleted: RootPopupRouteProvider.follow(loginDialog)
        modal: true
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 400)
        padding: 20
        onClosed: { loginPassword.text = ""; controller.dialogDismissed() }
        Overlay.modal: ModalVeil {}
        background: Rectangle { radius: 16; color: page.panelColor }
        contentItem: Column {
            spacing: 12
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter
                    text: S.message("serverType", [loginDialog.server.type || ""], S.localeName)
                    textFormat: Text.PlainText; color: page.textColor; font.pixelSize: 17; font.weight: Font.DemiBold }
            TextField { objectName: "server-login-ip"; width: parent.width; enabled: false
                        text: loginDialog.server.address || ""; placeholderText: S.serverIpAddress }
            TextField { id: loginAccount; objectName: "server-login-account"; width: parent.width
                        placeholderText: S.enterAccount }
            TextField { id: loginPassword; objectName: "server-login-password"; width: parent.width
                        placeholderText: S.enterPassword; echoMode: TextInput.Password; passwordCharacter: "\u2022"
                        onAccepted: loginButton.clicked() }
            RowLayout {
                width: parent.width
                CheckBox { id: loginGuest; objectName: "server-login-guest"; text: S.guestLogin }
                Item { Layout.fillWidth: true }
                Label { text: S.message("serverType", [loginDialog.server.type || ""], S.localeName)
                        textFormat: Text.PlainText; color: ThemeProvider.secondaryTextColor; font.pixelSize: 11 }
            }
            Button {
                id: loginButton
                objectName: "server-login-submit"
                width: parent.width
                enabled: !controller.loginBusy
                text: controller.loginBusy ? "" : S.login
                BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; visible: controller.loginBusy
                                running: visible && loginDialog.opened }
                onClicked: controller.login(loginDialog.serverIndex, loginAccount.text, loginPassword.text,
                                            loginGuest.checked)
            }
        }
    }

    // A server added by hand; a guest needs neither account nor password.
    Popup {
        id: addDialog
        readonly property SheetKeys keyboard: SheetKeys { popup: addDialog }
        objectName: "server-add-dialog"
        function openFresh() {
            addIp.text = ""
            addAccount.text = ""
            addPassword.text = ""
            addGuest.checked = false
            open()
        }
        parent: Overlay.overlay
        Component.onCompleted: RootPopupRouteProvider.follow(addDialog)
        modal: true
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 420)
        padding: 20
        onClosed: { addPassword.text = ""; controller.dialogDismissed() }
        Overlay.modal: ModalVeil {}
        background: Rectangle { radius: 16; color: page.panelColor }
        contentItem: Column {
            spacing: 12
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.manualAdd
                    color: page.textColor; font.pixelSize: 17; font.weight: Font.DemiBold }
            GridLayout {
                width: parent.width
                columns: 2
                columnSpacing: 8
                Label { text: S.networkIpAddress + "\uFF1A"; color: page.textColor }
                TextField { id: addIp; objectName: "server-add-ip"; Layout.fillWidth: true
                            placeholderText: S.enterIpAddress }
                Label { text: S.name + "\uFF1A"; color: page.textColor }
                TextField { id: addAccount; objectName: "server-add-account"; Layout.fillWidth: true
                            enabled: !addGuest.checked; placeholderText: S.enterAccount }
                Label { text: S.password + "\uFF1A"; color: page.textColor }
                TextField { id: addPassword; objectName: "server-add-password"; Layout.fillWidth: true
                            enabled: !addGuest.checked; placeholderText: S.enterPassword
                            echoMode: TextInput.Password; passwordCharacter: "\u2022"
                            onAccepted: addDone.clicked() }
            }
            CheckBox { id: addGuest; objectName: "server-add-guest"; text: S.guestLogin }
            RowLayout {
                width: parent.width
                spacing: 12
                Button { objectName: "server-add-cancel"; Layout.fillWidth: true; text: S.cancel
                         onClicked: addDialog.close() }
                Button {
                    id: addDone
                    objectName: "server-add-done"
                    Layout.fillWidth: true
                    enabled: !controller.addBusy
                    text: controller.addBusy ? "" : S.done
                    BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; visible: controller.addBusy
                                    running: visible && addDialog.opened }
                    onClicked: controller.addServer(addIp.text, addAccount.text, addPassword.text, addGuest.checked)
                }
            }
        }
    }
}
