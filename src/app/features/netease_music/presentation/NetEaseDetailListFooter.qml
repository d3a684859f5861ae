import QtQuick
import QtQuick.Controls
import Vessany

// The end of a detail page's songs: the ring while the next page loads, or
// that page's failure with its Retry (the rows above stay).
Item {
    id: footer
    required property StreamingRowModel rows
    // The kit's list page the rows are of: its footer retry asks that page alone again.
    property StreamingListPage page: null
    // The page's name for its pieces ("netease-playlist" gives "netease-playlist-loading-more").
    property string prefix: "netease-detail"
    property real idleHeight: 48
    property real loadingHeight: 48
    // Keeps the words clear of the shell's floating button at the trailing edge.
    property real trailingLane: 0
    height: rows && rows.moreFailure !== "" && !rows.loadingMore ? 88 : rows && rows.loadingMore ? loadingHeight : idleHeight
    AccentSpinner {
        objectName: footer.prefix + "-loading-more"
        anchors.centerIn: parent
        width: 28; height: 28
        visible: footer.rows !== null && footer.rows.loadingMore
        running: visible
        accent: "#E5484D"
    }
    Column {
        anchors.centerIn: parent
        width: parent.width - 2 * footer.trailingLane
        spacing: 4
        visible: footer.rows !== null && footer.rows.moreFailure !== "" && !footer.rows.loadingMore
        Label {
            objectName: footer.prefix + "-more-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: footer.rows ? footer.rows.moreFailure : ""
            textFormat: Text.PlainText
            color: "#8D8E91"
            font.pixelSize: 13
        }
        Button {
            objectName: footer.prefix + "-more-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            flat: true
            palette.buttonText: "#FF3A3A"
            onClicked: footer.page ? footer.page.retryMore() : footer.rows.loadMore()
        }
    }
}
