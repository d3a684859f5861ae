import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The hits of one keyword: a search field, the source filter, and the songs,
// albums and artists tabs, each grouped by source. A tap on a song plays it on
// the player; the page closes when another player becomes current.
FocusScope {
    id: page
    objectName: "searchResultsPage"
    property string keyword
    property string screenName
    readonly property alias controller: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    readonly property color boxColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    readonly property real contentWidth: Math.min(width - 2 * (width > 700 ? 32 : 12), 860)
    focus: true

    SearchResultsController {
        id: controller
        search: SearchProvider
        services: SearchTabServices
        music: MusicProvider
        libraryActions: DeviceLibrarySongActions
        onToastRequested: (key, text) => ToastUtils.show(key.length > 0 ? S.message(key, [], S.localeName) : text)
        onCloseRequested: page.leave()
        onSheetEntriesRequested: options => sheetMenu.show(page, page.sheetMenuRow, options)
    }

    Component.onCompleted: {
        field.text = keyword
        controller.open(keyword)
        forceActiveFocus()
    }
    Component.onDestruction: controller.close()

    function leave() { AppNavigator.maybePopNestedNavigator(AppNavigator.nearestNavigator(page)) }
    function openMore(tab, group) {
        field.focus = false
        AppNavigator.push(page, "SearchMoreResultsScreen", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: {
                results: controller, kind: tab, source: group.source, icon: group.icon,
                title: [S.songsTab, S.albumsTab, S.artistsTab][tab] + " · " + field.text.trim()
            }
        })
    }
    function sourceLabel(group, tab) {
        if (group.labelKey) return S.message(group.labelKey, [], S.localeName)
        if (group.sourceKind || group.label) return group.label
        if (tab === 1) return S.localAlbums
        if (tab === 2) return S.localArtists
        return S.localMusic
    }
    Keys.onEscapePressed: event => { event.accepted = true; leave() }
    Keys.onBackPressed: event => { event.accepted = true; leave() }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    ColumnLayout {
        width: page.contentWidth
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.topMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                radius: 22
                color: page.boxColor
                border.width: field.activeFocus ? 1 : 0
                border.color: "#52C8FF"
                TextField {
                    id: field
                    objectName: "searchResultsField"
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.right: submitIcon.left
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: S.searchInputHintTyping
                    placeholderTextColor: page.mutedColor
                    horizontalAlignment: TextInput.AlignLeft
                    color: page.textColor
                    font.pixelSize: 15
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    background: null
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextEdited: controller.editKeyword(text)
                    onAccepted: controller.submit(text)
                }
                ToolButton {
                    id: submitIcon
                    objectName: "searchResultsSubmit"
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40; height: 40
                    onClicked: controller.submit(field.text)
                    DacTintedIcon {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        source: "qrc:/Vessany/assets/images/tabs/tab_search.svg"
                        tint: page.mutedColor
                    }
                }
            }
            ToolButton {
                objectName: "searchResultsFilter"
                Layout.preferredWidth: 40; Layout.preferredHeight: 40
                ToolTip.visible: hovered
                ToolTip.text: S.filter
                onClicked: { filterSheet.initialSources = controller.enabledSources; filterSheet.open() }
                Label {
                    anchors.centerIn: parent
                    text: "\u2630"
                    color: controller.enabledSources.length < 6 ? "#52C8FF" : page.textColor
                    font.pixelSize: 20
                }
            }
            Button {
                objectName: "searchResultsBack"
                flat: true
                text: S.cancel
                font.pixelSize: 15
                font.capitalization: Font.MixedCase
                palette.buttonText: page.textColor
                onClicked: page.leave()
            }
        }

        AppTabBar {
            id: tabs
            objectName: "searchResultsTabs"
            Layout.fillWidth: true
            background: null
            // Our own marker under the current tab, not the style's.
            contentItem: ListView {
                model: tabs.contentModel
                currentIndex: tabs.currentIndex
                orientation: ListView.Horizontal
                interactive: false
                boundsBehavior: Flickable.StopAtBounds
                spacing: tabs.spacing
            }
            labels: [S.songsTab, S.albumsTab, S.artistsTab]
            selectedIndex: controller.tab
            delegate: TabButton {
                id: tabButton
                required property int index
                objectName: "searchResultsTab" + index
                text: tabs.labels[index]
                onClicked: controller.tab = index
                contentItem: Label {
                    text: tabButton.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 15
                    font.weight: tabs.currentIndex === index ? Font.DemiBold : Font.Normal
                    color: tabs.currentIndex === index ? "#52C8FF" : page.mutedColor
                }
                background: Rectangle {
                    color: "transparent"
                    Rectangle {
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 28; height: 3; radius: 1.5
                        color: "#52C8FF"
                        visible: tabs.currentIndex === index
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.tab
            SearchResultsTab {
                objectName: "searchResultsSongs"
                tabIndex: 0
                groups: controller.songGroups
                view: controller.songsView
            }
            SearchResultsTab {
                objectName: "searchResultsAlbums"
                tabIndex: 1
                groups: controller.albumGroups
                view: controller.albumsView
            }
            SearchResultsTab {
                objectName: "searchResultsArtists"
                tabIndex: 2
                groups: controller.artistGroups
                view: controller.artistsView
            }
        }
    }

    component SearchResultsTab: Item {
        id: tab
        property int tabIndex
        property var groups: []
        property int view

        BusyIndicator {
            objectName: "searchResultsLoading"
            anchors.centerIn: parent
            visible: tab.view === SearchResultsController.Loading
            running: visible
        }
        Column {
            objectName: "searchResultsError"
            visible: tab.view === SearchResultsController.Error
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 360)
            spacing: 12
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "\u26A0"
                color: "#E5484D"
                font.pixelSize: 40
            }
            Label {
                objectName: "searchResultsErrorText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: controller.errorMessage
                color: page.textColor
                font.pixelSize: 15
            }
            Button {
                objectName: "searchResultsRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.retry
                font.capitalization: Font.MixedCase
                onClicked: controller.retry()
            }
        }
        Column {
            objectName: "searchResultsEmpty"
            visible: tab.view === SearchResultsController.Empty
            anchors.centerIn: parent
            width: parent.width
            spacing: 12
            DacTintedIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72; height: 72
                source: "qrc:/Vessany/assets/images/tabs/tab_search.svg"
                tint: page.mutedColor
            }
            Label {
                objectName: "searchResultsEmptyText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: controller.keyword.trim().length > 0 ? S.searchNoResults : S.searchEmptyInputHint
                color: page.mutedColor
                font.pixelSize: 15
            }
        }
        ListView {
            id: list
            objectName: "searchResultsList"
            // Rows keep their trailing buttons clear of the floating volume button.
            readonly property real rowLane: ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane
            anchors.fill: parent
            // What the tab shows, not whether it is seen: a page over the results hides them, and
            // a model emptied then would bring the list back at its top.
            readonly property bool shows: tab.view === SearchResultsController.Groups
            visible: shows
            clip: true
            // Merged by group: a tap's mark or a later lane draws its group again in place,
            // so the list stays where the user scrolled it.
            model: KeyedVariantListModel { values: list.shows ? tab.groups : [] }
            spacing: 8
            // Room for the shell's bottom chrome.
            footer: Item { width: 1; height: 180 }
            delegate: Column {
                id: groupItem
                required property var modelData
                required property int index
                objectName: modelData.sourceKind ? "searchResultsGroup_" + modelData.sourceKind
                                                 : "searchResultsGroup" + modelData.source
                width: list.width
                Item {
                    width: parent.width
                    height: 44
                    SearchSourceIcon {
                        id: sourceIcon
                        objectName: "searchResultsGroupBadge"
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        icon: groupItem.modelData.icon
                    }
                    Label {
                        anchors.left: sourceIcon.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.sourceLabel(groupItem.modelData, tab.tabIndex)
                        textFormat: Text.PlainText
                        color: page.textColor
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    Button {
                        objectName: "searchResultsMore" + groupItem.modelData.source
                        visible: groupItem.modelData.hasMore
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        flat: true
                        text: S.searchViewMore
                        font.pixelSize: 13
                        font.capitalization: Font.MixedCase
                        palette.buttonText: page.mutedColor
                        contentItem: Row {
                            spacing: 6
                            Label { anchors.verticalCenter: parent.verticalCenter; text: S.searchViewMore; color: page.mutedColor; font.pixelSize: 13 }
                            ForwardChevron { anchors.verticalCenter: parent.verticalCenter; color: page.mutedColor; font.pixelSize: 15 }
                        }
                        onClicked: page.openMore(tab.tabIndex, groupItem.modelData)
                    }
                }
                Repeater {
                    // By hit: a mark draws its row again in place, the group keeps its height.
                    model: KeyedVariantListModel { values: groupItem.modelData.rows }
                    delegate: tab.tabIndex === 0 ? songRow : collectionRow
                }
            }
        }
        Component {
            id: songRow
            Item {
                id: songEntry
                required property var modelData
                width: list.width
                height: hitRow.height
                SearchSongHitRow {
                    id: hitRow
                    pressFeedback: hitPressFeedback
                    hit: songEntry.modelData
                    objectName: "searchSongRow_" + hit.key
                    trailingLane: list.rowLane
                    nextName: "searchSongNext_"
                    width: parent.width
                    tint: page.mutedColor
                    // Library hits open the library's song sheet; a service's hits this page's sheet
                    // of the service's entries, or the service's own.
                    onMoreRequested: {
                        field.focus = false
                        page.sheetMenuRow = hitRow
                        if (hit.source !== 0) controller.showMore(hit.key)
                        else songActions.openOptions(controller.localSongRecord(hit.key))
                    }
                    onNextRequested: controller.playNext(hit.key)
                    onPlayRequested: controller.playSong(hit.key)
                }
            }
        }
        Component {
            id: collectionRow
            SearchCollectionHitRow {
                required property var modelData
                row: modelData
                kind: tab.tabIndex
                objectName: "searchCollectionRow_" + modelData.key
                width: list.width
                textColor: page.textColor
                mutedColor: page.mutedColor
                hoverColor: page.boxColor
                // A library hit opens the library's page; a streaming service's pages come with that service.
                onClicked: {
                    if (row.streaming === true) controller.openStreamingCollection(row.key)
                    if (row.local !== true) return
                    if (kind === 1) detailRoutes.openAlbum(row)
                    else if (kind === 2) detailRoutes.openArtist(row)
                }
            }
        }
    }

    SearchSourceFilterSheet {
        id: filterSheet
        parent: Overlay.overlay
        sources: controller.sourceTiles
        onChosen: sources => controller.enabledSources = sources
    }
    // A library page that changed the library (an album or artist removed) searches again.
    LibraryDetailRoutes {
        id: detailRoutes
        from: page
        onChanged: controller.searchAgain()
    }
    // A service's sheet of a hit, shown by this page, and the row it opened from.
    property Item sheetMenuRow: null
    // The hits' one pressed look: it outlives a row built anew for the same hit.
    TapFeedbackHold {
        id: hitPressFeedback
    }
    StreamingSongMenu {
        id: sheetMenu
        objectName: "searchSheetMenu"
        entryName: "searchSheetOption_"
        onChosen: key => controller.chooseSheetEntry(key)
    }
    LibrarySongActionsHost {
        id: songActions
        // The hit rows have a play-next button of their own.
        offersPlayNext: false
        onSongRemoved: controller.searchAgain()
    }
}
