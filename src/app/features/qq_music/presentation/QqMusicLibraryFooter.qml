import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// Under a library list: a spinner while its next page loads, that page's
// failure with a Retry of it alone, and room for the mini player.
Item {
    id: footer
    property StreamingRowModel rows
    property real sc: 1
    property real bottomRoom: 0
    signal retryPressed()
    readonly property bool loadingMore: rows !== null && rows.loadingMore
    height: (loadingMore || retry.visible ? 56 * sc : 0) + bottomRoom
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: footer.loadingMore
        running: visible
        width: 24; height: 24
        Material.accent: "#00F285"
    }
    // A next page that failed: the rows stay, and this retries that page alone.
    QqMusicDetailRetry {
        id: retry
        objectName: "qq-library-footer-retry"
        labelName: "qq-library-footer-retry-label"
        visible: footer.rows !== null && footer.rows.moreFailure !== "" && !footer.loadingMore
        width: parent.width
        height: visible ? 56 * footer.sc : 0
        sc: footer.sc
        error: footer.rows ? footer.rows.moreFailure : ""
        onRetryPressed: footer.retryPressed()
    }
}
