import QtQuick
import QtQuick.Controls
import Vessany

// NetEase's search: the recent keywords and the hot chart, then five result
// tabs. The controller decides; this draws and forwards presses.
Item {
    id: page
    objectName: "netease-search-page"
    property string screenName
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property color accent: "#E5484D"
    // Room under the last row for the floating now-playing bar.
    readonly property real bottomRoom: 110

    function handleBack() { if (!controller.back()) chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function open(route, properties) {
        AppNavigator.push(page, route, { properties: properties || {} })
    }
    function submitField() { field.focus = false; controller.submit(field.text) }

    NetEaseSearchPageController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
    }
    Component.onCompleted: controller.start()
    KeyboardOnArrival { page: page; target: field }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#15181C" }
            GradientStop { position: 1; color: "black" }
        }
    }

    // ---- the header: back, the field, the search text ----
    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 16; topMargin: 8 }
        height: 44
        NetEaseBackButton {
            id: back
            objectName: "netease-search-back"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            onClicked: page.handleBack()
        }
        TextField {
            id: field
            objectName: "netease-search-field"
            anchors { left: back.right; leftMargin: 8; right: submitText.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            height: 34
            placeholderText: S.neteaseSearchHintArtistsSongsLyrics
            color: "white"
            placeholderTextColor: "#848B91"
            font.pixelSize: 14
            // Set, so that mirroring moves the text to the right in Arabic whatever its script.
            horizontalAlignment: TextInput.AlignLeft
            verticalAlignment: TextInput.AlignVCenter
            text: controller.keyword
            onTextEdited: controller.keyword = text
            onAccepted: page.submitField()
            background: Rectangle { radius: height / 2; color: "#24282D" }
            // The end icon's room at the trailing side, the left one in a right-to-left layout.
            leftPadding: LayoutMirroring.enabled ? 36 : 14
            rightPadding: LayoutMirroring.enabled ? 14 : 36
            topPadding: 0
            bottomPadding: 0
            // One icon at the end: clear while there is text, else search.
            ToolButton {
                objectName: "netease-search-clear"
                visible: field.text.trim().length > 0
                anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 2 }
                width: 32; height: 32
                Accessible.name: S.clear
                background: null
                contentItem: Text { text: "\u00D7"; color: "#848B91"; font.pixelSize: 20; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: { controller.keyword = ""; field.forceActiveFocus() }
            }
            ToolButton {
                objectName: "netease-search-icon"
                visible: field.text.trim().length === 0
                anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 2 }
                width: 32; height: 32
                Accessible.name: S.search
                background: null
                contentItem: Image {
                    source: "qrc:/Vessany/assets/images/svg/icon_music_library_search.svg"
                    sourceSize: Qt.size(18, 18)
                    fillMode: Image.Pad
                }
                onClicked: page.submitField()
            }
        }
        Label {
            id: submitText
            objectName: "netease-search-submit"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: S.search
            color: "white"
            font.pixelSize: 15
            font.weight: Font.Medium
            Accessible.role: Accessible.Button
            Accessible.name: text
            PressArea { anchors.fill: parent; Accessible.name: S.search; onClicked: page.submitField() }
        }
    }

    // ---- the start view: recent keywords and the hot chart ----
    Flickable {
        objectName: "netease-search-start"
        visible: !controller.resultsShown
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 16 }
        leftMargin: 16
        rightMargin: 16
        contentWidth: width - leftMargin - rightMargin
        contentHeight: startColumn.height + page.bottomRoom
        clip: true
        Column {
            id: startColumn
            width: parent.width
            spacing: 14
            Item {
                width: parent.width
                height: 28
                Label {
                    objectName: "netease-search-recent-title"
                    anchors { left: parent.left; right: clearText.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: S.neteaseRecentSearches
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.Medium
                }
                Label {
                    id: clearText
                    objectName: "netease-search-clear-history"
                    visible: controller.recentKeywords.length > 0
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    text: S.clear
                    color: "#848B91"
                    font.pixelSize: 14
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    PressArea { anchors.fill: parent; Accessible.name: S.clear; onClicked: controller.clearHistory() }
                }
            }
            Flow {
                width: parent.width
                visible: controller.recentKeywords.length > 0
                spacing: 10
                Repeater {
                    model: controller.recentKeywords
                    delegate: AbstractButton {
                        objectName: "netease-search-recent-" + index
                        required property string modelData
                        required property int index
                        implicitWidth: Math.min(chip.implicitWidth + 28, startColumn.width)
                        implicitHeight: 32
                        onClicked: controller.submit(modelData)
                        background: Rectangle { radius: height / 2; color: "#24282D" }
                        contentItem: Label {
                            id: chip
                            text: modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "#DFEAF0"
                            font.pixelSize: 13
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }
            Label {
                objectName: "netease-search-hot-title"
                width: parent.width
                topPadding: 8
                text: S.neteaseHotSearchChart
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Medium
            }
            Item {
                width: parent.width
                height: 72
                visible: controller.hotEntries.state.loading && controller.hotEntries.count === 0
                AccentSpinner { anchors.centerIn: parent; width: 20; height: 20; visible: parent.visible; running: visible; accent: page.accent }
            }
            Item {
                width: parent.width
                height: 48
                visible: !controller.hotEntries.state.loading && controller.hotEntries.count === 0
                Label {
                    objectName: "netease-search-no-hot"
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.neteaseNoHotSearchKeywords
                    color: "#848B91"
                    font.pixelSize: 14
                }
            }
            Column {
                width: parent.width
                spacing: 20
                Repeater {
                    model: controller.hotEntries
                    delegate: AbstractButton {
                        id: hotRow
                        objectName: "netease-search-hot-" + index
                        required property string title
                        required property var record
                        required property int index
                        width: startColumn.width
                        height: 22
                        onClicked: controller.submit(title)
                        background: null
                        contentItem: Item {
                            Label {
                                id: rank
                                width: 22
                                // Anchored, so the rank starts where the language reads from.
                                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                text: hotRow.record.rank
                                color: hotRow.record.rank <= 3 ? "#FF4B54" : "#848B91"
                                font.pixelSize: 15
                                font.weight: Font.Bold
                            }
                            Label {
                                id: keyword
                                anchors { left: rank.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
                                width: Math.min(implicitWidth, parent.width - rank.width - 6 - (badge.visible ? badge.width + 6 : 0))
                                text: hotRow.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "#DFEAF0"
                                font.pixelSize: 15
                            }
                            Rectangle {
                                id: badge
                                objectName: "netease-search-hot-badge"
                                visible: hotRow.record.hot === true
                                anchors { left: keyword.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
                                width: badgeText.implicitWidth + 8
                                height: 16
                                radius: 4
                                color: "#FF4B54"
                                Label {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: S.uiHotBadge
                                    color: "white"
                                    font.pixelSize: 10
                                    font.weight: Font.Bold
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- the results: the tab strip over the current tab ----
    Item {
        objectName: "netease-search-results"
        visible: controller.resultsShown
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 12 }

        Flickable {
            id: tabStrip
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16 }
            height: 30
            contentWidth: tabRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: tabRow
                // As wide as the strip at least: mirrored, the tabs then start at its right end.
                width: Math.max(implicitWidth, tabStrip.width)
                spacing: 38
                Repeater {
                    model: [S.neteaseSearchTabAll, S.neteaseSearchTabSongs, S.neteaseSearchTabArtists,
                            S.neteaseSearchTabAlbums, S.neteaseSearchTabPlaylists]
                    delegate: AbstractButton {
                        id: tab
                        objectName: "netease-search-tab-" + index
                        required property string modelData
                        required property int index
                        readonly property bool selected: controller.currentTab === index
                        implicitWidth: tabLabel.implicitWidth
                        implicitHeight: 30
                        text: modelData
                        onClicked: controller.setTab(index)
                        background: null
                        contentItem: Item {
                            Label {
                                id: tabLabel
                                text: tab.modelData
                                color: tab.selected ? "#DFEAF0" : "#848B91"
                                font.pixelSize: 15
                                font.weight: tab.selected ? Font.DemiBold : Font.Normal
                            }
                            Rectangle {
                                anchors { horizontalCenter: tabLabel.horizontalCenter; top: tabLabel.bottom; topMargin: 3 }
                                height: 2
                                radius: 1
                                width: tab.selected ? 18 : 0
                                color: "#FF3A3A"
                                Behavior on width { NumberAnimation { duration: 180 } }
                            }
                        }
                    }
                }
            }
        }

        // The shown tab while it has no rows: the ring, no results, or the kit's words with Retry.
        NetEaseDetailStateView {
            id: tabState
            anchors { left: parent.left; right: parent.right; top: tabStrip.bottom; bottom: parent.bottom }
            loadState: controller.list.state
            prefix: "netease-search"
            errorText: controller.list.state.message
            emptyText: S.searchNoResults
            errorColor: "#848B91"
            emptyColor: "#848B91"
            fontSize: 15
            retryColor: page.accent
        }

        // One list per tab: switching tabs and back finds each where the user left it.
        Repeater {
            model: controller.list.tabCount
            ListView {
                id: list
                required property int index
                readonly property StreamingRowModel rows: controller.rowsOf(index)
                objectName: "netease-search-list"
                // Inside the footer "page" names its list page, so the room is read from here.
                readonly property real endRoom: page.bottomRoom
                visible: !tabState.shows && index === controller.currentTab
                anchors { left: parent.left; right: parent.right; top: tabStrip.bottom; bottom: parent.bottom; topMargin: 14 }
                leftMargin: 16
                rightMargin: 16
                spacing: 16
                clip: true
                model: rows
                // Near the end a single-kind tab asks for its next page (the controller ignores the rest).
                onContentYChanged: if (visible && contentHeight - height - contentY + originY < 320) controller.loadMore()
                delegate: Loader {
                    required property string title
                    required property string subtitle
                    required property string cover
                    required property var record
                    required property string mark
                    required property int index
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    sourceComponent: record.kind === "section" ? sectionHeader : resultRow
                }
                // A single-kind tab's next page: its ring, or its failure with a Retry of that page alone.
                footer: StreamingMoreFooter {
                    width: list.width - list.leftMargin - list.rightMargin
                    rows: list.rows
                    page: controller.list
                    prefix: "netease-search"
                    accent: "#FF3A3A"
                    bottomRoom: list.endRoom
                }
            }
        }
    }

    Component {
        id: sectionHeader
        Item {
            // The loader that holds the row's model values.
            readonly property var slot: parent
            objectName: slot ? "netease-search-section-" + slot.record.tab : ""
            height: 24
            Label {
                anchors { left: parent.left; right: more.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: ShellServices.uiText(slot.title, S.localeName)
                elide: Text.ElideRight
                color: "#848B91"
                font.pixelSize: 15
            }
            Row {
                id: more
                objectName: "netease-search-view-more"
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                spacing: 2
                Label { text: S.searchViewMore; color: "#848B91"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                ForwardChevron { color: "#848B91"; font.pixelSize: 17; anchors.verticalCenter: parent.verticalCenter }
            }
            // Over the row, not in it: the row places its children one after another.
            PressArea { anchors.fill: more; Accessible.name: S.searchViewMore; onClicked: controller.openRow(slot.index) }
        }
    }

    Component {
        id: resultRow
        AbstractButton {
            id: row
            readonly property var slot: parent
            objectName: slot ? "netease-search-row-" + slot.index : ""
            readonly property bool song: slot.record.kind === "song"
            height: 56
            onClicked: controller.openRow(slot.index)
            background: null
            contentItem: Item {
                NetEaseCardCover {
                    id: rowCover
                    width: 54; height: 54
                    // Anchored, so the cover leads where the language reads from.
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    url: row.slot.cover
                    radius: 6
                    iconSize: 18
                    placeholderColor: "#2A2A2D"
                    round: row.slot.record.kind === "artist"
                }
                Column {
                    anchors { left: rowCover.right; leftMargin: 10; right: markSlot.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    StreamingRowText { width: parent.width; text: row.slot.title; color: "#DFEAF0"; font.pixelSize: 15; font.weight: Font.Medium }
                    StreamingRowText { width: parent.width; text: row.slot.subtitle; color: "#848B91"; font.pixelSize: 13 }
                }
                // Where a row's playing or quality mark goes; a text row ends with its chevron.
                Item {
                    id: markSlot
                    objectName: "netease-search-row-mark"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: 24; height: 24
                    ForwardChevron {
                        visible: !row.song
                        anchors.centerIn: parent
                        color: "#848B91"
                        font.pixelSize: 20
                    }
                    NetEasePreparingIndicator {
                        visible: row.song && row.slot.mark === "preparing"
                        anchors.centerIn: parent
                        width: 18; height: 18
                    }
                    NetEasePlayingEqIndicator {
                        visible: row.song && row.slot.mark === "playing"
                        anchors.centerIn: parent
                        width: 18; height: 18
                    }
                }
            }
        }
    }
}
