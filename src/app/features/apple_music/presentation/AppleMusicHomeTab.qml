import QtQuick
import QtQuick.Controls
import Vessany

// The home tab: recommendations, topics, hot artists and songs, new releases
// and one row per genre, each a row of cards.
Item {
    id: tab
    required property AppleMusicSectionController controller
    // Set by the section: the room under the content and the width its trailing side keeps free.
    property real bottomRoom: 92
    property real trailingLane: 0
    readonly property real trailingRoom: Math.max(16, trailingLane)
    objectName: "am-home-tab"

    AppleMusicConfigError {
        anchors.fill: parent
        visible: tab.controller.homeConfigError !== ""
        message: tab.controller.homeConfigError
        accent: tab.controller.accent
        onRetry: tab.controller.reloadHome()
    }
    Flickable {
        id: list
        objectName: "am-home-list"
        anchors.fill: parent
        visible: tab.controller.homeConfigError === ""
        contentHeight: rows.height + 16 + tab.bottomRoom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: rows
            // The floating volume button's lane stays free on the side it stands, mirrored in Arabic.
            x: LayoutMirroring.enabled ? tab.trailingRoom : 16
            y: 16
            width: list.width - 16 - tab.trailingRoom
            spacing: 12
            Repeater {
                model: tab.controller.homeLanes
                delegate: AppleMusicModuleSection {
                    width: rows.width
                    controller: tab.controller
                }
            }
        }
    }
    PullToRefresh {
        target: list
        accent: tab.controller.accent
        onRefreshRequested: tab.controller.reloadHome()
    }
}
