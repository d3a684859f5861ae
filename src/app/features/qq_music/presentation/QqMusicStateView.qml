import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// A tab without rows to show: its spinner, its error with a retry, or the
// empty text that a pull reloads.
Item {
    id: view
    required property Item page
    property string mode: "loading"   // "loading", "error" or "empty"
    property string error
    property string name
    property color accent: "#00F285"
    signal retry()
    objectName: "qq-" + name + "-" + mode

    BusyIndicator {
        anchors.centerIn: parent
        visible: view.mode === "loading"
        running: visible
        Material.accent: view.accent
    }
    Column {
        visible: view.mode === "error"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: view.error !== "" ? view.error : S.loadFailed
            color: "#C8C9CC"
            font.pixelSize: 15
        }
        Button {
            objectName: "qq-" + view.name + "-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.page.ui("重新加载")
            onClicked: view.retry()
        }
    }
    Flickable {
        id: empty
        visible: view.mode === "empty"
        anchors.fill: parent
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        Text {
            width: empty.width
            y: empty.height / 3
            horizontalAlignment: Text.AlignHCenter
            text: view.page.ui("暂时没有推荐内容，下拉刷新试试")
            color: "#8D8E91"
            font.pixelSize: 15
        }
    }
    PullToRefresh {
        target: empty
        accent: view.accent
        visible: view.mode === "empty"
        onRefreshRequested: view.retry()
    }
}
