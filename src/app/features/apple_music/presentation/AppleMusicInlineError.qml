import QtQuick
import QtQuick.Controls
import Vessany

// A failed load at the top of a tab, with its retry.
Rectangle {
    id: panel
    property string message
    property color accent: "#FF2D55"
    signal retry()
    objectName: "am-inline-error"
    height: Math.max(48, text.implicitHeight + 20)
    radius: 12
    color: Qt.rgba(1, 0.2, 0.25, 0.14)
    AppleMusicGlyph {
        id: icon
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        width: 20; height: 20
        kind: "error"
        tint: "#FF6B7F"
    }
    Text {
        id: text
        anchors { left: icon.right; leftMargin: 10; right: retryButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: ShellServices.uiText(panel.message, S.localeName)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 12
    }
    AppleMusicTextButton {
        id: retryButton
        objectName: "am-inline-retry"
        anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
        text: ShellServices.uiText("重试", S.localeName)
        tint: panel.accent
        onClicked: panel.retry()
    }
}
