import QtQuick
import QtQuick.Controls
import Vessany

// A section (or the recent list) that failed with nothing to show: tap to retry.
ItemDelegate {
    id: failure
    property string message
    property color textColor
    property color tileColor
    signal retry()
    height: 72
    padding: 0
    onClicked: retry()
    background: Rectangle { radius: 8; color: failure.tileColor }
    contentItem: Row {
        spacing: 8
        leftPadding: 16
        rightPadding: 16
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "\u21BB"
            color: failure.textColor
            font.pixelSize: 18
        }
        Label {
            objectName: "favorites-failure-message"
            anchors.verticalCenter: parent.verticalCenter
            width: failure.width - 64
            text: failure.message || S.unifiedFavoritesLoadRetry
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: failure.textColor
            font.pixelSize: 13
        }
    }
}
