import QtQuick
import QtQuick.Controls
import Vessany

// The detail pages' play-all row: the play-all mark and label on the left,
// where the page shows it the collect control on the right. `actions` is
// the page controller's map (playAllLabel, showsCollect, collectIcon, collectLabel).
Item {
    id: actionsRow
    property var actions: ({})
    // Nothing to play over a list that failed, is empty or still loads.
    property bool canPlayAll: true
    signal playAll()
    signal collect()
    objectName: "netease-detail-actions"
    implicitHeight: 44

    AbstractButton {
        objectName: "netease-detail-play-all"
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        height: 44
        width: playAllRow.implicitWidth
        Accessible.name: playAllLabel.text
        enabled: actionsRow.canPlayAll
        opacity: enabled ? 1 : 0.4
        background: Item {}
        onClicked: actionsRow.playAll()
        contentItem: Row {
            id: playAllRow
            spacing: 8
            NetEasePlayAllIcon { anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: playAllLabel
                anchors.verticalCenter: parent.verticalCenter
                text: actionsRow.actions.playAllLabel || ""
                color: "white"
                font.pixelSize: 16
                font.weight: Font.Medium
            }
        }
    }
    AbstractButton {
        objectName: "netease-detail-collect"
        visible: actionsRow.actions.showsCollect === true
        // Clear of the floating volume button's lane (the row stands 20 in from the page's edge).
        anchors { right: parent.right; rightMargin: Math.max(0, ShellServices.bottomChromeScopeOf(actionsRow, actionsRow.parent).trailingLane - 20)
                  verticalCenter: parent.verticalCenter }
        height: 44
        width: collectRow.implicitWidth
        Accessible.name: collectLabel.text
        background: Item {}
        onClicked: actionsRow.collect()
        contentItem: Row {
            id: collectRow
            spacing: 6
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                sourceSize: Qt.size(48, 48)
                source: actionsRow.actions.collectIcon || ""
            }
            Label {
                id: collectLabel
                anchors.verticalCenter: parent.verticalCenter
                text: actionsRow.actions.collectLabel || ""
                color: "white"
                font.pixelSize: 14
            }
        }
    }
}
