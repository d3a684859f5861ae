import QtQuick
import QtQuick.Controls
import Vessany

// The player's remote control: what it plays, its arrow pad with OK, Home
// and Back, the transport, the volume and its power actions. Every press is
// one command to the current player.
Rectangle {
    id: screen
    objectName: "fullscreen-player-screen"
    color: "black"

    readonly property var m: controller.layout

    FullscreenPlayerController {
        id: controller
        music: MusicProvider
        commands: DevicePlayerRemoteCommands
        link: DeviceCurrentPlayerLink
        viewWidth: screen.width
        viewHeight: screen.height
        noMusicText: S.noMusicPlaying
        unknownSongText: S.defaultUnknownSong
        unknownArtistText: S.defaultUnknownArtist
        onFeedback: (kind, key, args) => screen.showFeedback(kind === FullscreenPlayerController.SnackBar ? 0 : 2,
                                                             S.message(key, args, S.localeName))
        onDisconnectedSheetRequested: disconnectedSheet.open()
        onManagementSheetRequested: managementSheet.open()
        onConfirmationRequested: (action, titleKey, messageKey) => {
            confirmation.action = action
            confirmation.title = S.message(titleKey, [], S.localeName)
            confirmation.message = S.message(messageKey, [], S.localeName)
            confirmation.confirmLabel = S.confirm
            confirmation.open()
        }
        onStandbyTimerSheetRequested: preset => {
            standbySheet.selectedPreset = preset
            standbySheet.open()
        }
    }
    property alias controller: controller
    property alias transport: transport

    PlayerTransportController {
        id: transport
        music: MusicProvider
        commands: DevicePlayerTransportCommands
        link: DeviceCurrentPlayerLink
        onFeedback: (kind, key, args) => screen.showFeedback(kind, S.message(key, args, S.localeName))
    }

    Component.onCompleted: Qt.callLater(controller.refreshOnOpen)

    function close() {
        const nav = AppNavigator.nearestNavigator(screen)
        if (nav && nav.depth > 1) nav.pop()
    }
    // errorSnackBar 0, infoSnackBar 1, toast 2
    function showFeedback(kind, text) {
        if (kind === 2) { ToastUtils.show(text); return }
        if (kind === 0) snackBar.showError(text)
        else snackBar.showInfo(text)
    }

    component RemoteButton: AbstractButton {
        id: button
        property string iconName
        property string tip
        property real iconSize: 24
        property color fill: "transparent"
        opacity: enabled ? 1 : 0.3
        focusPolicy: Qt.StrongFocus
        ToolTip.text: tip
        ToolTip.visible: hovered && tip !== ""
        ToolTip.delay: 600
        Accessible.name: tip
        background: Rectangle {
            radius: 12
            color: button.down ? Qt.lighter(button.fill === Qt.color("transparent") ? "#202126" : button.fill, 1.3)
                               : button.fill
            border.width: button.visualFocus ? 2 : 0
            border.color: "#2F78F6"
        }
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: button.iconSize; height: width
                sourceSize: Qt.size(width * 2, height * 2)
                source: "qrc:/Vessany/assets/images/svg/" + button.iconName
            }
        }
    }

    component TopBar: Item {
        height: screen.m.topBarHeight
        RemoteButton {
            objectName: "remote-control-close"
            width: parent.height; height: parent.height
            iconName: "artist_back.svg"
            tip: S.back
            onClicked: screen.close()
        }
        Text {
            anchors.centerIn: parent
            text: S.homeShortcutRemote
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        RemoteButton {
            objectName: "remote-control-power"
            anchors.right: parent.right
            width: parent.height; height: parent.height
            iconName: "remote_control_power.svg"
            tip: S.deviceManagement
            onClicked: controller.pressPower()
        }
    }

    component SongInfo: Column {
        height: screen.m.songInfoHeight
        spacing: 4 * screen.m.scale
        MarqueeText {
            objectName: "remote-control-title"
            width: parent.width
            height: Math.ceil(24 * screen.m.scale * 29 / 24)
            text: controller.title
            color: "white"
            pixelSize: 24 * screen.m.scale
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            objectName: "remote-control-artist"
            width: parent.width
            text: controller.artist
            color: "#9A9CA3"
            font.pixelSize: 16 * screen.m.scale
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    component SideButtons: Row {
        height: screen.m.sideButtonsHeight
        spacing: 12 * screen.m.scale
        RemoteButton {
            objectName: "remote-control-home"
            width: (parent.width - parent.spacing) / 2; height: parent.height
            iconName: "remote_control_home.svg"
            tip: S.tabHome
            fill: "#1C1D21"
            onClicked: controller.pressKey("home")
        }
        RemoteButton {
            objectName: "remote-control-back"
            width: (parent.width - parent.spacing) / 2; height: parent.height
            iconName: "remote_control_return.svg"
            tip: S.back
            fill: "#1C1D21"
            onClicked: controller.pressKey("back")
        }
    }

    component Transport: Item {
        height: screen.m.transportHeight
        readonly property real playSize: 64 * screen.m.scale
        RemoteButton {
            objectName: "remote-control-previous"
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width / 2 - parent.playSize / 2 - width - 32 * screen.m.scale
            width: 48 * screen.m.scale; height: width
            iconName: "icon_player_previous.svg"; iconSize: 28 * screen.m.scale
            tip: S.previous
            enabled: controller.hasTrack
            onClicked: transport.previous()
        }
        RemoteButton {
            objectName: "remote-control-play-pause"
            anchors.centerIn: parent
            width: parent.playSize; height: width
            iconName: transport.isPlaying ? "icon_player_pause.svg" : "icon_player_play.svg"
            iconSize: width * 0.45
            tip: transport.isPlaying ? S.pause : S.play
            enabled: controller.hasTrack
            background: Rectangle { radius: width / 2; color: Qt.rgba(1, 1, 1, 0.14) }
            onClicked: transport.playPause()
        }
        RemoteButton {
            objectName: "remote-control-next"
            anchors.verticalCenter: parent.verticalCenter
            x: parent.width / 2 + parent.playSize / 2 + 32 * screen.m.scale
            width: 48 * screen.m.scale; height: width
            iconName: "icon_player_next.svg"; iconSize: 28 * screen.m.scale
            tip: S.next
            enabled: controller.hasTrack
            onClicked: transport.next()
        }
    }

    component Touchpad: Item {
        height: screen.m.touchpadSize
        RemoteControlTouchpad {
            anchors.centerIn: parent
            width: screen.m.touchpadSize; height: width
            onDirection: word => controller.pressKey(word)
            onConfirm: controller.pressKey("ok")
        }
    }

    component Volume: PlayerVolumeRow {
        source: DevicePlayerVolume
        unit: Math.min(screen.m.scale, 1.1)
        height: screen.m.volumeHeight
    }

    // Inside the shell its chrome and floating volume button stand over the page's foot: the controls end above them.
    readonly property real footRoom: ShellServices.bottomChromeScopeOf(screen, screen.parent).footRoom
    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, body.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Loader {
            id: body
            width: flick.width
            height: flick.contentHeight
            sourceComponent: !screen.m.tablet ? phone : screen.m.landscape ? tabletWide : tabletTall
        }
    }

    Component {
        id: phone
        Item {
            implicitHeight: column.implicitHeight
            Column {
                id: column
                width: screen.m.columnWidth - 40 * screen.m.scale
                anchors.horizontalCenter: parent.horizontalCenter
                TopBar { width: parent.width }
                Item { width: 1; height: 21 * screen.m.gapScale }
                SongInfo { width: parent.width }
                Item { width: 1; height: 28 * screen.m.gapScale }
                Touchpad { width: parent.width }
                Item { width: 1; height: 16 * screen.m.gapScale }
                SideButtons { width: parent.width }
                Item { width: 1; height: 28 * screen.m.gapScale }
                Transport { width: parent.width }
                Item {
                    width: 1
                    height: Math.max(35 * screen.m.gapScale, screen.height - column.fixedHeight)
                }
                Volume { width: parent.width }
                readonly property real fixedHeight: screen.m.topBarHeight + screen.m.songInfoHeight + screen.m.touchpadSize
                                                    + screen.m.sideButtonsHeight + screen.m.transportHeight
                                                    + screen.m.volumeHeight + (21 + 28 + 16 + 28) * screen.m.gapScale
            }
        }
    }

    Component {
        id: tabletTall
        Item {
            implicitHeight: 24 + screen.m.topBarHeight + 32 + tallColumn.implicitHeight + 24
            TopBar { x: (parent.width - screen.m.contentWidth) / 2; y: 24; width: screen.m.contentWidth }
            Column {
                id: tallColumn
                y: 24 + screen.m.topBarHeight + 32
                width: screen.m.columnWidth
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24
                SongInfo { width: parent.width }
                Touchpad { width: parent.width }
                SideButtons { width: parent.width }
                Transport { width: parent.width }
                Volume { width: parent.width }
            }
        }
    }

    Component {
        id: tabletWide
        Item {
            implicitHeight: Math.max(screen.height, 24 + screen.m.topBarHeight + 32 + controls.implicitHeight + 24 + screen.footRoom)
            TopBar { id: wideBar; x: (parent.width - screen.m.contentWidth) / 2; y: 24; width: screen.m.contentWidth }
            Item {
                x: wideBar.x
                y: wideBar.y + wideBar.height + 32
                width: screen.m.contentWidth
                height: parent.height - y - 24 - screen.footRoom
                Touchpad {
                    width: screen.m.columnWidth
                    anchors.verticalCenter: parent.verticalCenter
                }
                Column {
                    id: controls
                    // The controls stand at the right in both reading directions; left to right the
                    // floating volume button stands there too, and they keep clear of its lane.
                    readonly property real lane: screen.LayoutMirroring.enabled ? 0
                        : Math.max(0, ShellServices.bottomChromeScopeOf(screen, screen.parent).trailingLane
                                      - (screen.width - screen.m.contentWidth) / 2)
                    x: screen.m.columnWidth + 48
                    width: screen.m.columnWidth - lane
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 24
                    SongInfo { width: parent.width }
                    SideButtons { width: parent.width }
                    Transport { width: parent.width }
                    Volume { width: parent.width }
                }
            }
        }
    }

    PlayerSnackBar { id: snackBar }

    DeviceManagementBottomSheet {
        id: managementSheet
        onChosen: action => controller.chooseAction(action)
    }
    StandbyTimerBottomSheet {
        id: standbySheet
        onChosen: preset => controller.chooseStandbyTimer(preset)
    }
    AppConfirmationDialog {
        id: confirmation
        // Standby and restart both end what the player plays.
        confirmationKind: AppConfirmationDialog.Destructive
        property string action
        onAnswered: confirmed => controller.confirmAction(action, confirmed)
    }
    DeviceDisconnectedSheet {
        id: disconnectedSheet
        onReconnectRequested: { disconnectedSheet.close(); AppRootState.openDeviceTab() }
    }
}
