import QtQuick
import QtQuick.Controls
import Vessany

// What signal the player makes: quality badge, format and rate, the output;
// a tap opens the audio inputs and outputs.
ItemDelegate {
    id: strip
    objectName: "home-audio-signal-strip"
    signal openRequested()
    onClicked: openRequested()
    readonly property alias signalInfo: info
    property bool hasRoute: DeviceAudioProvider.currentAudioOutput !== ""

    implicitHeight: 68
    // A delegate takes no focus of its own: this card leads on, so Tab stops on it.
    focusPolicy: Qt.TabFocus
    padding: 0
    leftPadding: 16
    rightPadding: 14
    Accessible.role: Accessible.Button
    Accessible.name: S.homeViewAudioSignal
    ToolTip.text: S.homeViewAudioSignal
    ToolTip.visible: hovered
    ToolTip.delay: 800

    HomeAudioSignalController {
        id: info
        music: MusicProvider
        placeholder: S.homeNoAudioInfo
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(1, 1, 1, strip.down ? 0.16 : strip.hovered ? 0.12 : 0.08)
    }
    FocusRing { }
    contentItem: Row {
        spacing: 0
        Image {
            objectName: "home-audio-quality-icon"
            visible: info.hasTrack && info.qualityIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 24 : 0
            height: 24
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            // Our badges are drawn as SVG under the same names.
            source: visible ? "qrc:/Vessany/" + info.qualityIcon.replace(/\.[^.\/]+$/, ".svg") : ""
        }
        Item { width: info.hasTrack ? 8 : 0; height: 1 }
        Label {
            objectName: "home-audio-signal-label"
            anchors.verticalCenter: parent.verticalCenter
            width: strip.availableWidth - (info.hasTrack ? 32 : 0) - 12 - route.width - 6 - 18
            // From the badge's side in either direction, whatever the script of the format.
            horizontalAlignment: Text.AlignLeft
            text: info.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            color: info.hasTrack ? "white" : "#8D8E91"
        }
        Item { width: 12; height: 1 }
        Image {
            id: route
            objectName: "home-audio-route-indicator"
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 20
            visible: strip.hasRoute
            sourceSize: Qt.size(48, 40)
            fillMode: Image.PreserveAspectFit
            source: "qrc:/Vessany/assets/images/icon_volume_simple.svg"
            Accessible.ignored: true
        }
        Item { width: 6; height: 1 }
        ForwardChevron {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            color: "#8D8E91"
            font.pixelSize: 22
        }
    }
}
