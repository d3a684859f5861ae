import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The end of a streaming list: a spinner while its next page loads, or that
// page's failure in the kit's words with a Retry of that page alone (the rows
// above stay). Every service's list ends with this one footer; a service
// gives only its colours and, where it has one, its own spinner.
Item {
    id: footer
    // The rows whose next page this follows (null: a list that does not page).
    property StreamingRowModel rows: null
    // The kit's list page the rows are shown by: its Retry asks the shown tab's page again.
    property StreamingListPage page: null
    // The page's name for its pieces ("x-songs" gives "x-songs-more-message" and "x-songs-more-retry").
    property string prefix: "streaming"
    property color accent: "#00BCD4"
    property color textColor: "#8D8E91"
    property real sc: 1
    property real idleHeight: 0
    property real loadingHeight: 48 * sc
    // Room kept under the footer in every state (the shell's floating player).
    property real bottomRoom: 0
    // Keeps the words clear of the shell's floating button at the trailing edge.
    property real trailingLane: 0
    property Component loadingComponent: defaultSpinner
    // Pressed Retry (after the page was asked again).
    signal retried()

    readonly property bool loadingMore: rows !== null && rows.loadingMore
    readonly property bool failed: rows !== null && rows.moreFailure !== "" && !rows.loadingMore
    objectName: prefix + "-more-footer"
    height: (failed ? failure.implicitHeight + 24 * sc : loadingMore ? loadingHeight : idleHeight) + bottomRoom

    function retry() {
        if (footer.page) footer.page.retryMore()
        else if (footer.rows) footer.rows.loadMore()
        footer.retried()
    }

    Loader {
        objectName: footer.prefix + "-loading-more"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: footer.loadingHeight
        active: footer.loadingMore
        visible: active
        sourceComponent: footer.loadingComponent
    }
    Component {
        id: defaultSpinner
        Item {
            AccentSpinner {
                anchors.centerIn: parent
                running: visible && footer.loadingMore
                width: 28 * footer.sc; height: width
                accent: footer.accent
            }
        }
    }

    Column {
        id: failure
        anchors { top: parent.top; topMargin: 12 * footer.sc; horizontalCenter: parent.horizontalCenter }
        width: Math.max(0, Math.min(parent.width - 2 * Math.max(24, footer.trailingLane), 420))
        spacing: 4
        visible: footer.failed
        Label {
            objectName: footer.prefix + "-more-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            text: footer.rows ? footer.rows.moreFailure : ""
            textFormat: Text.PlainText
            color: footer.textColor
            font.pixelSize: 13 * footer.sc
        }
        Button {
            objectName: footer.prefix + "-more-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: S.retry
            flat: true
            // The app's style draws a flat button's text in its foreground, not the palette's.
            palette.buttonText: footer.accent
            Material.foreground: footer.accent
            onClicked: footer.retry()
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
