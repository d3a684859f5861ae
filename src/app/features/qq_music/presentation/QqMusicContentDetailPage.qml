import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// One QQ Music list: an album, a playlist, a rank, the daily or the personal
// songs. The controller loads, pages, plays and collects; this draws it.
Item {
    id: page
    objectName: "qq-content-detail-page"
    property string screenName
    property var item: ({})
    property string detailKind: "playlist"
    property var initiallyCollected
    readonly property alias controller: controller
    readonly property real sc: QqMusicDisplay.designScale(width)
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    function handleBack() { back() }
    function back() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }
    function open(route, properties) {
        // A page still to come takes none of its future properties.
        const placeholder = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") >= 0
        AppNavigator.push(page, route, { properties: placeholder ? {} : properties })
    }

    QqMusicContentDetailController {
        id: controller
        services: QqMusicPageServices
        artwork: DeviceCoverArtworkSource
        localeName: S.localeName
        item: page.item
        detailKind: page.detailKind
        initiallyCollected: page.initiallyCollected
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
        onDescriptionRequested: descriptionDialog.open()
        onLoadFinished: pull.refreshing = false
    }
    Component.onCompleted: {
        ancestryProbe += 1
        Qt.callLater(controller.start)
    }

    Rectangle { anchors.fill: parent; color: "black" }
    // The cover's colours once it gives them; the section's green-grey until then.
    CoverToBlackGradientBackground {
        objectName: "qq-detail-background"
        anchors.fill: parent
        topColor: "#2C3A33"
        paletteColors: controller.gradient
    }

    QqMusicDetailTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        showsMore: controller.showsMore
        onBackPressed: page.back()
        onMorePressed: controller.openMore()
    }

    ListView {
        id: list
        objectName: "qq-detail-list"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        leftMargin: 20 * page.sc
        rightMargin: 20 * page.sc
        // Rows keep their more button clear of the floating volume button, less the list's own margin.
        readonly property real rowLane: Math.max(0, (page.scope ? page.scope.trailingLane : 0) - rightMargin)
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        model: controller.model
        spacing: 20 * page.sc
        // Whether the user left the list at its top: a header that grows with the window keeps it there.
        property bool standsAtTop: true
        onMovementEnded: standsAtTop = atYBeginning
        onContentYChanged: controller.scrolled(contentY - originY, contentHeight, height)
        Connections {
            target: list.headerItem
            function onHeightChanged() { if (list.standsAtTop) Qt.callLater(list.positionViewAtBeginning) }
        }
        header: Column {
            id: head
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 0
            topPadding: 10 * page.sc
            QqMusicCover {
                objectName: "qq-detail-cover"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(260 * page.sc, head.width)
                height: width
                radius: 12 * page.sc
                source: controller.cover
            }
            Item { width: 1; height: 16 * page.sc }
            Text {
                objectName: "qq-detail-title"
                width: head.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: controller.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24 * page.sc
                font.bold: true
            }
            Item { width: 1; height: 8 * page.sc; visible: artistLink.visible || descriptionLink.visible }
            Text {
                id: artistLink
                objectName: "qq_music_detail_artist_link"
                visible: controller.artistName !== ""
                width: head.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: controller.artistName
                textFormat: Text.PlainText
                color: "#00F285"
                font.pixelSize: 15 * page.sc
                Accessible.role: Accessible.Button
                Accessible.name: ShellServices.uiText("查看艺人 ", S.localeName) + controller.artistName
                PressArea { onClicked: controller.openArtist() }
            }
            Item {
                id: descriptionLink
                objectName: "qq_music_detail_description_link"
                visible: controller.artistName === "" && controller.description !== ""
                width: head.width
                height: controller.artistName === "" && controller.description !== "" ? descriptionText.implicitHeight : 0
                Accessible.role: Accessible.Button
                Accessible.name: ShellServices.uiText("查看简介", S.localeName)
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 2
                    Text {
                        id: descriptionText
                        width: Math.min(implicitWidth, descriptionLink.width - 20)
                        elide: Text.ElideRight
                        text: controller.description.replace(/\n/g, " ")
                        textFormat: Text.PlainText
                        color: "#8D8E91"
                        font.pixelSize: 13 * page.sc
                    }
                    QqMusicActionIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron"; size: 12; color: "#8D8E91" }
                }
                PressArea { onClicked: controller.openDescription() }
            }
            Item { width: 1; height: 16 * page.sc }
            QqMusicDetailActions {
                anchors.horizontalCenter: parent.horizontalCenter
                sc: page.sc
                collected: controller.collected
                collectedKnown: controller.collectedKnown
                loading: controller.loadState.loading
                canPlayAll: controller.list.canPlayAll
                busy: controller.favoriteBusy
                shuffles: controller.shuffles
                collectable: controller.collectable || controller.favoriteBusy
                onPlayAllPressed: controller.playAll()
                onSecondPressed: controller.pressSecond()
            }
            Item { width: 1; height: 20 * page.sc }
            // The first page's fate under the buttons: the spinner row, or its failure with Retry.
            StreamingStateView {
                id: songsState
                objectName: "qq-detail-state"
                loadState: controller.loadState
                width: head.width
                height: (controller.songsState === "loading" || controller.songsState === "retry") ? 80 * page.sc : 0
                visible: controller.songsState === "loading" || controller.songsState === "retry"
                loadingComponent: QqMusicDetailLoading {
                    objectName: "qq-detail-loading"
                    sc: page.sc
                }
                failedComponent: QqMusicDetailRetry {
                    sc: page.sc
                    error: controller.error
                    onRetryPressed: controller.loadState.retry()
                }
                signedOutComponent: failedComponent
                emptyComponent: Item {}
            }
        }
        delegate: QqMusicDetailSongRow {
            required property var record
            required property int index
            required property string mark
            objectName: "qq-detail-row-" + index
            width: ListView.view.width - list.leftMargin - list.rightMargin
            song: record
            position: index
            sc: page.sc
            numbered: controller.numberedRows
            playbackState: mark
            trailingLane: list.rowLane
            onPressed_: controller.activate(index)
            onMorePressed: controller.list.openMore(index)
        }
        // Inside the footer "page" names its list page, so the scale is read from the list.
        readonly property real sc: page.sc
        readonly property QtObject chrome: page.scope
        footer: StreamingMoreFooter {
            width: list.width - list.leftMargin - list.rightMargin
            rows: controller.model
            page: controller.list
            prefix: "qq-detail"
            accent: "#00F285"
            textColor: "#9EA1A8"
            sc: list.sc
            loadingHeight: 56 * list.sc
            bottomRoom: list.chrome ? list.chrome.listEndRoomOr(108 * list.sc) : 108 * list.sc
        }
    }
    PullToRefresh {
        id: pull
        target: list
        accent: "#00F285"
        onRefreshRequested: { refreshing = true; controller.load(false) }
    }

    // The album's or playlist's more sheet: append all, collect, the album's singer.
    QqMusicSongActionSheet {
        id: moreSheet
        objectName: "qq-list-sheet-popup"
        headerName: "qq-list-sheet"
        optionPrefix: "qq-list-sheet-option-"
        controller: page.controller.moreSheet
        Connections {
            target: page.controller
            function onMoreSheetChanged() { if (page.controller.moreSheet) moreSheet.open() }
        }
        Connections {
            target: moreSheet.controller
            function onCloseRequested() { moreSheet.close() }
        }
    }

    // The description of an album, rank or daily list.
    Popup {
        id: descriptionDialog
        objectName: "qq-detail-description-dialog"
        // Followed by the navigator: Escape closes the dialog first, not the page under it.
        Component.onCompleted: RootPopupRouteProvider.follow(descriptionDialog)
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(354, (parent ? parent.width : 402) - 48)
        height: Math.min(implicitHeight, (parent ? parent.height : 800) * 0.62)
        padding: 16
        Overlay.modal: ModalVeil { darkness: 0.62 }
        background: Rectangle { radius: 14; color: "#1E1F22" }
        contentItem: Column {
            spacing: 12
            Row {
                width: parent.width
                spacing: 10
                QqMusicCover { width: 48; height: 48; radius: 5; source: controller.cover }
                Column {
                    width: parent.width - 48 - closeButton.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        elide: Text.ElideRight
                        text: controller.title
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                    }
                    Text { text: ShellServices.uiText("简介", S.localeName); color: "#8D8E91"; font.pixelSize: 12 }
                }
                ToolButton {
                    id: closeButton
                    objectName: "qq_music_detail_description_close"
                    width: 36; height: 36
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: QqMusicActionIcon { name: "close"; size: 16; color: "white" }
                    Accessible.name: S.closeLabel
                    onClicked: descriptionDialog.close()
                }
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.12) }
            Flickable {
                width: parent.width
                height: Math.min(descriptionBody.implicitHeight, 360)
                contentHeight: descriptionBody.implicitHeight
                clip: true
                Text {
                    id: descriptionBody
                    objectName: "qq-detail-description-text"
                    width: parent.width
                    wrapMode: Text.Wrap
                    lineHeight: 1.7
                    text: controller.description
                    textFormat: Text.PlainText
                    color: "#D0D1D4"
                    font.pixelSize: 14
                }
            }
        }
    }
}
