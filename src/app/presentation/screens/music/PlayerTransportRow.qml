import QtQuick
import QtQuick.Controls
import Vessany

// Play mode, previous, play/pause, next and the queue, spread evenly.
// The page gives the sizes from its layout metrics and places the row.
Item {
    id: root
    objectName: "player-control-buttons-section"
    property real playButtonSize: 60
    property real slotSize: 48
    property real iconSize: 28
    property alias controller: transport
    signal queueRequested()
    signal feedbackRequested(int kind, string text)
    implicitHeight: playButtonSize

    PlayerTransportController {
        id: transport
        music: MusicProvider
        commands: DevicePlayerTransportCommands
        link: DeviceCurrentPlayerLink
        onFeedback: (kind, key, args) => root.feedbackRequested(kind, S.message(key, args, S.localeName))
    }

    // Each key is a Tab stop with the shared ring; Space and Enter press it as a tap does.
    component ControlButton: AbstractButton {
        id: button
        property string iconPath
        property real shownOpacity: 1
        width: root.slotSize; height: root.slotSize
        opacity: enabled ? shownOpacity : 0.3
        focusPolicy: Qt.StrongFocus
        background: null
        contentItem: Item {
            Image {
                anchors.centerIn: parent
                width: root.iconSize; height: root.iconSize
                sourceSize: Qt.size(width * 2, height * 2)
                source: "qrc:/Vessany/" + button.iconPath
            }
        }
    }

    Row {
        anchors.fill: parent
        readonly property real gap: (width - 4 * root.slotSize - root.playButtonSize) / 4
        spacing: gap
        ControlButton {
            objectName: "player-play-mode-button"
            anchors.verticalCenter: parent.verticalCenter
            iconPath: transport.playModeIcon
            enabled: transport.playModeEnabled
            shownOpacity: transport.trackOpacity
            onClicked: transport.togglePlayMode()
        }
        ControlButton {
            objectName: "player-previous-button"
            anchors.verticalCenter: parent.verticalCenter
            iconPath: "assets/images/svg/icon_player_previous.svg"
            enabled: transport.previousEnabled
            shownOpacity: transport.controlOpacity
            onClicked: transport.previous()
        }
        AbstractButton {
            objectName: "player-play-pause-button"
            width: root.playButtonSize; height: root.playButtonSize
            enabled: transport.playPauseEnabled
            opacity: enabled ? transport.controlOpacity : 0.3
            focusPolicy: Qt.StrongFocus
            Accessible.name: transport.isPlaying ? S.pause : S.play
            background: Rectangle { radius: width / 2; color: Qt.rgba(1, 1, 1, 0.14) }
            contentItem: Item {
                Image {
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: transport.isPlaying ? 0 : parent.width * 0.06
                    width: parent.width * (transport.isPlaying ? 0.53 : 0.43); height: width
                    sourceSize: Qt.size(width * 2, height * 2)
                    source: transport.isPlaying ? "qrc:/Vessany/assets/images/svg/icon_player_pause.svg"
                                                : "qrc:/Vessany/assets/images/svg/icon_player_play.svg"
                }
            }
            onClicked: transport.playPause()
        }
        ControlButton {
            objectName: "player-next-button"
            anchors.verticalCenter: parent.verticalCenter
            iconPath: "assets/images/svg/icon_player_next.svg"
            enabled: transport.nextEnabled
            shownOpacity: transport.controlOpacity
            onClicked: transport.next()
        }
        ControlButton {
            objectName: "player-queue-button"
            anchors.verticalCenter: parent.verticalCenter
            iconPath: "assets/images/svg/icon_player_queue.svg"
            enabled: transport.queueEnabled
            shownOpacity: transport.trackOpacity
            onClicked: root.queueRequested()
        }
    }
}
