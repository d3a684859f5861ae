import QtQuick
import QtQuick.Controls
import Vessany

// The centred error view with a retry button.
Item {
    id: view
    property string title
    property string message
    signal retry()

    readonly property bool showsMessage: message.trim() !== ""
    readonly property color contentColor: ThemeProvider.isLight ? "black" : "white"

    // A view only centred in its page (no size of its own) still gives its texts the room they wrap in.
    implicitWidth: 420 + 48
    implicitHeight: content.implicitHeight

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(view.width - 48, 420)

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            sourceSize: Qt.size(160, 160)
            source: "qrc:/Vessany/assets/images/svg/icon_error_outline.svg"
        }
        Item { width: 1; height: 24 }
        Label {
            objectName: "errorStateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: ShellServices.uiText(view.title, S.localeName)
            font.pixelSize: 18
            font.weight: Font.Medium
            color: view.contentColor
        }
        Item { width: 1; height: 12; visible: view.showsMessage }
        Label {
            objectName: "errorStateMessage"
            visible: view.showsMessage
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: ShellServices.uiText(view.message, S.localeName)
            font.pixelSize: 14
            color: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.70)
        }
        Item { width: 1; height: 24 }
        Button {
            id: retryButton
            objectName: "errorStateRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            leftPadding: 24
            rightPadding: 24
            topPadding: 12
            bottomPadding: 12
            onClicked: view.retry()
            background: Rectangle {
                radius: 8
                color: retryButton.pressed ? Qt.darker("#6BB6FF", 1.15) : "#6BB6FF"
            }
            contentItem: Label {
                text: retryButton.text
                font.pixelSize: 15
                font.weight: Font.Medium
                color: ThemeProvider.isLight ? "black" : "white"
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
