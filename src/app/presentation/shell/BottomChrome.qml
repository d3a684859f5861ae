import QtQuick
import QtQuick.Controls
import Vessany

// The floating panel at the bottom of the shell: grab handle, mini player
// slot, the pull stretch and the tab bar. Only lays out what the shell's
// controller decides.
Item {
    id: chrome
    required property MainTabController controller
    required property BottomPlayerPull pull
    required property var tabs   // [{page, icon, label}] in visible order

    readonly property real s: controller.tabBarFraction
    property bool animating: false
    readonly property bool settled: s >= 0.98 && !animating

    height: controller.overlayBoxHeight

    // The page fades out just above the panel and stays hidden beside and below it:
    // rows scrolling past never show in the gaps around the floating panel. A press in
    // those gaps reaches no hidden row; the mouse wheel still scrolls the page.
    Rectangle {
        id: backdrop
        objectName: "bottom-chrome-backdrop"
        readonly property real fade: 16
        width: parent.width
        y: panel.y - fade
        height: parent.height - y
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(chrome.pageColor.r, chrome.pageColor.g, chrome.pageColor.b, 0) }
            GradientStop { position: Math.min(1, backdrop.fade / Math.max(1, backdrop.height)); color: chrome.pageColor }
            GradientStop { position: 1; color: chrome.pageColor }
        }
        MouseArea {
            y: parent.fade
            width: parent.width
            height: parent.height - y
            acceptedButtons: Qt.AllButtons
        }
    }
    readonly property color pageColor: ThemeProvider.pageBackgroundColor

    // Soft shadow under the panel.
    SoftShadow {
        anchors.fill: panel
        radius: panel.radius
        spread: 18
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Rectangle {
        id: panel
        objectName: "bottom-chrome-combined-shell"
        x: 12
        width: parent.width - 24
        height: 14 + controller.miniPlayerBarHeight + pull.stretch + controller.tabBarHeight * chrome.s
        y: parent.height - controller.bottomInset - height
        radius: 36
        // Opaque: without a blurred backdrop a see-through panel lets the
        // list scrolling beneath it show through its titles and tabs.
        color: controller.surfaceColor
        border.width: 1
        border.color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.06) : Qt.rgba(1, 1, 1, 0.08)
        clip: true

        Column {
            width: parent.width

            Item {
                id: playerPart
                width: parent.width
                height: 14 + controller.miniPlayerBarHeight

                AbstractButton {
                    objectName: "bottom-chrome-handle"
                    width: parent.width
                    height: 14
                    Accessible.name: S.miniPlayer
                    onClicked: pull.openFromHandle()
                    contentItem: Item {
                        Rectangle {
                            anchors.centerIn: parent
                            anchors.verticalCenterOffset: 2
                            width: 36
                            height: 4
                            radius: 2
                            color: controller.inactiveColor
                            opacity: 0.8
                        }
                    }
                    background: null
                }

                Loader {
                    id: miniPlayerSlot
                    objectName: "miniPlayerSlot"
                    y: 14
                    width: parent.width
                    height: controller.miniPlayerBarHeight
                    property color surfaceColor: controller.surfaceColor
                    sourceComponent: shellMiniPlayer
                }

                // Vertical drags on the player part pull the panel up.
                DragHandler {
                    id: pullDrag
                    objectName: "bottom-chrome-player-open-gesture"
                    target: null
                    xAxis.enabled: false
                    grabPermissions: PointerHandler.CanTakeOverFromAnything
                    property real lastY: 0
                    onActiveChanged: {
                        if (active) {
                            lastY = 0
                            pull.begin()
                        } else {
                            pull.end(centroid.velocity.y)
                        }
                    }
                    onTranslationChanged: {
                        if (!active) return
                        pull.update(translation.y - lastY)
                        lastY = translation.y
                    }
                    onCanceled: pull.cancel()
                }
            }

            Item { width: 1; height: pull.stretch }

            Item {
                objectName: "bottom-chrome-tab-bar"
                visible: controller.tabBarMounted
                width: parent.width
                height: controller.tabBarHeight * chrome.s
                clip: true
                opacity: chrome.s
                enabled: chrome.settled

                Row {
                    x: 8
                    width: parent.width - 16
                    height: controller.tabBarHeight
                    Repeater {
                        model: chrome.tabs
                        BottomChromeTabButton {
                            required property var modelData
                            required property int index
                            width: parent.width / chrome.tabs.length
                            height: controller.tabBarHeight
                            pageIndex: modelData.page
                            iconSource: modelData.icon
                            label: modelData.label
                            selected: controller.currentIndex === modelData.page
                            activeColor: controller.activeColor
                            inactiveColor: controller.inactiveColor
                            onTappedDown: controller.prepareTab(index)
                            onClicked: controller.tabTap(index)
                        }
                    }
                }
            }
        }
    }

    // The home volume pill floats above the mini player and the tabs.
    Item {
        objectName: "homeVolumeSlot"
        x: 14
        width: parent.width - 28
        height: controller.homeVolumeOverlayHeight
        visible: height > 0
        y: parent.height - (controller.collapsedHeight + controller.tabBarHeight * chrome.s + pull.stretch
                            + controller.bottomInset + 6) - height
        opacity: chrome.s
        enabled: chrome.settled
        HomeVolumePill {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Component {
        id: shellMiniPlayer
        // The current player's bar; a tap opens the player the shell picks.
        // While only a DAC is connected it shows and drives the DAC's own playback.
        MiniPlayer {
            id: shellBar
            objectName: "shellMiniPlayer"
            readonly property bool dacOnly: chrome.controller.dacOnly
            shellActions: true
            embedded: true
            isLandscape: chrome.controller.landscape
            externalSource: dacOnly
            title: dacOnly ? dacPlayback.title : ""
            artist: dacOnly ? dacPlayback.artist : ""
            artworkUrl: dacOnly ? dacPlayback.artworkUrl : ""
            isPlaying: dacOnly ? dacPlayback.playing : MusicProvider.isPlaying
            backgroundColor: miniPlayerSlot.surfaceColor
            canSkipNext: dacOnly ? dacPlayback.canNext : true
            playPauseHandler: dacOnly ? (() => dacPlayback.togglePlay()) : null
            nextHandler: dacOnly ? (() => dacPlayback.next()) : null
            tapHandler: () => pull.openFromHandle()
            DacPlayerController {
                id: dacPlayback
                dac: DacDeviceProvider
                dacPlayback: DacPlaybackProvider
                dacVolume: DacVolumeProvider
                music: MusicProvider
                localeName: S.localeName
            }
        }
    }
}
