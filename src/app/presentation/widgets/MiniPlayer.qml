import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// The compact now-playing bar. Inside the tab shell only the chrome's own bar
// shows; bars that pages place at their bottom render nothing there.
Item {
    id: bar
    objectName: "miniPlayer"

    property string title: ""
    property string artist: ""
    property string artworkUrl: ""
    property bool isPlaying: false
    // Replacements for the bar's own handlers; null keeps them.
    property var playPauseHandler: null
    property var nextHandler: null
    property var tapHandler: null
    property bool externalSource: false
    property bool embedded: false
    property bool isLandscape: false
    property var backgroundColor: undefined
    property bool canSkipNext: true
    // The shell's bar: never suppressed, reports through snack bars.
    property bool shellActions: false

    readonly property alias controller: controller
    // Looked up again once the page holding the bar is complete and placed.
    property int ancestryProbe: 0
    Component.onCompleted: ancestryProbe += 1
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(bar, bar.parent) : null
    readonly property bool suppressed: !shellActions && scope !== null && scope.suppressInlineMiniPlayers

    implicitHeight: suppressed ? 0 : 64
    visible: !suppressed

    MiniPlayerController {
        id: controller
        music: MusicProvider
        theme: ThemeProvider
        locale: LocaleProvider
        toasts: ToastUtils
        link: DeviceCurrentPlayerLink
        commands: DevicePlayerTransportCommands
        artwork: DeviceCoverArtworkSource
        title: bar.title
        artist: bar.artist
        artworkUrl: bar.artworkUrl
        externalSource: bar.externalSource
        backgroundColor: bar.backgroundColor
        canSkipNext: bar.canSkipNext
        shellActions: bar.shellActions
        onSnackBarRequested: (text, connectionError) => snack.show(text, connectionError)
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        color: bar.embedded ? "transparent" : controller.effectiveBackground
        radius: bar.embedded ? 0 : 12
        Behavior on color { ColorAnimation { duration: 250; easing.type: Easing.OutCubic } }
    }
    SoftShadow {
        anchors.fill: frame
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        z: frame.z - 1
        visible: !bar.embedded
        radius: frame.radius
        spread: 8
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    // The bar opens the player: a Tab stop before its own keys, pressed by Space and Enter too.
    AbstractButton {
        id: tapArea
        objectName: "miniPlayerTapArea"
        focusPolicy: Qt.StrongFocus
        Accessible.name: S.miniPlayer
        background: null
        anchors.fill: parent
        anchors.leftMargin: bar.embedded ? 32 : 12
        anchors.rightMargin: bar.embedded ? 32 : 12
        anchors.topMargin: bar.embedded ? (bar.isLandscape ? 4 : 8) : 8
        anchors.bottomMargin: bar.embedded ? (bar.isLandscape ? 4 : 16) : 8
        onClicked: {
            if (bar.tapHandler) bar.tapHandler()
            else PlayerNavigator.openNowPlaying(bar)
        }

        Row {
            anchors.fill: parent
            spacing: 12
            // Read by the cover's corner mask.
            readonly property real roundedCornersRadius: 8

            // 40 x 40 cover; the old picture stays until the next one is decoded.
            Rectangle {
                id: cover
                objectName: "miniPlayerCover"
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                radius: 8
                color: "#424242"
                // Until a picture shows the rounded rectangle itself is all there is.
                layer.enabled: shown.status === Image.Ready
                layer.effect: RoundedCornersMask {}

                property int candidate: 0
                readonly property var sources: controller.coverSources
                readonly property string wanted: candidate < sources.length ? sources[candidate] : ""
                onSourcesChanged: candidate = 0

                Image {
                    id: shown
                    objectName: "miniPlayerCoverShown"
                    anchors.fill: parent
                    fillMode: String(source).startsWith("file:") ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    sourceSize: Qt.size(120, 120)
                    asynchronous: true
                }
                Image {
                    id: incoming
                    anchors.fill: parent
                    visible: false
                    sourceSize: Qt.size(120, 120)
                    asynchronous: !String(source).startsWith("qrc:")
                    source: cover.wanted
                    onStatusChanged: {
                        if (status === Image.Ready) shown.source = source
                        else if (status === Image.Error && cover.candidate < cover.sources.length - 1) cover.candidate += 1
                    }
                }
                // The last resort when even the default cover is missing.
                Label {
                    anchors.centerIn: parent
                    visible: shown.status !== Image.Ready
                    text: "\u266A"
                    font.pixelSize: 20
                    color: controller.primaryColor
                }
            }

            Column {
                width: parent.width - 40 - 12 - buttons.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Label {
                    objectName: "miniPlayerTitle"
                    width: parent.width
                    text: controller.titleText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    horizontalAlignment: Text.AlignLeft  // next to the cover in either direction
                    color: controller.primaryColor
                }
                Label {
                    objectName: "miniPlayerArtist"
                    width: parent.width
                    visible: text.length > 0
                    text: controller.artistText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignLeft
                    color: controller.secondaryColor
                }
            }

            Row {
                id: buttons
                anchors.verticalCenter: parent.verticalCenter
                // Play/pause then next, left to right, in every language.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                spacing: 4
                Repeater {
                    model: [
                        { key: "miniPlayerPlayPause", icon: bar.isPlaying ? "icon_zanting_02.svg" : "icon_bofang_02.svg",
                          enabled: controller.hasContent, next: false, tip: bar.isPlaying ? S.pause : S.play },
                        { key: "miniPlayerNext", icon: "icon_mini_left.svg", enabled: controller.nextEnabled, next: true,
                          tip: S.next }
                    ]
                    delegate: AbstractButton {
                        required property var modelData
                        objectName: modelData.key
                        implicitWidth: 36
                        implicitHeight: 36
                        padding: 0
                        enabled: modelData.enabled
                        Accessible.name: modelData.tip
                        hoverEnabled: true
                        ToolTip.visible: hovered
                        ToolTip.text: modelData.tip
                        ToolTip.delay: 500
                        onClicked: {
                            if (modelData.next) {
                                if (bar.nextHandler) bar.nextHandler()
                                else controller.next()
                            } else {
                                if (bar.playPauseHandler) bar.playPauseHandler()
                                else controller.playPause()
                            }
                        }
                        contentItem: Item {
                            IconImage {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                sourceSize: Qt.size(44, 44)
                                source: "qrc:/Vessany/assets/images/" + modelData.icon
                                color: controller.primaryColor
                                opacity: modelData.enabled ? 1 : 0.3
                            }
                        }
                        background: null
                    }
                }
            }
        }
    }

    // The shell's snack bar: orange while the device is not connected, red for a failure.
    Rectangle {
        id: snack
        objectName: "miniPlayerSnackBar"
        property bool connectionError: false
        property string text: ""
        function show(message, isConnectionError) {
            text = message
            connectionError = isConnectionError
            snackTimer.restart()
        }
        parent: Overlay.overlay
        z: 1000
        visible: opacity > 0
        opacity: snackTimer.running ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.bottomMargin: 24
        width: parent ? Math.min(560, parent.width - 32) : 560
        height: snackLabel.implicitHeight + 28
        radius: 8
        color: connectionError ? "#F57C00" : "#D32F2F"
        Label {
            id: snackLabel
            anchors.fill: parent
            anchors.margins: 14
            text: snack.text
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        Timer { id: snackTimer; interval: 2000 }
    }
}
