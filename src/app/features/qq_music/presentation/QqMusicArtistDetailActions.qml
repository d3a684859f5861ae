import QtQuick
import Vessany

// "播放全部" and the follow button showing the state the player confirmed; inert while it changes.
Row {
    id: actions
    property real sc: 1
    property bool collected: false
    property bool busy: false
    // Play All needs loaded rows: never over a list that failed, is empty or still loads.
    property bool canPlayAll: true
    signal playAllPressed()
    signal secondPressed()
    spacing: 12 * sc
    height: 44 * sc

    Rectangle {
        id: playAll
        objectName: "qq-detail-play-all"
        width: 150 * actions.sc
        height: actions.height
        radius: height / 2
        // Held back it is drawn grey: a dimmed green on the page's green header still read as live.
        color: enabled ? "#00F285" : "#3A3C40"
        readonly property color ink: enabled ? "black" : Qt.rgba(1, 1, 1, 0.45)
        enabled: actions.canPlayAll
        Row {
            anchors.centerIn: parent
            spacing: 6
            Canvas {
                anchors.verticalCenter: parent.verticalCenter
                width: 14 * actions.sc
                height: width
                readonly property color ink: playAll.ink
                onInkChanged: requestPaint()
                onPaint: {
                    const c = getContext("2d")
                    c.reset()
                    c.fillStyle = ink
                    c.beginPath(); c.moveTo(width * 0.2, 0); c.lineTo(width, height / 2); c.lineTo(width * 0.2, height); c.closePath(); c.fill()
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ShellServices.uiText("播放全部", S.localeName)
                color: playAll.ink
                font.pixelSize: 15 * actions.sc
                font.weight: Font.DemiBold
            }
        }
        PressArea { onClicked: actions.playAllPressed() }
    }
    Rectangle {
        objectName: "qq-detail-second"
        // A longer label ("Added to favorites") widens its own button, never over Play All.
        width: Math.max(150 * actions.sc, followContent.implicitWidth + 32 * actions.sc)
        height: actions.height
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.14)
        opacity: actions.busy ? 0.6 : 1
        Row {
            id: followContent
            objectName: "qq-detail-second-content"
            anchors.centerIn: parent
            spacing: 6
            QqMusicActionIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: actions.collected ? "heart-on" : "heart"
                size: 16 * actions.sc
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ShellServices.uiText(actions.collected ? "已收藏" : "收藏", S.localeName)
                color: "white"
                font.pixelSize: 15 * actions.sc
            }
        }
        PressArea { enabled: !actions.busy; onClicked: actions.secondPressed() }
    }
}
