import QtQuick
import QtQuick.Controls
import Vessany

// The error view with a retry button, centred in the room its page keeps
// above the shell's chrome (it fills the room its page gives it, down to the
// page's foot). A room too low for the picture keeps the texts and Retry
// without it; one too low for them as well scrolls to them.
Item {
    id: view
    property string title
    property string message
    signal retry()

    // The room kept free at its foot (ChromeClearBody.footRoom).
    property alias footRoom: body.footRoom

    // A page that names no title (a listing's failure tells it in its message) keeps no blank line for it.
    readonly property bool showsTitle: title.trim() !== ""
    readonly property bool showsMessage: message.trim() !== ""
    readonly property color contentColor: ThemeProvider.isLight ? "black" : "white"
    readonly property real textsHeight: (showsTitle ? titleLabel.implicitHeight : 0)
                                        + (showsMessage ? (showsTitle ? 12 : 0) + messageLabel.implicitHeight : 0)
                                        + 24 + retryButton.implicitHeight
    // A breath above and below the column when it scrolls.
    readonly property real breath: 8
    readonly property bool showsPicture: body.roomHeight >= 80 + 24 + textsHeight + 2 * breath

    implicitWidth: 420 + 48
    implicitHeight: 80 + 24 + textsHeight

    ChromeClearBody {
        id: body
        objectName: "errorStateBody"
        anchors.fill: parent
        contentHeight: content.implicitHeight + 2 * view.breath

        Column {
            id: content
            anchors.centerIn: parent
            width: Math.min(view.width - 48, 420)

            Image {
                objectName: "errorStatePicture"
                visible: view.showsPicture
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                sourceSize: Qt.size(160, 160)
                source: "qrc:/Vessany/assets/images/svg/icon_error_outline.svg"
            }
            Item { width: 1; height: 24; visible: view.showsPicture }
            Label {
                id: titleLabel
                objectName: "errorStateTitle"
                visible: view.showsTitle
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                text: ShellServices.uiText(view.title, S.localeName)
                font.pixelSize: 18
                font.weight: Font.Medium
                color: view.contentColor
            }
            Item { width: 1; height: 12; visible: view.showsTitle && view.showsMessage }
            Label {
                id: messageLabel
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
}
