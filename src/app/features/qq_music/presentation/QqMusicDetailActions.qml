import QtQuick
import Vessany

// "播放全部" and the second button: "随机播放" when the list shuffles, else
// the collect toggle showing the state the player confirmed; inert while busy.
Row {
    id: actions
    property real sc: 1
    property bool collected: false
    // False: nothing has said whether it is collected; the toggle shows neither state
    // and, once the page is no longer loading, says so.
    property bool collectedKnown: true
    property bool loading: false
    // Play All and Shuffle need loaded rows: never over a list that failed, is empty or still loads.
    property bool canPlayAll: true
    property bool busy: false
    property bool shuffles: false
    // A collect toggle without an action shows its state and takes no press.
    property bool collectable: true
    signal playAllPressed()
    signal secondPressed()
    // Place it with anchors.horizontalCenter; its width is its two buttons.
    property real buttonWidth: 150 * sc
    spacing: 12 * sc
    height: 44 * sc

    component ActionButton: Rectangle {
        id: button
        property url glyph
        property string label
        property color ink: "white"
        property bool active: true
        signal pressed_()
        // A longer label ("Added to favorites") widens its own button, never over its neighbour.
        width: Math.max(actions.buttonWidth, content.implicitWidth + 32 * actions.sc)
        height: actions.height
        radius: height / 2
        opacity: active ? 1 : 0.6
        Accessible.role: Accessible.Button
        Accessible.name: label
        Row {
            id: content
            objectName: button.objectName + "-content"
            anchors.centerIn: parent
            spacing: 6 * actions.sc
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: button.glyph
                sourceSize: Qt.size(20 * actions.sc, 20 * actions.sc)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: button.ink
                font.pixelSize: 15 * actions.sc
                font.weight: Font.DemiBold
            }
        }
        PressArea { enabled: button.active; onClicked: button.pressed_() }
    }

    ActionButton {
        objectName: "qq-detail-play-all"
        // Held back it loses its green: a dimmed green on the page's green header still read as live,
        // so it is drawn grey and whole rather than see-through.
        color: active ? "#00F285" : "#3A3C40"
        ink: active ? "black" : Qt.rgba(1, 1, 1, 0.45)
        opacity: 1
        glyph: active ? "qrc:/Vessany/assets/images/svg/qq_music_detail_play_all.svg"
                      : "qrc:/Vessany/assets/images/svg/qq_music_detail_play_all_off.svg"
        label: ShellServices.uiText("播放全部", S.localeName)
        active: actions.canPlayAll
        enabled: active
        onPressed_: actions.playAllPressed()
    }
    ActionButton {
        objectName: "qq-detail-second"
        color: Qt.rgba(1, 1, 1, 0.14)
        readonly property bool unknown: !actions.shuffles && !actions.collectedKnown
        active: !actions.busy && (actions.shuffles ? actions.canPlayAll : actions.collectable && !unknown)
        glyph: actions.shuffles ? "qrc:/Vessany/assets/images/svg/qq_music_detail_shuffle.svg"
             : actions.collected && !unknown ? "qrc:/Vessany/assets/images/svg/qq_music_detail_favorite_on.svg"
             : "qrc:/Vessany/assets/images/svg/qq_music_detail_favorite_off.svg"
        label: unknown && !actions.loading ? S.favoriteStateUnknown
             : ShellServices.uiText(actions.shuffles ? "随机播放" : actions.collected ? "已收藏" : "收藏", S.localeName)
        onPressed_: actions.secondPressed()
    }
}
