import QtQuick
import QtQuick.Controls
import Vessany

// In place of a tab while the player has handed over no developer token.
Item {
    id: view
    property string message  // the state's own text, for logs and tests
    property color accent: "#FF2D55"
    signal retry()
    objectName: "am-config-error"
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        AppleMusicGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40; height: 40
            kind: "settings"
            tint: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            objectName: "am-config-error-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: ShellServices.uiText("请先在 lib/applemusic/data/config/apple_music_local_config 配置 Developer Token", S.localeName)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
        AppleMusicTextButton {
            objectName: "am-config-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: ShellServices.uiText("已配置后点此重试", S.localeName)
            tint: view.accent
            onClicked: view.retry()
        }
    }
}
