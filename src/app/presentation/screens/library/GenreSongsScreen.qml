import QtQuick
import QtQuick.Controls
import Vessany

// One genre of the player's library: its picture, name and count, a Play All
// bar that stays under the app bar once the header scrolled away, and its
// songs a page at a time. A row tap plays the genre from that song; the row
// shows "preparing" until the player confirms; its options act through the
// library's shared song actions.
Item {
    id: page
    objectName: "genre-songs-page"
    property string genreName
    property string genreKey
    property string deviceSn
    property int songCount: 0
    readonly property alias genre: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color secondaryColor: ThemeProvider.isLight ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color panelColor: ThemeProvider.theme === 1 ? "#F4F6FA" : (ThemeProvider.theme === 2 ? "#17181A" : "#15313D")
    readonly property int barHeight: 52
    function handleBack() { navigation.back() }
    function showToast(text, isKey) {
        ToastUtils.show(isKey ? S.message(text, [], S.localeName) : ShellServices.uiText(text, S.localeName))
    }

    GenreSongsController {
        id: controller
        services: LibraryDetailServices
        genreKey: page.genreKey
        onToastRequested: (text, isKey) => page.showToast(text, isKey)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    GifLoadingWidget {
        objectName: "genre-loading"
        anchors.centerIn: parent
        visible: controller.contentState === GenreSongsController.Loading
    }
    ErrorStateView {
        objectName: "genre-error"
        anchors.fill: parent
        anchors.topMargin: page.barHeight
        visible: controller.contentState === GenreSongsController.Error
        title: S.loadFailed
        message: ShellServices.uiText(controller.errorText, S.localeName)
        onRetry: controller.refresh()
    }
    EmptyStateView {
        objectName: "genre-empty"
        anchors.fill: parent
        anchors.topMargin: page.barHeight
        visible: controller.contentState === GenreSongsController.Empty
        preset: "music"
    }

    component PlayAllBar: ItemDelegate {
        id: playBar
        focusPolicy: Qt.TabFocus
        property color panelColor
        property color textColor
        height: 56
        padding: 0
        Accessible.name: S.playAll
        background: Rectangle {
            color: playBar.panelColor
            radius: 16
            // Rounded at the top only: the rows continue below it.
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
        }
        contentItem: Row {
            leftPadding: 20
            spacing: 10
            DacTintedIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                source: "qrc:/Vessany/assets/images/svg/icon_music_library_play.svg"
                tint: "#52C8FF"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: S.playAll
                color: playBar.textColor
                font.pixelSize: 16
                font.weight: Font.Medium
            }
        }
    }

    ListView {
        id: list
        objectName: "genre-songs-list"
        visible: controller.contentState === GenreSongsController.Content
        anchors.fill: parent
        anchors.topMargin: page.barHeight
        bottomMargin: ShellServices.bottomChromeScopeOf(list, list.parent).listEndRoom
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.model
        reuseItems: true
        // Where the header's play bar starts, in content coordinates from the header's top.
        readonly property real playBarOffset: headerItem ? headerItem.playBarY : 0
        readonly property bool playBarPinned: headerItem !== null && contentY - originY > playBarOffset
        header: Column {
            readonly property real playBarY: intro.height + spacing
            width: list.width
            spacing: 16
            Item {
                id: intro
                width: parent.width
                height: 132 + 16 + name.height + 6 + count.height + 8
                Rectangle {
                    id: coverShadow
                    objectName: "genre-cover-frame"
                    // Anchored, so the picture stands at the start of the page, over its title.
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    y: 8
                    width: 132; height: 132
                    radius: 12
                    color: "#2E7D32"
                    // Drawn shadow and picture rounded itself: both renderers draw them.
                    SoftShadow {
                        anchors { fill: parent; topMargin: 4; bottomMargin: -4 }
                        z: -1
                        radius: 12
                        spread: 12
                        color: Qt.rgba(0, 0, 0, 0.3)
                    }
                    Item {
                        anchors.fill: parent
                        Image {
                            id: cover
                            objectName: "genre-cover"
                            anchors.fill: parent
                            visible: false
                            source: controller.detailPicture
                            sourceSize: Qt.size(264, 264)
                            fillMode: Image.PreserveAspectCrop
                        }
                        RoundedLayerMask {
                            objectName: "genre-cover-picture"
                            anchors.fill: parent
                            visible: cover.status === Image.Ready
                            source: cover
                            radius: 12
                            cropsToFill: true
                        }
                        Label {
                            anchors.centerIn: parent
                            visible: cover.status === Image.Error
                            text: "\u266A"
                            color: "white"
                            font.pixelSize: 40
                        }
                    }
                }
                Label {
                    id: name
                    objectName: "genre-title"
                    horizontalAlignment: Text.AlignLeft
                    x: 20
                    y: coverShadow.y + coverShadow.height + 16
                    width: parent.width - 40
                    text: page.genreName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: page.textColor
                    font.pixelSize: 24
                    font.bold: true
                }
                Label {
                    id: count
                    objectName: "genre-song-count"
                    x: 20
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignLeft
                    anchors.top: name.bottom
                    anchors.topMargin: 6
                    text: S.message("songsCountShort", [page.songCount], S.localeName)
                    color: page.secondaryColor
                    font.pixelSize: 15
                }
            }
            PlayAllBar {
                objectName: "genre-play-all"
                width: parent.width
                panelColor: page.panelColor
                textColor: page.textColor
                onClicked: controller.playAll()
                // The pinned copy takes the presses while it shows.
                opacity: list.playBarPinned ? 0 : 1
                enabled: !list.playBarPinned
            }
        }
        delegate: MusicItemWidget {
            id: genreRow
            required property int index
            required property var row
            objectName: "genre-song-" + index
            width: ListView.view.width
            // Read again when the row at this place changes in place.
            music: row.identity !== undefined ? controller.songRecord(index) : ({})
            // A genre's rows show their place in the list where others show the cover.
            showsCover: false
            number: index + 1
            numberColor: page.secondaryColor
            title: row.title
            album: row.artist
            format: row.format
            isFavorite: row.isFavorite
            hasMoreAction: true
            isPreparing: controller.preparingIdentity !== "" && row.identity === controller.preparingIdentity
            onClicked: controller.playRow(index)
            onMoreTapped: songActions.openOptions(controller.songRecord(index))
        }
        footer: Item {
            width: list.width
            height: 60
            BusyIndicator {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: controller.isLoadingMore
                running: visible
            }
            Label {
                objectName: "genre-no-more"
                anchors.centerIn: parent
                visible: !controller.hasMore && !controller.isLoadingMore
                text: S.noMoreData
                color: page.secondaryColor
                font.pixelSize: 14
            }
        }
        onContentYChanged: if (contentY + height >= contentHeight + originY - 200) controller.nearEnd()
        ScrollBar.vertical: ScrollBar {}
    }
    PlayAllBar {
        objectName: "genre-play-all-pinned"
        panelColor: page.panelColor
        textColor: page.textColor
        onClicked: controller.playAll()
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: page.barHeight }
        visible: list.visible && list.playBarPinned
    }
    PullToRefresh {
        target: list
        refreshing: false
        onRefreshRequested: controller.refresh()
    }

    // The shared song actions: options, favourite, play next, queue, playlists, removal.
    LibrarySongActionsHost {
        id: songActions
        rows: controller.model
        deviceSn: page.deviceSn
        onSongRemoved: controller.refresh()
    }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.barHeight
        ToolButton {
            objectName: "genre-back"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.back
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.handleBack()
            BackChevron {
                anchors.centerIn: parent
                width: 22; height: 22
                tint: page.textColor
            }
        }
        Label {
            anchors.centerIn: parent
            text: S.genreDetail
            color: page.textColor
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        ToolButton {
            objectName: "genre-search"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 44; height: 44
            Accessible.name: S.search
            ToolTip.visible: hovered
            ToolTip.text: S.search
            onClicked: AppNavigator.push(page, "SearchHistoryScreen", { bottomBarBehavior: BottomBarBehavior.HideOnScroll })
            DacTintedIcon {
                anchors.centerIn: parent
                width: 22; height: 22
                source: "qrc:/Vessany/assets/images/svg/icon_music_library_search.svg"
                tint: page.textColor
            }
        }
    }
    Keys.onEscapePressed: page.handleBack()
}
