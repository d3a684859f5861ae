import QtQuick
import QtQuick.Controls
import Vessany

// A detail page's songs while it has none to show, in NetEase's looks: the
// ring, "no songs", or the page's failure words with Retry, one at a time.
StreamingStateView {
    id: view
    // The page's name for its pieces ("netease-playlist" gives "netease-playlist-retry").
    property string prefix: "netease-detail"
    property string errorText: ""
    property string emptyText: S.playlistNoSongs
    // The words' name, colours and size, and Retry's colour (none: the style's).
    property string messageName: prefix + "-message"
    property color errorColor: "#FF8A8A"
    property color emptyColor: "#8D8E91"
    property int fontSize: 14
    property string retryColor: "#FF3A3A"
    // The longest a line of the words runs.
    property real textWidth: width - 60

    loadingComponent: Item {
        AccentSpinner {
            objectName: view.prefix + "-loading"
            anchors.centerIn: parent
            running: visible
            accent: "#E5484D"
        }
    }
    emptyComponent: Item {
        Label {
            objectName: view.messageName
            anchors.centerIn: parent
            width: Math.min(implicitWidth, view.textWidth)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.emptyText
            textFormat: Text.PlainText
            color: view.emptyColor
            font.pixelSize: view.fontSize
        }
    }
    failedComponent: failedLook
    signedOutComponent: failedLook
    Component {
        id: failedLook
        Item {
            Column {
                anchors.centerIn: parent
                spacing: 12
                Label {
                    objectName: view.messageName
                    width: Math.min(implicitWidth, view.textWidth)
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: view.errorText
                    textFormat: Text.PlainText
                    color: view.errorColor
                    font.pixelSize: view.fontSize
                }
                Button {
                    objectName: view.prefix + "-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: S.retry
                    flat: true
                    Component.onCompleted: if (view.retryColor !== "") palette.buttonText = view.retryColor
                    onClicked: view.loadState.retry()
                }
            }
        }
    }
}
