import QtQuick
import Vessany

// A tab's rows, top to bottom, always pullable to refresh, with room at the
// end for the floating mini player.
Item {
    id: list
    required property Item page
    property var sections: []
    property real topGap: 28
    property color accent: "#00F285"
    property int tab: 0
    property string flickName
    default property alias header: headerHolder.data
    readonly property real sc: page.sc

    Flickable {
        id: flick
        objectName: list.flickName
        anchors.fill: parent
        contentHeight: Math.max(body.implicitHeight + 116 * list.sc, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: body
            width: flick.width
            Item {
                id: headerHolder
                width: flick.width
                height: childrenRect.height
            }
            Repeater {
                model: list.sections
                Loader {
                    id: rowLoader
                    required property var modelData
                    width: flick.width
                    sourceComponent: modelData.kind === "song" ? songRow : modelData.kind === "mv" ? mvRow : squareRow
                    Component { id: songRow; QqMusicSongSection { page: list.page; row: rowLoader.modelData; topGap: list.topGap } }
                    Component {
                        id: squareRow
                        QqMusicSquareSection {
                            page: list.page
                            row: rowLoader.modelData
                            topGap: list.topGap
                            onTileActivated: index => list.page.controller.activate(row.sectionId, index)
                            onHeadingPressed: list.page.controller.openSectionMore(row.sectionId)
                        }
                    }
                    Component { id: mvRow; QqMusicMvSection { page: list.page; row: rowLoader.modelData; topGap: list.topGap } }
                }
            }
        }
    }
    PullToRefresh {
        id: pull
        target: flick
        accent: list.accent
        onRefreshRequested: { refreshing = true; list.page.controller.refresh(list.tab) }
    }
    Connections {
        target: list.page.controller
        function onRefreshFinished(tab) { if (tab === list.tab) pull.refreshing = false }
    }
}
