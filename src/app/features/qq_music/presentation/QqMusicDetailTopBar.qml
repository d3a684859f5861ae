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

    QqMusicBackButton {
        objectName: "qq-detail-back"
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
