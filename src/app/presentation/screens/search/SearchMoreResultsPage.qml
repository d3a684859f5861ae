import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Every hit of one source and kind for the keyword; the player's library
// pages on as the user nears the end, with Retry after a failed page.
FocusScope {
    id: page
    objectName: "searchMoreResultsPage"
    property var results
    property int kind
    property int source
    property string icon
    property string title
    property string screenName
    readonly property alias controller: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    focus: true

    readonly property color boxColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    // The row whose sheet or page is open: a service's sheet of this page opens under it, a removal drops it.
    property Item actionRow: null
    property string actionKey

    SearchMoreResultsController {
        id: controller
        // Opened without the results page's controller (an opener that lost it), the page is empty, not broken.
        results: page.results ? page.results : null
        kind: page.kind
        source: page.source
        onSheetEntriesRequested: options => sheetMenu.show(page, page.actionRow, options)
    }
    Component.onCompleted: { controller.start(); forceActiveFocus() }

    function leave() { AppNavigator.maybePopNestedNavigator(AppNavigator.nearestNavigator(page)) }
    function nearEnd() {
        if (list.contentHeight - list.contentY - list.height < 400) controller.loadMore()
    }
    Keys.onEscapePressed: event => { event.accepted = true; leave() }
    Keys.onBackPressed: event => { event.accepted = true; leave() }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    Item {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        ToolButton {
            objectName: "searchMoreBack"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.leave()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: page.textColor
            }
        }
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 112)
            spacing: 8
            SearchSourceIcon { icon: page.icon; size: 22; anchors.verticalCenter: parent.verticalCenter }
            Label {
                objectName: "searchMoreTitle"
                width: Math.min(implicitWidth, parent.parent.width - 142)
                anchors.verticalCenter: parent.verticalCenter
                text: page.title
                textFormat: Text.PlainText
                color: page.textColor
                font.pixelSize: 17
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
        }
    }

    ListView {
        id: list
        // Rows keep their trailing buttons clear of the floating volume button, less what lies right of the list.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane
                                                    - (parent.width - x - width))
        objectName: "searchMoreList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 860)
        topMargin: 12
        clip: true
        model: controller.model
        // A scroll near the end, or rows that do not fill the screen, ask for
        // the next page; a failed page waits for a scroll or Retry.
        onContentYChanged: page.nearEnd()
        onCountChanged: Qt.callLater(page.nearEnd)
        delegate: page.kind === 0 ? songRow : collectionRow
        footer: Column {
            width: list.width
            Item {
                width: parent.width
                height: controller.model.loading ? 58 : 0
                visible: controller.model.loading
                BusyIndicator { objectName: "searchMoreLoading"; anchors.centerIn: parent; width: 22; height: 22; running: visible }
            }
            Item {
                width: parent.width
                height: !controller.model.loading && controller.model.errorText.length > 0 ? retry.implicitHeight + 16 : 0
                Button {
                    id: retry
                    objectName: "searchMoreRetry"
                    anchors.centerIn: parent
                    visible: !controller.model.loading && controller.model.errorText.length > 0
                    flat: true
                    text: S.retry
                    contentItem: Label {
                        text: retry.text
                        color: "#52C8FF"
                        font.pixelSize: 15
                        font.weight: Font.Medium
                        horizontalAlignment: Text.AlignHCenter
                    }
                    onClicked: controller.loadMore()
                }
            }
            // Room for what the shell floats over the list's end, no more: a low list still shows its last rows.
            Item { width: 1; height: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom }
        }
    }

    Component {
        id: songRow
        Item {
            id: songEntry
            required property var row
            width: list.width
            height: hitRow.height
            SearchSongHitRow {
                id: hitRow
                pressFeedback: hitPressFeedback
                trailingLane: list.rowLane
                hit: songEntry.row
                objectName: "searchMoreSongRow_" + hit.key
                nextName: "searchMoreSongNext_"
                width: parent.width
                tint: page.mutedColor
                onMoreRequested: {
                    page.actionRow = hitRow
                    page.actionKey = hit.key
                    if (hit.source === 0) songActions.openOptions(controller.localSongRecord(hit.key))
                    else controller.showMore(hit.key)
                }
                onNextRequested: controller.playNext(hit.key)
                onPlayRequested: controller.play(hit.key)
            }
        }
    }
    Component {
        id: collectionRow
        SearchCollectionHitRow {
            objectName: "searchMoreCollectionRow_" + row.key
            kind: page.kind
            width: list.width
            textColor: page.textColor
            mutedColor: page.mutedColor
            hoverColor: page.boxColor
            // A library hit opens the library's page; a streaming service's pages come with that service.
            onClicked: {
                if (row.streaming === true) controller.openCollection(row.key)
                if (row.local !== true) return
                page.actionKey = row.key
                if (kind === 1) detailRoutes.openAlbum(row)
                else if (kind === 2) detailRoutes.openArtist(row)
            }
        }
    }

    // A library page that removed its album or artist takes the row with it.
    LibraryDetailRoutes {
        id: detailRoutes
        from: page
        onChanged: controller.removeRow(page.actionKey)
    }
    // The hits' one pressed look: it outlives a row built anew for the same hit.
    TapFeedbackHold {
        id: hitPressFeedback
    }
    StreamingSongMenu {
        id: sheetMenu
        objectName: "searchMoreSheetMenu"
        entryName: "searchMoreSheetOption_"
        onChosen: key => controller.chooseSheetEntry(key)
    }
    LibrarySongActionsHost {
        id: songActions
        // The hit rows have a play-next button of their own.
        offersPlayNext: false
        onSongRemoved: controller.removeRow(page.actionKey)
    }
}
