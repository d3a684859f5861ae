import QtQuick
import QtQuick.Controls
import Vessany

// An album's or playlist's page body: the header (cover, title, singer,
// quality and date, intro, favourite, more, sort, play-all), the songs below
// it with a spinner, the failure with "重试" or the empty text while none is
// listed, a failed next page's retry at the end, and the pinned bar once the
// title scrolls under the top.
Item {
    id: view
    required property KugouCollectionPageController controller
    property bool offersSort: false
    signal backRequested()
    signal sortRequested()
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    readonly property StreamingRowModel model: controller.model
    readonly property StreamingLoadState loadState: model.state
    readonly property bool empty: model.count === 0
    readonly property bool playlist: controller.kind === "playlist"

    Binding { target: view.controller.list; property: "localeName"; value: S.localeName }
    Rectangle { anchors.fill: parent; color: "#050505" }

    ListView {
        id: list
        objectName: "kugou-collection-list"
        // Rows keep their more icon clear of the floating volume button, less the rows' own padding.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 8)
        anchors.fill: parent
        clip: true
        model: view.model
        spacing: 10
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoomOr(104)
        boundsBehavior: Flickable.DragAndOvershootBounds
        // How far the user scrolled the page while no song was listed, and whether the first
        // songs still have to be put back there.
        property real scrolledWhileEmpty: 0
        property bool keepsScroll: false
        // The first songs land where the user scrolled (the header then `headerHeight` high). The view
        // puts rows that come into an empty list at its top, before or after this: then again.
        function landWhereScrolled(headerHeight) {
            contentY = -headerHeight + scrolledWhileEmpty
            keepsScroll = originY !== -headerHeight
        }
        onMovementStarted: keepsScroll = false
        onContentYChanged: {
            if (keepsScroll && count > 0 && contentY === originY) {
                keepsScroll = false
                contentY = originY + scrolledWhileEmpty
                return
            }
            if (view.empty && count === 0) scrolledWhileEmpty = Math.max(0, contentY - originY)
            // The header sits above the first row: the end is measured from the origin.
            if (!view.empty && originY + contentHeight - (contentY + height) <= view.controller.loadMoreDistance)
                view.controller.list.loadMore()
        }
        header: Item {
            id: hero
            width: list.width
            // While no song is listed the header fills the view, its state under the buttons.
            readonly property real filler: view.empty ? Math.max(160, list.height - heroColumn.height - 28) : 0
            height: heroColumn.height + 28 + filler
            property bool filled: false
            Component.onCompleted: filled = filler > 0
            onFillerChanged: {
                if (filled && filler === 0) list.landWhereScrolled(heroColumn.height + 28)
                filled = filler > 0
            }
            CoverToBlackGradientBackground {
                // The cover's colour fading to black; the page's own colour until the cover gives one.
                objectName: "kugou-collection-header-background"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                height: heroColumn.height + 28
                topColor: Qt.darker(KugouScreenRules.avatarColor(view.controller.cover.length > 0 ? view.controller.cover : view.controller.displayTitle), 1.6)
                paletteColors: view.controller.headerColors
            }
            Column {
                id: heroColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                spacing: 10
                BackButton {
                    tint: "white"
                    objectName: "kugou-collection-back"
                    anchors.left: parent.left
                    onClicked: view.backRequested()
                }
                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: view.playlist ? 176 : 232
                    height: 176
                    Rectangle {
                        // The record half pulled out of the album's sleeve.
                        visible: !view.playlist
                        x: 78; y: 18 + 21
                        width: 120; height: 120; radius: 60
                        color: "#151515"
                        border.color: "#2A2A2A"; border.width: 10
                        Rectangle { anchors.centerIn: parent; width: 30; height: 30; radius: 15; color: "#E6B07A" }
                    }
                    SharedMusicCover {
                        objectName: "kugou-collection-cover"
                        x: 0; y: view.playlist ? 0 : 7
                        size: view.playlist ? 176 : 162
                        cornerRadius: 10
                        title: view.controller.displayTitle
                        source: !view.controller.usesDefaultCover && KugouScreenRules.isWebImage(view.controller.cover) ? view.controller.cover : ""
                    }
                }
                Text {
                    id: titleText
                    objectName: "kugou-collection-title"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: view.ui(view.controller.displayTitle)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                ItemDelegate {
                    focusPolicy: Qt.TabFocus
                    objectName: "kugou-collection-singer"
                    visible: !view.playlist
                    anchors.horizontalCenter: parent.horizontalCenter
                    padding: 2
                    background: Item {}
                    onClicked: view.controller.openSinger()
                    contentItem: Row {
                        spacing: 8
                        Rectangle {
                            width: 22; height: 22; radius: 11
                            color: KugouScreenRules.avatarColor(view.controller.displayArtist)
                            Text {
                                objectName: "kugou-collection-singer-letter"
                                anchors.centerIn: parent
                                text: view.controller.artist.trim().length > 0 ? view.controller.artist.trim().charAt(0) : view.ui("歌")
                                color: "white"
                                font.pixelSize: 11
                            }
                        }
                        Text {
                            text: view.ui(view.controller.displayArtist)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.85)
                            font.pixelSize: 14
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    visible: !view.playlist && (view.controller.shownQuality.length > 0 || view.controller.publishTime.trim().length > 0)
                    KugouCollectionQualityTag { label: view.controller.shownQuality; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: view.controller.publishTime.trim()
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "kugou-collection-intro"
                    width: parent.width
                    visible: view.controller.intro.trim().length > 0
                    horizontalAlignment: Text.AlignHCenter
                    text: view.controller.intro.trim()
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: view.playlist ? 2 : 1
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 13
                }
                Item {
                    width: parent.width
                    height: 46
                    Row {
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        spacing: 6
                        ToolButton {
                            objectName: "kugou-collection-favorite"
                            visible: view.controller.showFavoriteActions
                            text: view.controller.favorite ? "\u2665" : "\u2661"
                            font.pixelSize: 24
                            palette.buttonText: view.controller.favorite ? "#E6B07A" : "white"
                            Accessible.name: view.ui(view.controller.favorite ? "取消收藏" : "收藏")
                            onClicked: view.controller.toggleFavorite()
                        }
                        ToolButton {
                            objectName: "kugou-collection-more"
                            text: "\u22EF"
                            font.pixelSize: 24
                            palette.buttonText: "white"
                            Accessible.name: S.more
                            onClicked: view.controller.openMore()
                        }
                        ToolButton {
                            objectName: "kugou-collection-sort"
                            visible: view.offersSort
                            text: "\u21C5"
                            font.pixelSize: 22
                            palette.buttonText: "white"
                            Accessible.name: view.ui("排序")
                            onClicked: view.sortRequested()
                        }
                    }
                    RoundButton {
                        objectName: "kugou-collection-play-all"
                        // Clear of the floating volume button's lane, as the song rows under it are.
                        anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                        width: 46; height: 46
                        text: "\u25B6"
                        font.pixelSize: 18
                        palette.button: "#E6B07A"
                        palette.buttonText: "#050505"
                        // Nothing to play over a list that failed, is empty or still loads.
                        enabled: view.controller.list.canPlayAll
                        opacity: enabled ? 1 : 0.4
                        Accessible.name: view.ui("播放全部")
                        onClicked: view.controller.playAll()
                    }
                }
            }
            KugouSpinner {
                objectName: "kugou-collection-loading"
                anchors { horizontalCenter: parent.horizontalCenter; top: heroColumn.bottom; topMargin: 60 }
                visible: view.empty && view.loadState.loading
                running: visible
            }
            Column {
                anchors { left: parent.left; right: parent.right; top: heroColumn.bottom; topMargin: 60; margins: 24 }
                spacing: 12
                visible: view.empty && !view.loadState.loading
                readonly property bool failed: view.loadState.failed || view.loadState.signedOut
                Text {
                    objectName: "kugou-collection-status"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: parent.failed ? view.loadState.message : view.ui(view.controller.emptyText)
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 14
                }
                Button {
                    objectName: "kugou-collection-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: parent.failed
                    text: view.ui("重试")
                    flat: true
                    onClicked: view.controller.reload()
                }
            }
        }
        footer: StreamingMoreFooter {
            width: list.width
            rows: view.model
            page: view.controller.list
            prefix: "kugou-collection"
            accent: "#E6B07A"
            textColor: Qt.rgba(1, 1, 1, 0.6)
            loadingHeight: 40
            loadingComponent: Item { KugouSpinner { anchors.centerIn: parent; width: 24; height: 24; running: visible } }
        }
        delegate: ItemDelegate {
            id: rowItem
            focusPolicy: Qt.TabFocus
            objectName: "kugou-collection-row-" + index
            required property int index
            required property string title
            required property string cover
            required property string quality
            required property string mark
            required property var record
            readonly property bool playing: mark === "playing"
            readonly property bool preparing: mark === "preparing"
            width: ListView.view.width
            height: 62
            leftPadding: 16
            rightPadding: 8
            background: Rectangle { color: rowItem.down ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
            onClicked: view.controller.play(index)
            contentItem: Item {
                Item {
                    id: lead
                    objectName: "kugou-collection-row-lead"
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: view.playlist ? 44 : 28
                    height: view.playlist ? 44 : 28
                    Text {
                        anchors.centerIn: parent
                        visible: !view.playlist && !rowItem.playing && !rowItem.preparing
                        text: rowItem.record.number || ""
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 14
                    }
                    KugouPlayingEqIndicator {
                        objectName: "kugou-collection-row-playing"
                        anchors.centerIn: parent
                        visible: !view.playlist && rowItem.playing
                        size: 18
                    }
                    SharedMusicCover {
                        anchors.fill: parent
                        visible: view.playlist
                        size: 44
                        cornerRadius: 6
                        title: (rowItem.record.album || "").length > 0 ? rowItem.record.album : rowItem.title
                        source: KugouScreenRules.isWebImage(rowItem.cover) ? rowItem.cover : ""
                    }
                    KugouPlayingCoverOverlay {
                        objectName: "kugou-collection-row-playing-cover"
                        anchors.fill: parent
                        radius: 6
                        visible: view.playlist && rowItem.playing
                        size: 18
                    }
                    Rectangle {
                        // The tapped song's play, until the player has it.
                        objectName: "kugou-collection-row-preparing"
                        anchors.fill: parent
                        radius: 6
                        visible: rowItem.preparing
                        color: view.playlist ? Qt.rgba(0, 0, 0, 0.55) : "transparent"
                        StreamingPreparingMark {
                            anchors.centerIn: parent
                            color: "#E6B07A"
                        }
                    }
                }
                Column {
                    anchors { left: lead.right; leftMargin: 12; right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    StreamingRowText {
                        objectName: "kugou-collection-row-title"
                        width: parent.width
                        text: rowItem.title || "-"
                        color: rowItem.preparing ? "#E6B07A" : rowItem.playing ? "#FFD2A6" : "white"
                        font.pixelSize: 15
                    }
                    Item {
                        // Anchored, not a Row: a width taken from the Row's own x never settles when the window mirrors.
                        width: parent.width
                        height: Math.max(qualityTag.known ? qualityTag.height : 0, singerLine.implicitHeight)
                        KugouCollectionQualityTag {
                            id: qualityTag
                            label: rowItem.quality
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        }
                        StreamingRowText {
                            id: singerLine
                            anchors {
                                left: qualityTag.known && qualityTag.width > 0 ? qualityTag.right : parent.left
                                leftMargin: qualityTag.visible && qualityTag.width > 0 ? 6 : 0
                                right: parent.right
                                verticalCenter: parent.verticalCenter
                            }
                            text: (rowItem.record.singer || "").length > 0 ? rowItem.record.singer : view.ui("未知歌手")
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 12
                        }
                    }
                }
                ToolButton {
                    id: more
                    objectName: "kugou-collection-row-more"
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                    text: "\u22EE"
                    opacity: 0.6
                    palette.buttonText: "white"
                    Accessible.name: S.more
                    onClicked: view.controller.list.openMore(rowItem.index)
                }
            }
        }
    }

    Rectangle {
        // The pinned bar: shown once the header's title reaches the top.
        id: pinned
        objectName: "kugou-collection-pinned-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: "#050505"
        readonly property bool shown: list.headerItem !== null && list.contentY - list.originY > 56 + 176 + 20
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        BackButton {
            tint: "white"
            objectName: "kugou-collection-pinned-back"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            onClicked: view.backRequested()
        }
        Text {
            objectName: "kugou-collection-pinned-title"
            anchors { left: parent.left; right: parent.right; leftMargin: 60; rightMargin: 60; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: view.ui(view.controller.displayTitle)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
    }
}
