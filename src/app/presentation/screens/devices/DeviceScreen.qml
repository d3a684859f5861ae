import QtQuick
import QtQuick.Controls
import Vessany

// The Devices tab: saved players, configured DACs and the connected player.
Item {
    id: page
    objectName: "deviceScreen"
    property string screenName
    property QtObject tabShellController: null
    readonly property alias controller: controller
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"

    DeviceScreenController {
        id: controller
        services: DevicesServices
        onOpenNetworkDetection: (name, address, port) => {
            networkDialog.deviceName = name
            networkDialog.deviceAddress = address
            networkDialog.devicePort = port
            networkDialog.open()
        }
        onOpenModelSelection: AppNavigator.push(page, "DeviceModelSelectionPage",
                                                { rootNavigator: true })
        onOpenRemoteControl: remoteEntry.open()
        onOpenRename: name => {
            renameDialog.text = renamer.currentName() || name
            renameDialog.open()
        }
        onOpenBluetoothSetup: model => AppNavigator.push(page, "BleDeviceScanScreen",
                                                         { rootNavigator: true, properties: { deviceModel: model } })
    }
    RemoteControlEntry { id: remoteEntry; host: page }

    // The group card reads the multi-room state; it is polled only while the tab shows.
    Binding { target: controller.multiRoom; property: "watching"; value: page.visible }

    Component.onCompleted: {
        for (let p = parent; p; p = p.parent) {
            if (p.controller && typeof p.controller.tabBecameVisible === "function") { tabShellController = p.controller; break }
        }
        controller.handleTabBecameVisible()
    }
    Connections {
        target: page.tabShellController
        ignoreUnknownSignals: true
        function onTabBecameVisible(tab) { if (tab === 2) controller.handleTabBecameVisible() }
    }
    Connections {
        target: Qt.application
        function onStateChanged() {
            if (Qt.application.state === Qt.ApplicationActive) controller.setAppActive(true)
            else if (Qt.application.state === Qt.ApplicationSuspended || Qt.application.state === Qt.ApplicationHidden)
                controller.setAppActive(false)
        }
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: header
        objectName: "deviceScreenHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        height: 32
        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: S.tabDevice
            font.pixelSize: 20
            font.bold: true
            color: page.textColor
        }
        AbstractButton {
            id: addButton
            objectName: "addDeviceButton"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            height: 24
            leftPadding: 10; rightPadding: 12
            contentItem: Row {
                spacing: 4
                Text { text: "+"; color: page.textColor; font.pixelSize: 16; anchors.verticalCenter: parent.verticalCenter }
                Text { text: S.addDevice; color: page.textColor; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
            }
            background: Rectangle { radius: 12; color: page.light ? "#14000000" : "#1FFFFFFF" }
            Accessible.name: S.addDevice
            FocusRing {}
            onClicked: AppNavigator.push(page, controller.addDevicePage(), { rootNavigator: true })
        }
    }

    Column {
        objectName: "deviceEmptyState"
        visible: controller.empty
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 10
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/Vessany/assets/images/models/generic_player.svg"
            sourceSize: Qt.size(120, 60)
            opacity: 0.45
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: S.emptyStateNoDevices
            color: "grey"; font.pixelSize: 16
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.emptyStateHintAddDevice
            color: "grey"; font.pixelSize: 13
        }
    }

    ListView {
        id: list
        objectName: "deviceList"
        visible: !controller.empty
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom
                  leftMargin: 16; rightMargin: 16; topMargin: 16 }
        clip: true
        model: controller.devices
        bottomMargin: 80
        spacing: 16
        boundsBehavior: Flickable.DragOverBounds
        delegate: Loader {
            id: slot
            required property int index
            required property string name
            required property string address
            required property string model
            required property bool isOnline
            required property bool isDac
            required property bool isConfiguredDac
            required property string card
            required property string image
            required property int port
            required property string serial
            required property var attributes
            width: ListView.view.width
            // A player that plays in the linked group is drawn inside the group card: no room, no gap.
            height: item ? item.implicitHeight : card === "hidden" ? -ListView.view.spacing : 0
            sourceComponent: card === "hidden" ? null : card === "multiRoomGroup" ? groupCard
                           : card === "connectedPlayer" ? connectedCard
                           : card === "connectedDac" ? connectedDacCard
                           : card === "idleDac" ? idleDacCard : idleCard
            Component {
                id: idleCard
                IdleDeviceCard {
                    objectName: "deviceCard" + slot.index
                    deviceName: slot.name
                    address: slot.address
                    image: slot.image
                    online: slot.isOnline
                    configuredDac: slot.isDac && slot.isConfiguredDac
                    light: page.light
                    onTapped: controller.tapDevice(slot.index)
                    onMoreTapped: page.showOptions(slot.index, slot.name)
                }
            }
            DacCardController {
                id: dacCard
                services: DevicesServices
                name: slot.name
                address: slot.address
                port: slot.port
                model: slot.model
                serial: slot.serial
                attributes: slot.attributes
                online: slot.isOnline
            }
            Component {
                id: idleDacCard
                IdleDacCard {
                    objectName: "deviceCard" + slot.index
                    dac: dacCard
                    light: page.light
                    onTapped: controller.tapDevice(slot.index)
                    onMoreTapped: page.showOptions(slot.index, dacCard.displayName)
                    onSettingsTapped: page.openDacSettings(dacCard)
                }
            }
            Component {
                id: connectedDacCard
                ConnectedDacCard {
                    objectName: "deviceCard" + slot.index
                    dac: dacCard
                    light: page.light
                    onMoreTapped: page.showOptions(slot.index, dacCard.displayName)
                    onSettingsTapped: page.openDacSettings(dacCard)
                }
            }
            Component {
                id: connectedCard
                ConnectedDeviceCard {
                    objectName: "deviceCard" + slot.index
                    deviceName: slot.name
                    address: slot.address
                    image: slot.image
                    light: page.light
                    controller: page.controller
                    onMoreTapped: page.showOptions(slot.index, slot.name)
                    onSettingsTapped: page.openPlayerSettings(slot.name)
                    onLinkTapped: controller.openMultiRoomSheet(slot.index, false)
                }
            }
            Component {
                id: groupCard
                MultiRoomPrototypeGroupCard {
                    deviceName: slot.name
                    linkedDevices: controller.multiRoom.members
                    memberCountText: controller.multiRoom.memberCountText
                    groupVolumeDb: controller.multiRoom.groupVolumeDb
                    isExpanded: controller.multiRoom.expanded
                    trackTitle: controller.trackTitle
                    trackSubtitle: controller.trackArtist
                    artworkSource: controller.hasTrack ? controller.coverSource : ""
                    artworkFallback: controller.coverFallback
                    light: page.light
                    onLinkTapped: controller.openMultiRoomSheet(slot.index, true)
                    onExpandedChangeRequested: expanded => controller.multiRoom.setExpanded(expanded)
                    onGroupVolumeMoved: db => controller.multiRoom.changeGroupVolume(db)
                    onPeerVolumeMoved: (deviceId, db) => controller.multiRoom.changePeerVolume(deviceId, db)
                    onMoreTapped: page.showOptions(slot.index, slot.name)
                    onSettingsTapped: page.openPlayerSettings(slot.name)
                }
            }
        }
    }

    // Pulling past the top reloads and probes every saved device; the spinner stays until it is done.
    PullToRefresh {
        objectName: "deviceListRefresh"
        target: list
        visible: list.visible && (refreshing || progress > 0)
        refreshing: controller.refreshing
        accent: page.textColor
        onRefreshRequested: controller.refresh()
    }

    // The player's settings page; once it closes, the volume row reads what it may have changed.
    function openPlayerSettings(name) {
        const opened = AppNavigator.push(page, "DmpDeviceSettingsScreen",
                                         { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: { deviceName: name } })
        if (opened) opened.finished.connect(() => { if (page) DevicePlayerVolume.refreshAudioStatus() })
    }

    // The DAC settings page; back pops the tab's top route.
    function openDacSettings(dac) {
        AppNavigator.push(page, "DacSettingsScreen", {
            settings: { name: "DacSettingsScreen", arguments: { pageKey: dac.settingsPageKey } },
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { device: { name: dac.name, address: dac.address, port: dac.port, model: dac.model,
                                    serial: dac.serial, attributes: dac.attributes } }
        })
    }

    function showOptions(row, name) {
        optionsSheet.row = row
        optionsSheet.deviceName = name
        optionsSheet.options = controller.optionsFor(row)
        optionsSheet.open()
    }

    DeviceOptionsSheet {
        id: optionsSheet
        onChosen: key => controller.runOption(row, key)
    }
    NetworkDiagnosticDialog { id: networkDialog }
    // The connected player's rename, with the checks and the answer of its info page.
    DeviceInfoController {
        id: renamer
        settings: DeviceSettingsProvider
        devices: MdnsDeviceProvider
        unknownText: S.unknown
        onMessageRequested: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
    }
    CenteredNameInputDialog {
        id: renameDialog
        objectName: "deviceTabRenameDialog"
        title: S.dialogTitleRenameDevice
        hint: S.inputHintDeviceName
        maximumLength: 32
        closesOnCancel: true
        onConfirmed: text => { if (renamer.rename(text)) close() }
    }
    // Held open for the whole attempt: neither back nor a tap outside closes it.
    DeviceConnectingPopup { flow: controller.connectFlow; closePolicy: Popup.NoAutoClose }
    ConnectionDiagnosticSheet { owner: controller.connectFlow }
    MultiRoomPrototypeSheetDialog { sheet: controller.multiRoom.sheet }
}
