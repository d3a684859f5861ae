import QtQuick
import QtQuick.Controls
import Vessany

// A detail page's bar over its cover colours: back, and "more" when the page has a sheet.
Item {
    id: bar
    property real sc: 1
    property bool showsMore: false
    signal backPressed()
    signal morePressed()
    height: 54 * sc

    ToolButton {
        objectName: "qq-detail-back"
        width: 44; height: 44
        // Anchored, so a right-to-left window puts it at the right edge.
        anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
            sourceSize: Qt.size(24, 24)
            fillMode: Image.PreserveAspectFit
        }
        Accessible.name: S.back
        onClicked: bar.backPressed()
    }
    QqMusicMoreIcon {
        objectName: "qq-detail-top-more"
        visible: bar.showsMore
        vertical: false
        tint: "white"
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        width: 44; height: 44
        onClicked: bar.morePressed()
    }
}
