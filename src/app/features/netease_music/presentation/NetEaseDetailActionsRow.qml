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
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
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
