import QtQuick
import QtQuick.Controls
import Vessany

// The recommend tab: three quick cards, then the home's sections as rows.
Item {
    id: tab
    objectName: "netease-recommend-tab"
    property QtObject provider
    readonly property alias controller: controller
    signal open(string route, var properties)

    NetEaseRecommendTabController {
        id: controller
        screens: NetEaseMusicScreens
        provider: tab.provider
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => tab.open(route, properties)
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.showSpinner
        running: visible
    }

    ListView {
        id: list
        objectName: "netease-recommend-list"
        anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
        visible: !controller.showSpinner
        clip: true
        topMargin: 6
        // Its own 98 only where the page's own bar would stand; inside the shell the chrome's room.
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoomOr(98)
        // The first sections are built at once however low the window: there the quick cards
        // fill the first screen, and a list builds only what lies within its buffer below the fold.
        cacheBuffer: Math.max(640, height)
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -originY - 70) controller.refresh()
        model: controller.sections
        header: Column {
            width: list.width
            // The trailing card keeps clear of the floating volume button's lane, its press in full.
            Row {
                objectName: "netease-quick-cards"
                readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 14)
                x: LayoutMirroring.enabled ? lane : 0
                width: parent.width - lane
                height: 150
                spacing: 10
                Repeater {
                    model: controller.quickCards
                    NetEaseQuickCard {
                        required property var record
                        required property int index
                        objectName: "netease-quick-" + record.kind
                        width: (parent.width - 20) / 3
                        height: 150
                        item: record
                        onClicked: controller.tapQuickCard(index)
                    }
                }
            }
            Label {
                objectName: "netease-recommend-error"
                visible: controller.errorText.length > 0
                width: parent.width
                topPadding: 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: controller.errorText
                color: "#FF7A7A"
            }
        }
        delegate: Column {
            id: section
            required property string rowId
            required property string title
            required property var record
            readonly property var lane: record.lane
            objectName: "netease-recommend-section-" + rowId
            width: list.width
            topPadding: 20
            spacing: 12
            NetEaseSectionHeader {
                width: parent.width
                title: section.title
                more: section.record.more
                tappable: section.record.more
                onTapped: controller.openSectionMore(section.rowId)
            }
            ListView {
                id: row
                // A lane of cards ends short of the floating buttons' lane, on the side they stand (the anchors
                // mirror with them), so no card runs under them; the song rows keep their own.
                anchors { left: parent.left; right: parent.right
                          rightMargin: songs ? 0 : ShellServices.bottomChromeScopeOf(row, row.parent).trailingLane }
                orientation: ListView.Horizontal
                // The stand-ins of a failed home spread to the row's end when too few to reach it.
                spacing: songs || !section.record.standIns ? 12 : controller.laneSpacing(width, section.lane.count, cover, 12)
                clip: true
                readonly property bool songs: section.record.kind === "songs"
                readonly property int cover: section.record.coverSize
                height: songs ? 202 : section.record.kind === "artists" ? 164 : cover + (section.record.showSubtitle ? 51 : 29)
                model: songs ? Math.ceil(section.lane.count / 3) : section.lane
                delegate: row.songs ? songColumn : squareCard
                // Whole song columns come to rest at the edge.
                snapMode: songs ? ListView.SnapToItem : ListView.NoSnap
                Component {
                    id: squareCard
                    NetEaseCoverCard {
                        required property var record
                        required property int index
                        objectName: "netease-card-" + section.rowId + "-" + index
                        item: record
                        coverSize: row.cover
                        round: section.record.kind === "artists"
                        centred: round
                        showSubtitle: section.record.showSubtitle
                        onClicked: controller.tapCard(section.rowId, index)
                    }
                }
                Component {
                    id: songColumn
                    Column {
                        id: heartColumn
                        required property int index
                        readonly property int group: index
                        width: controller.heartColumnWidth(row.width, row.count)
                        spacing: 8
                        // Whole columns to the page's edge: the cards end short of the volume button's lane
                        // where they reach into it, less the list's own inset.
                        TrailingColumnLane {
                            id: heartLane
                            view: row
                            column: heartColumn
                            lane: Math.max(0, ShellServices.bottomChromeScopeOf(row, row.parent).trailingLane - 14)
                            mirrored: row.LayoutMirroring.enabled
                        }
                        Repeater {
                            // A lane's change rebuilds its section, so each column reads its three cards once.
                            model: Math.min(3, section.lane.count - heartColumn.group * 3)
                            NetEaseSongRowCard {
                                required property int index
                                readonly property var card: section.lane.recordAt(heartColumn.group * 3 + index)
                                objectName: "netease-card-heart-" + (heartColumn.group * 3 + index)
                                anchors { left: parent.left; right: parent.right; rightMargin: heartLane.clearance }
                                item: card
                                line: card.artistLine
                                tileColor: "#1A1A1C"
                                // The song's preparing ring or playing bars over its cover; its title red meanwhile.
                                active: rowMark.playback !== "idle"
                                playingMark: Component {
                                    NetEasePlaybackCoverOverlay {
                                        objectName: "netease-card-mark"
                                        songId: card.songId || ""
                                        cornerRadius: 6
                                    }
                                }
                                NetEasePlaybackMark {
                                    id: rowMark
                                    screens: NetEaseSheetScreens
                                    songId: card.songId || ""
                                }
                                onClicked: controller.tapCard("heart", heartColumn.group * 3 + index)
                            }
                        }
                    }
                }
            }
        }
    }
}
