import QtQuick
import QtQuick.Controls
import Vessany

// A Kugou page's or list's first load as its state says, in Kugou's looks:
// the accent spinner, the dimmed words with "重试", the page's empty text.
StreamingStateView {
    id: view
    accent: "#E6B07A"
    textColor: Qt.rgba(1, 1, 1, 0.6)
    Binding { target: view.loadState; property: "localeName"; value: S.localeName; when: view.loadState !== null }
    failedComponent: Item {
        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 12
            Text {
                objectName: "streamingStateMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: view.loadState ? view.loadState.message : ""
                color: view.textColor
                font.pixelSize: 14
            }
            Button {
                objectName: "streamingStateRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShellServices.uiText("重试", S.localeName)
                flat: true
                palette.buttonText: view.accent
                onClicked: {
                    view.loadState.retry()
                    view.retried()
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
        }
    }
    emptyComponent: Item {
        Text {
            objectName: "streamingStateEmpty"
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: view.loadState ? ShellServices.uiText(view.loadState.emptyText, S.localeName) : ""
            color: view.textColor
            font.pixelSize: 14
        }
    }
}
