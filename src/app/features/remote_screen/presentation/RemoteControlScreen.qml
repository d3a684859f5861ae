import QtQuick
import QtQuick.Controls
import QtMultimedia
import Vessany

// The player's own screen, live: pointing at the picture touches the player,
// typing goes into its focused field, and the panel at the right edge (folded
// into a round button at first) holds the quality dots, back, volume, menu
// and the stop button.
Rectangle {
    id: screen
    objectName: "remote-control-screen"
    focus: true

    readonly property bool light: ThemeProvider.isLight
    readonly property color primaryText: light ? "black" : "white"
    readonly property color secondaryText: light ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color panelColor: light ? Qt.rgba(1, 1, 1, 0.88) : Qt.rgba(0, 0, 0, 0.65)
    readonly property color panelBorder: light ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.12)
    readonly property color buttonColor: light ? Qt.rgba(0, 0, 0, 0.05) : Qt.rgba(1, 1, 1, 0.08)
    readonly property real panelWidth: controller.panelWidth(width)
    readonly property real buttonSize: controller.buttonSize(panelWidth - 8)
    property bool panelMinimized: true
    property real restoreLeft: -1
    property real restoreTop: -1

    color: light ? "white" : "black"
    readonly property PageNavigation navigation: PageNavigation { page: screen }

    RemoteControlScreenController {
        id: controller
        provider: RemoteControlProvider
        localeName: S.localeName
        videoSink: video.videoSink
        onCloseRequested: screen.navigation.back()
        onTroubleshootingRequested: troubleshooting.open()
        onInputFocusRequested: focus => {
            if (focus) hiddenInput.forceActiveFocus()
            else if (hiddenInput.activeFocus) screen.forceActiveFocus()
        }
        onInputClearRequested: hiddenInput.clear()
    }

    RemoteVolumeControl {
        id: volume
        audio: DeviceAudioProvider
        gradualSliding: VolumeSliderSettingsProvider.enableGradualVolumeSliding
        onToastRequested: (key, text) => ToastUtils.show(key === "" ? text : S.message(key, [], S.localeName), 2000)
    }
    // The root decides what counts as the background (a minimised or hidden window).
    Connections {
        target: AppRootState
        function onAppForegroundChanged() { controller.setAppInForeground(AppRootState.appInForeground) }
    }

    Component.onCompleted: Qt.callLater(controller.start)
    Component.onDestruction: { volume.close(); controller.leave() }
    function qualityColor(level) {
        return level === "good" ? "#4CD964" : level === "fair" ? "#FFB340" : level === "poor" ? "#FF5A5F" : secondaryText
    }

    // The picture, contained and centred; the mapping in the controller
    // inverts exactly this geometry.
    Item {
        id: videoArea
        objectName: "remote-video-area"
        anchors.fill: parent
        visible: controller.page === "video"

        VideoOutput {
            id: video
            anchors.fill: parent
            fillMode: VideoOutput.PreserveAspectFit
        }
        MouseArea {
            objectName: "remote-video-touch"
            anchors.fill: parent
            preventStealing: true
            onPressed: mouse => controller.pointerDown(mouse.x, mouse.y, width, height)
            onPositionChanged: mouse => controller.pointerMove(mouse.x, mouse.y, width, height)
            onReleased: mouse => controller.pointerUp(mouse.x, mouse.y, width, height)
            onCanceled: controller.pointerCancel()
            // Both taps already went to the player as touches.
            onDoubleClicked: controller.printVideoParameters()
        }
        Rectangle {
            objectName: "remote-reconnect-badge"
            visible: controller.reconnecting
            x: 16
            y: 16
            width: 34
            height: 34
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.55)
            BusyIndicator { anchors.centerIn: parent; width: 18; height: 18; running: visible }
        }
    }

    Column {
        objectName: "remote-connecting-page"
        anchors.centerIn: parent
        spacing: 16
        visible: controller.page === "connecting"
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: visible }
        Label { anchors.horizontalCenter: parent.horizontalCenter; text: S.connectingToDevice; color: screen.primaryText }
        // The start can take several seconds; the way out is there from the first frame.
        Button {
            objectName: "remote-connecting-back"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.back
            flat: true
            FocusRing {}
            onClicked: screen.navigation.back()
        }
    }

    Column {
        objectName: "remote-error-page"
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 420)
        spacing: 16
        visible: controller.page === "error"
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            sourceSize: Qt.size(128, 128)
            source: "qrc:/Vessany/assets/images/svg/icon_error_outline.svg"
        }
        Label {
            objectName: "remote-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: screen.primaryText
            text: controller.errorText !== "" ? controller.errorText : S.remoteControlStartFailed
        }
        Button {
            objectName: "remote-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            onClicked: controller.retry()
        }
        // A start that keeps failing is left here, as from the connecting page.
        Button {
            objectName: "remote-error-back"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.back
            flat: true
            FocusRing {}
            onClicked: screen.navigation.back()
        }
    }

    Column {
        objectName: "remote-waiting-page"
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 420)
        spacing: 12
        visible: controller.page === "waiting"
        TintedIcon {
            objectName: "remote-waiting-picture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            opacity: 0.5
            iconSource: "qrc:/Vessany/assets/images/svg/remote_screen_phone.svg"
            tint: screen.light ? "grey" : "transparent"
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: screen.secondaryText
            text: controller.connected ? S.remoteControlWaitingScreen : S.remoteControlDeviceNotConnected
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            visible: controller.providerError !== ""
            font.pixelSize: 12
            color: "#FF5A5F"
            text: controller.providerError
        }
    }

    component PanelIcon: TintedIcon {
        objectName: "remote-panel-icon"
        tint: screen.primaryText
    }

    component PanelButton: AbstractButton {
        id: button
        property string iconName
        property string label
        property bool active: false
        width: screen.buttonSize
        height: screen.buttonSize + 12
        opacity: enabled ? 1 : 0.35
        hoverEnabled: true
        Behavior on opacity { NumberAnimation { duration: 150 } }
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: enabled ? label : controller.unavailableTooltip(label, S.localeName)
        background: Rectangle {
            y: 6
            width: button.width
            height: button.width
            radius: width / 2
            color: button.active ? (screen.light ? Qt.rgba(0, 0, 0, 0.14) : "#444444") : screen.buttonColor
            border.color: screen.panelBorder
            border.width: 1
        }
        contentItem: Item {
            PanelIcon {
                anchors.centerIn: parent
                width: button.width * 0.5
                height: width
                iconSource: "qrc:/Vessany/assets/images/svg/" + button.iconName
            }
        }
    }

    component QualityDots: Row {
        id: dots
        property string level
        property int bars
        property real dotSize: 6
        property color tint
        spacing: 3
        property real phase: 0
        NumberAnimation on phase {
            running: dots.level === "unknown" && dots.visible
            from: 0; to: 1; duration: 900; loops: Animation.Infinite
        }
        Repeater {
            model: 3
            Rectangle {
                width: dots.dotSize
                height: width
                radius: width / 2
                color: dots.level === "unknown" ? screen.secondaryText : index < dots.bars ? dots.tint : screen.secondaryText
                opacity: dots.level === "unknown" ? (Math.abs(3 * dots.phase - index) < 0.5 ? 0.95 : 0.28)
                                                  : (index < dots.bars ? 1 : 0.28)
            }
        }
    }

    // The folded panel: a round button that a tap unfolds and a drag moves.
    Rectangle {
        id: restoreButton
        objectName: "remote-panel-restore"
        visible: screen.panelMinimized
        width: 56
        height: 56
        radius: 28
        // Whole in the window, a margin from its edges, wherever it was dragged.
        readonly property real margin: 16
        // Until dragged it stands at the page's end edge, where the panel unfolds.
        x: Math.max(margin, Math.min(screen.restoreLeft >= 0 ? screen.restoreLeft : (screen.LayoutMirroring.enabled ? 0 : screen.width),
                                     screen.width - 56 - margin))
        y: Math.max(margin, Math.min(screen.restoreTop >= 0 ? screen.restoreTop : screen.height / 5, screen.height - 56 - margin))
        color: screen.panelColor
        border.color: screen.panelBorder
        PanelIcon {
            anchors.centerIn: parent
            width: 28
            height: 28
            iconSource: "qrc:/Vessany/assets/images/svg/remote_screen_cast.svg"
        }
        MouseArea {
            id: restoreDrag
            anchors.fill: parent
            hoverEnabled: true
            property point grab
            property bool dragged: false
            ToolTip.visible: containsMouse && !pressed
            ToolTip.delay: 500
            ToolTip.text: S.remoteControlClickToRestore
            onPressed: mouse => { grab = Qt.point(mouse.x, mouse.y); dragged = false }
            onPositionChanged: mouse => {
                if (!pressed) return
                const p = mapToItem(screen, mouse.x, mouse.y)
                if (!dragged && Math.abs(mouse.x - grab.x) + Math.abs(mouse.y - grab.y) < 6) return
                dragged = true
                screen.restoreLeft = Math.max(0, Math.min(screen.width - 56, p.x - grab.x))
                screen.restoreTop = Math.max(0, Math.min(screen.height - 56, p.y - grab.y))
            }
            onClicked: if (!dragged) screen.panelMinimized = false
        }
    }

    Rectangle {
        id: panel
        objectName: "remote-panel"
        visible: !screen.panelMinimized
        width: screen.panelWidth
        height: Math.min(panelColumn.implicitHeight + 16, screen.height * 0.96 - 16)
        // It unfolds on the side its folded button stands on, wherever that was dragged.
        readonly property bool onLeft: restoreButton.x + restoreButton.width / 2 < screen.width / 2
        x: onLeft ? screen.width * 0.02 : screen.width - width - screen.width * 0.02
        anchors.verticalCenter: parent.verticalCenter
        radius: 24
        color: screen.panelColor
        border.color: screen.panelBorder

        Flickable {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            contentHeight: panelColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Column {
                id: panelColumn
                anchors.horizontalCenter: parent.horizontalCenter
                AbstractButton {
                    id: qualityIndicator
                    objectName: "remote-quality"
                    readonly property real side: Math.max(panel.width - 8, 36)
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: panel.width - 8
                    height: side + 12
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: controller.qualityTooltip
                    onClicked: screen.panelMinimized = true
                    background: Rectangle {
                        radius: width / 2
                        color: screen.buttonColor
                        border.color: screen.panelBorder
                    }
                    contentItem: Column {
                        spacing: 4
                        topPadding: (qualityIndicator.height - qualityIcon.height - 4 - qualityDots.height) / 2
                        PanelIcon {
                            id: qualityIcon
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: qualityIndicator.side / 2
                            height: width
                            iconSource: "qrc:/Vessany/assets/images/svg/remote_screen_monitor.svg"
                        }
                        QualityDots {
                            id: qualityDots
                            objectName: "remote-quality-dots"
                            anchors.horizontalCenter: parent.horizontalCenter
                            level: controller.quality
                            bars: controller.qualityBars
                            tint: screen.qualityColor(controller.quality)
                            dotSize: Math.max(5, Math.min(8, 0.16 * qualityIndicator.side))
                        }
                    }
                }
                Item { width: 1; height: 10 }
                PanelButton {
                    objectName: "remote-back"
                    iconName: "remote_control_return.svg"
                    label: S.back
                    enabled: controller.connected
                    onClicked: controller.back()
                }
                PanelButton {
                    objectName: "remote-volume"
                    iconName: "remote_screen_volume.svg"
                    label: S.volume
                    enabled: controller.connected
                    active: volume.open
                    onClicked: volume.toggle()
                }
                PanelButton {
                    objectName: "remote-menu"
                    iconName: "remote_screen_menu.svg"
                    label: S.remoteControlMenu
                    enabled: controller.connected
                    onClicked: settingsDialog.open()
                }
                Item { width: 1; height: 10 }
                AbstractButton {
                    id: stopButton
                    objectName: "remote-stop"
                    width: screen.buttonSize
                    height: width
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    ToolTip.text: S.remoteControlEndCasting
                    onClicked: controller.stop()
                    background: Rectangle {
                        radius: width / 2
                        color: screen.light ? "white" : "#1C1C1E"
                        border.color: screen.panelBorder
                    }
                    contentItem: Item {
                        PanelIcon {
                            anchors.centerIn: parent
                            width: stopButton.width * 0.5
                            height: width
                            iconSource: "qrc:/Vessany/assets/images/svg/remote_screen_exit.svg"
                        }
                    }
                }
            }
        }
    }

    // The volume control beside the unfolded panel: a step up, the slider, a step down.
    Column {
        id: volumeControl
        objectName: "remote-volume-control"
        visible: volume.open && !screen.panelMinimized
        width: 76
        height: 265
        spacing: 10
        x: screen.width - (screen.panelWidth + screen.width * 0.02 + 10) - width
        y: Math.max(0, (screen.height - height) / 2)

        component StepButton: AbstractButton {
            id: stepButton
            property string iconName
            property string fallback
            property string label
            width: 76
            height: 42
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: label
            Accessible.name: label
            background: Item {}
            contentItem: Item {
                Item {
                    anchors.right: parent.right
                    width: 42
                    height: parent.height
                    TintedIcon {
                        id: stepIcon
                        objectName: "remote-step-icon"
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        iconSource: "qrc:/Vessany/assets/images/svg/" + stepButton.iconName
                        tint: screen.light ? "black" : "transparent"
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: stepIcon.status !== Image.Ready
                        text: stepButton.fallback
                        color: screen.primaryText
                        font.pixelSize: 20
                    }
                }
            }
        }

        StepButton {
            objectName: "remote_volume_increase"
            iconName: "ic_volume_up.svg"
            fallback: "+"
            label: S.homeIncreaseVolume
            onClicked: volume.step(1)
        }
        Item {
            id: sliderArea
            objectName: "remote-volume-slider"
            width: 76
            height: 173
            // The pill clips its fill, so its shadow stands beside it.
            SoftShadow {
                x: pill.x; y: pill.y + 2
                width: pill.width; height: pill.height
                radius: pill.radius
                spread: 8
                color: Qt.rgba(0, 0, 0, 0.3)
            }
            Rectangle {
                id: pill
                anchors.right: parent.right
                width: 42
                height: parent.height
                radius: width / 2
                clip: true
                color: screen.light ? "#E3E3E6" : "#3A3A3C"
                // The fill follows the pill's rounded ends: a pill-shaped
                // rectangle shown only up to the level.
                Item {
                    objectName: "remote-volume-fill"
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: volume.fillHeight(volume.currentVolume)
                    clip: true
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: pill.width
                        height: pill.height
                        radius: pill.radius
                        color: screen.primaryText
                    }
                }
                Rectangle {
                    objectName: "remote-volume-band"
                    visible: volume.bandVisible || opacity > 0.01
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: volume.fillHeight(volume.currentVolume)
                    width: parent.width
                    height: Math.max(0, volume.fillHeight(volume.bandVolume) - volume.fillHeight(volume.currentVolume))
                    color: Qt.rgba(screen.primaryText.r, screen.primaryText.g, screen.primaryText.b, 0.3)
                    opacity: volume.bandVisible && !volume.bandFading ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => volume.pointerDown(mouse.y)
                onPositionChanged: mouse => volume.pointerMove(mouse.y)
                onReleased: mouse => volume.pointerUp(mouse.y)
                onCanceled: volume.pointerCancel()
                onWheel: wheel => volume.step(wheel.angleDelta.y > 0 ? 1 : -1)
            }
        }
        StepButton {
            objectName: "remote_volume_decrease"
            iconName: "ic_volume_down.svg"
            fallback: "−"
            label: S.homeDecreaseVolume
            onClicked: volume.step(-1)
        }
    }

    // Screen settings: one card per stream profile; choosing one keeps the dialog open.
    AppPopup {
        id: settingsDialog
        modal: true
        dim: true
        readonly property real maxWidth: Math.min(screen.width * 0.8, 340)
        width: Math.min(maxWidth, screen.width - 80)
        x: (parent.width - width) / 2
        y: Math.max(50, (parent.height - height) / 2)
        padding: 0
        background: Rectangle {
            radius: 12
            color: ThemeProvider.surfaceColor
        }
        contentItem: Column {
            objectName: "remote-settings-dialog"
            padding: 16
            topPadding: 0
            spacing: 0
            Item {
                width: settingsDialog.width - 32
                height: 45
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.remoteControlScreenSettings
                    color: screen.primaryText
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                AbstractButton {
                    objectName: "remote-settings-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    hoverEnabled: true
                    ToolTip.visible: hovered || visualFocus
                    ToolTip.text: S.closeLabel
                    FocusRing {}
                    onClicked: settingsDialog.close()
                    contentItem: Text {
                        text: "✕"
                        color: screen.secondaryText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 16
                    }
                    background: Item {}
                }
            }
            Label {
                width: settingsDialog.width - 32
                wrapMode: Text.Wrap
                text: S.remoteControlSelectMode
                color: screen.secondaryText
                font.pixelSize: 12
            }
            Item { width: 1; height: 12 }
            Flickable {
                width: settingsDialog.width - 32
                height: 56
                contentWidth: cards.width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: cards
                    spacing: 10
                    Repeater {
                        model: controller.autoProfiles
                        AbstractButton {
                            id: card
                            required property var modelData
                            readonly property bool selected: controller.autoProfileId === modelData.id
                            objectName: "remote-profile-" + modelData.id
                            width: Math.max(78, cardText.implicitWidth + 28)
                            height: 56
                            onClicked: controller.applyAutoProfile(modelData.id)
                            FocusRing { answersFirst: card.selected ? settingsDialog : null }
                            background: Rectangle {
                                radius: 10
                                color: screen.light ? Qt.rgba(0, 0, 0, card.selected ? 0.08 : 0.03)
                                                    : Qt.rgba(1, 1, 1, card.selected ? 0.16 : 0.06)
                                border.width: 1
                                border.color: screen.light ? Qt.rgba(0, 0, 0, card.selected ? 0.35 : 0.15)
                                                           : Qt.rgba(1, 1, 1, card.selected ? 0.7 : 0.15)
                            }
                            contentItem: Text {
                                id: cardText
                                text: card.modelData.label
                                textFormat: Text.PlainText
                                color: screen.primaryText
                                font.weight: Font.DemiBold
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }

    // The app's own dialog: its card, its veil, its buttons; the steps read as one scrolling text.
    AppConfirmationDialog {
        id: troubleshooting
        objectName: "remote-troubleshooting"
        confirmationKind: AppConfirmationDialog.Plain
        width: Math.min(screen.width - 48, 420)
        title: S.remoteControlStartupFailed
        cancelLabel: S.closeLabel
        confirmLabel: S.retry
        message: {
            const error = S.message("remoteControlErrorInfo", [controller.providerError !== "" ? controller.providerError
                                                                                               : controller.errorText], S.localeName)
            const steps = [["checkDeviceConnection", "remoteControlStep1"], ["checkPermissions", "remoteControlStep2"],
                           ["checkDeviceSupport", "remoteControlStep3"], ["networkEnvironment", "remoteControlStep4"],
                           ["restartConnection", "remoteControlStep5"]]
                .map((step, i) => (i + 1) + ". " + S.message(step[0], [], S.localeName) + "\n" + S.message(step[1], [], S.localeName))
            return error + "\n\n" + S.remoteControlTroubleshootSteps + "\n" + steps.join("\n")
        }
        onAnswered: confirmed => { if (confirmed) controller.retry() }
    }

    // The player's focused field, mirrored: never seen, it only takes the keyboard.
    TextInput {
        id: hiddenInput
        objectName: "remote-text-input"
        x: -200
        y: -200
        width: 1
        height: 1
        onTextChanged: controller.inputTextChanged(text)
    }
}
