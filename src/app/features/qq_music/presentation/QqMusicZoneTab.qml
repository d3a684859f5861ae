import QtQuick
import Vessany

// The zone tab: the zone chips (gold) over the chosen zone's rows.
Item {
    id: tab
    objectName: "qq-zone-tab"
    required property Item page
    readonly property var zone: page.controller.zone
    readonly property real sc: page.sc
    Component.onCompleted: Qt.callLater(() => { if (tab.page) tab.page.controller.firstLoad(1) })

    QqMusicFilterBar {
        id: chips
        anchors { left: parent.left; right: parent.right; top: parent.top }
        page: tab.page
        name: "zone"
        filters: tab.zone.filters
        selectedId: tab.zone.selectedId
        selectedColor: "#FFD072"
        markColor: "#FFD072"
        centred: true
        onChosen: id => tab.page.controller.selectZoneFilter(id)
    }
    QqMusicStateView {
        anchors { left: parent.left; right: parent.right; top: chips.bottom; bottom: parent.bottom }
        page: tab.page
        name: "zone"
        accent: "#FFD072"
        visible: tab.zone.state !== "content"
        mode: tab.zone.state === "content" ? "loading" : tab.zone.state
        error: tab.zone.error
        onRetry: tab.page.controller.refresh(1)
    }
    QqMusicSectionList {
        anchors { left: parent.left; right: parent.right; top: chips.bottom; bottom: parent.bottom }
        visible: tab.zone.state === "content"
        page: tab.page
        tab: 1
        topGap: 24
        accent: "#FFD072"
        sections: tab.zone.sections
    }
}
