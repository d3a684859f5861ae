import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// What a streaming page or list shows while it has no rows to show: one of
// its spinner, its empty text, its failure with Retry, or its sign-in view,
// as its `StreamingLoadState` says. A service gives its own looks through the
// components (which read the same state object themselves).
Item {
    id: view
    required property StreamingLoadState loadState
    property color accent: "#00BCD4"
    property color textColor: "#C8C9CC"
    property Component loadingComponent: defaultLoading
    property Component emptyComponent: defaultEmpty
    property Component failedComponent: defaultFailed
    property Component signedOutComponent: defaultFailed
    // Pressed Retry (after the state has asked its owner to load again).
    signal retried()

    readonly property bool shows: loadState !== null && (loadState.loading || loadState.empty
                                                         || loadState.failed || loadState.signedOut)
    visible: shows
    objectName: "streamingStateView"

    Loader {
        id: shown
        anchors.fill: parent
        active: view.shows
        sourceComponent: !view.loadState ? null
                         : view.loadState.loading ? view.loadingComponent
                         : view.loadState.empty ? view.emptyComponent
                         : view.loadState.signedOut ? view.signedOutComponent
                         : view.failedComponent
    }

    Component {
        id: defaultLoading
        Item {
            BusyIndicator {
                objectName: "streamingStateSpinner"
                anchors.centerIn: parent
                running: visible
                Material.accent: view.accent
            }
        }
    }
    Component {
        id: defaultEmpty
        Item {
            Label {
                objectName: "streamingStateEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: view.loadState ? view.loadState.emptyText : ""
                color: view.textColor
                font.pixelSize: 15
            }
        }
    }
    Component {
        id: defaultFailed
        Item {
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 16
                Label {
                    objectName: "streamingStateMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: view.loadState ? view.loadState.message : ""
                    color: view.textColor
                    font.pixelSize: 15
                }
                Button {
                    id: retryButton
                    objectName: "streamingStateRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: view.loadState !== null && view.loadState.failed
                    text: S.retry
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
    }
}
