import QtQuick
import Vessany

// A listing with nothing to show: an area that can still be pulled to
// refresh, with an optional line about a third of the way down.
Flickable {
    id: blank
    property string text
    property bool refreshing: false
    // Of the view's height, the area the pull rests on.
    property real areaShare: 1
    signal refreshRequested()
    contentWidth: width
    contentHeight: Math.max(height * areaShare, 1) + 1
    boundsBehavior: Flickable.DragAndOvershootBounds
    Text {
        objectName: "qq-blank-text"
        visible: blank.text !== ""
        y: blank.height / 3
        anchors.horizontalCenter: parent.horizontalCenter
        text: blank.text
        textFormat: Text.PlainText
        color: "#8D8E91"
        font.pixelSize: 14
    }
    PullToRefresh {
        target: blank
        accent: "#00F285"
        refreshing: blank.refreshing
        onRefreshRequested: blank.refreshRequested()
    }
}
