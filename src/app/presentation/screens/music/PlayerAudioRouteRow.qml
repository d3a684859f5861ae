import QtQuick
import QtQuick.Controls
import Vessany

// The audio route row: sound processing on the left, the current output port
// in the middle, the AI encyclopedia on the right.
Item {
    id: root
    objectName: "player-audio-route-row"
    property real viewWidth: 402
    property real viewHeight: 874
    property real topInset: 0
    property alias currentAudioOutput: route.currentAudioOutput
    readonly property alias controller: route
    signal soundProcessingRequested()
    signal outputPortRequested()
    signal aiEncyclopediaRequested()

    PlayerAudioRouteController {
        id: route
        audio: DeviceAudioProvider
        viewWidth: root.viewWidth
        viewHeight: root.viewHeight
        topInset: root.topInset
    }

    AbstractButton {
        objectName: "player-sound-optimization-icon"
        // Anchored, so mirroring moves it to the right end in Arabic, clear of the encyclopedia.
        anchors.left: parent.left
        width: route.slotWidth
        height: parent.height
        Image {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: route.iconSize; height: route.iconSize
            sourceSize: Qt.size(48, 48)
            source: "qrc:/Vessany/assets/images/svg/icon_player_sound_optimization.svg"
        }
        focusPolicy: Qt.TabFocus
        background: Item { }
        onClicked: root.soundProcessingRequested()
        FocusRing { }
    }

    AbstractButton {
        objectName: "player-output-port-control"
        anchors.horizontalCenter: parent.horizontalCenter
        width: route.slotWidth
        height: parent.height
        Image {
            id: portIcon
            anchors.centerIn: parent
            width: route.iconSize; height: route.iconSize
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            visible: route.outputIcon === PlayerAudioRouteController.Asset && status === Image.Ready
            source: route.outputIconUrl
            onStatusChanged: if (status === Image.Error) route.outputIconFailed()
        }
        Image {
            objectName: "player-output-speaker-glyph"
            anchors.centerIn: parent
            width: route.iconSize; height: route.iconSize
            sourceSize: Qt.size(48, 48)
            visible: route.outputIcon === PlayerAudioRouteController.SpeakerGlyph
                     || (route.outputIcon === PlayerAudioRouteController.Asset && portIcon.status !== Image.Ready)
            source: "qrc:/Vessany/assets/images/svg/icon_player_speaker_glyph.svg"
        }
        focusPolicy: Qt.TabFocus
        background: Item { }
        onClicked: root.outputPortRequested()
        FocusRing { }
    }

    AbstractButton {
        objectName: "player-ai-encyclopedia-icon"
        anchors.right: parent.right
        width: route.slotWidth
        height: parent.height
        Image {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: route.iconSize; height: route.iconSize
            sourceSize: Qt.size(48, 48)
            source: "qrc:/Vessany/assets/images/svg/player_ai_encyclopedia.svg"
        }
        focusPolicy: Qt.TabFocus
        background: Item { }
        onClicked: root.aiEncyclopediaRequested()
        FocusRing { }
    }
}
