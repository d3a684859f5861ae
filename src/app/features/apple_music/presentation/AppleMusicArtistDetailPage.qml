import QtQuick
import QtQuick.Controls
import Vessany

// One Apple Music artist: a round portrait, the name, play all (and shuffle),
// the latest release, twelve songs and two shelves. The controller decides;
// this draws and forwards presses.
Item {
    id: page
    objectName: "am-artist-page"
    property string screenName
    property var item: ({})
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    // Read again once the page stands in its navigator.
    property int scopeProbe: 0
    readonly property QtObject chromeScope: scopeProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null

    function handleBack() {
        if (page.chromeScope) page.chromeScope.closePlayerStreamingOverlayOrPop(page)
        else page.navigation.back()
    }
    function open(route, properties) {
        const built = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") < 0
        AppNavigator.push(page, route, { properties: built ? properties : {} })
    }

    AppleMusicArtistDetailController {
        id: controller
        screens: AppleMusicScreens
        item: page.item
        onOpenRoute: (route, properties) => page.open(route, properties)
        Component.onCompleted: controller.list.localeName = Qt.binding(() => S.localeName)
        onToast: (key, text) => ToastUtils.show(key !== "" ? S.message(key, [], S.localeName)
                                                           : ShellServices.uiText(text, S.localeName), 2000)
    }
    Component.onCompleted: {
        scopeProbe += 1
        controller.start()
    }

    Rectangle { anchors.fill: parent; color: "black" }
    // The portrait's colours fading to black.
    CoverToBlackGradientBackground {
        objectName: "am-artist-background"
        anchors.fill: parent
        paletteColors: controller.coverColors
    }

    Item {
        id: bar
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        ToolButton {
            objectName: "am-artist-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: S.back
            contentItem: AppleMusicGlyph { kind: "back"; width: 20; height: 20 }
            onClicked: page.handleBack()
        }
        ToolButton {
            objectName: "am-artist-more"
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: ShellServices.uiText("更多", S.localeName)
            contentItem: AppleMusicGlyph { kind: "more"; width: 20; height: 20 }
            onClicked: controller.openMore()
        }
    }

    Flickable {
        id: scroller
        objectName: "am-artist-scroller"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        contentWidth: width
        contentHeight: body.height + 96
        boundsBehavior: Flickable.DragOverBounds
        // Song rows keep their more button clear of the floating volume button.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(scroller, scroller.parent).trailingLane - 12)
        Column {
            id: body
            width: scroller.width
            spacing: 14
            Rectangle {
                id: portrait
                readonly property real side: Math.max(0, Math.min(scroller.width - 36, 260))
                anchors.horizontalCenter: parent.horizontalCenter
                width: side; height: side
                radius: side / 2
                clip: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#3a3b40" }
                    GradientStop { position: 1; color: "#111114" }
                }
                AppleMusicGlyph {
                    anchors.centerIn: parent
                    width: portrait.side * 0.3; height: width
                    kind: "person"
                    visible: portraitImage.status !== Image.Ready
                }
                Image {
                    id: portraitImage
                    anchors.fill: parent
                    source: controller.portraitUrl ? RoundedCoverImages.source(controller.portraitUrl, portrait.side / 2, portrait.side) : ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
            }
            Text {
                objectName: "am-artist-name"
                x: 18; width: parent.width - 36
                horizontalAlignment: Text.AlignHCenter
                text: ShellServices.uiText(controller.name, S.localeName)
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 24; font.bold: true
                elide: Text.ElideRight; maximumLineCount: 1
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                Button {
                    id: playAll
                    objectName: "am-artist-play-all"
                    width: 122; height: 44
                    // Nothing to play until the songs are there.
                    enabled: controller.list.canPlayAll
                    opacity: enabled ? 1 : 0.45
                    onClicked: controller.playAll()
                    background: Rectangle { radius: 22; color: controller.accent; opacity: playAll.down ? 0.8 : 1 }
                    contentItem: Row {
                        spacing: 6
                        anchors.centerIn: parent
                        Text { text: "\u25B6"; color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            text: ShellServices.uiText("播放全部", S.localeName)
                            color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                ToolButton {
                    objectName: "am-artist-shuffle"
                    visible: controller.showsShuffle
                    width: 44; height: 44
                    Accessible.name: ShellServices.uiText("随机播放", S.localeName)
                    onClicked: controller.shuffle()
                    contentItem: Text { text: "\u21C4"; color: "white"; font.pixelSize: 22
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                }
            }
            AccentSpinner {
                objectName: "am-artist-loading"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: controller.bodyState === "loading"
                running: visible
                accent: controller.accent
            }
            Column {
                x: 18; width: parent.width - 36
                spacing: 8
                visible: controller.bodyState === "error"
                Text {
                    objectName: "am-artist-error"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: ShellServices.uiText(controller.errorText, S.localeName)
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                AppleMusicTextButton {
                    objectName: "am-artist-retry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: ShellServices.uiText("重试", S.localeName)
                    tint: controller.accent
                    onClicked: controller.reload()
                }
            }
            Column {
                width: parent.width
                spacing: 14
                visible: controller.bodyState === "sections"

                // The latest release.
                Column {
                    x: 18; width: parent.width - 36
                    spacing: 8
                    visible: controller.latestRelease.valid
                    Row {
                        spacing: 8
                        Text { text: ShellServices.uiText("最新发布", S.localeName); color: "white"; font.pixelSize: 18; font.bold: true
                            anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "am-artist-release-date"
                            anchors.verticalCenter: parent.verticalCenter
                            text: controller.latestRelease.record ? controller.latestRelease.record.date : ""
                            color: "#8e8e93"; font.pixelSize: 13
                        }
                    }
                    ItemDelegate {
                        objectName: "am-artist-latest"
                        width: parent.width
                        height: 54
                        onClicked: controller.openLatestRelease()
                        background: Rectangle { radius: 8; color: parent.down ? "#26FFFFFF" : "#14FFFFFF" }
                        contentItem: Row {
                            spacing: 10
                            leftPadding: 8
                            AppleMusicSongCover {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 36; height: 36
                                url: controller.latestRelease.cover
                                glyph: "note"
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 36 - 40
                                Text { width: parent.width; text: controller.latestRelease.title; textFormat: Text.PlainText
                                    color: "white"; font.pixelSize: 15; elide: Text.ElideRight; maximumLineCount: 1 }
                                Text { width: parent.width; text: controller.latestRelease.subtitle; textFormat: Text.PlainText
                                    color: "#8e8e93"; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1 }
                            }
                            AppleMusicGlyph { anchors.verticalCenter: parent.verticalCenter; kind: "chevron"; width: 16; height: 16
                                tint: "#8e8e93" }
                        }
                    }
                }

                // The songs.
                Column {
                    x: 18; width: parent.width - 36
                    spacing: 6
                    Text { text: ShellServices.uiText("歌曲排行", S.localeName); color: "white"; font.pixelSize: 18; font.bold: true }
                    Text {
                        visible: controller.songRows.count === 0
                        text: ShellServices.uiText("暂无内容", S.localeName)
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                    Repeater {
                        model: controller.songRows
                        delegate: ItemDelegate {
                            id: songRow
                            required property int index
                            required property string title
                            required property string subtitle
                            required property string cover
                            required property var record
                            required property string mark
                            objectName: "am-artist-song-" + index
                            // The song the player plays now, by the id the player reports; a tapped one prepares first.
                            readonly property bool playing: mark === "playing"
                            readonly property bool preparing: mark === "preparing"
                            width: parent.width
                            height: 58
                            onClicked: controller.playAt(index)
                            background: Rectangle { radius: 8; color: songRow.down ? "#26FFFFFF" : "#0DFFFFFF" }
                            contentItem: Item {
                                AppleMusicSongCover {
                                    id: songCover
                                    anchors { left: parent.left; leftMargin: 2; verticalCenter: parent.verticalCenter }
                                    width: 54; height: 54
                                    url: songRow.cover
                                    letter: songRow.record.letter
                                    AppleMusicPlaybackMark {
                                        objectName: songRow.preparing ? "am-artist-song-preparing-" + songRow.index
                                                                      : "am-artist-song-playing-" + songRow.index
                                        cornerRadius: 6
                                        visual: songRow.mark
                                        veil: "#B3000000"
                                        spinner: 20
                                        bars: 18
                                        accent: controller.accent
                                    }
                                }
                                Column {
                                    anchors { left: songCover.right; leftMargin: 10; right: songMoreButton.left; rightMargin: 6
                                              verticalCenter: parent.verticalCenter }
                                    Text { objectName: "am-artist-song-title-" + songRow.index
                                        width: parent.width; text: songRow.title; textFormat: Text.PlainText
                                        color: songRow.playing ? controller.accent : "white"
                                        font.pixelSize: 15; elide: Text.ElideRight; maximumLineCount: 1 }
                                    Text { width: parent.width; text: songRow.subtitle; textFormat: Text.PlainText
                                        color: "#8e8e93"; font.pixelSize: 12; elide: Text.ElideRight; maximumLineCount: 1 }
                                }
                                ToolButton {
                                    id: songMoreButton
                                    objectName: "am-artist-song-more-" + songRow.index
                                    anchors { right: parent.right; rightMargin: scroller.rowLane; verticalCenter: parent.verticalCenter }
                                    width: 40; height: 40
                                    Accessible.name: ShellServices.uiText("更多", S.localeName)
                                    onClicked: controller.list.openMore(songRow.index)
                                    contentItem: AppleMusicGlyph { kind: "more"; width: 18; height: 18; tint: "#8e8e93" }
                                }
                            }
                        }
                    }
                }

                // The two shelves.
                Repeater {
                    model: [{ key: "albums", title: "代表专辑" }, { key: "related", title: "代表作品" }]
                    delegate: Column {
                        id: shelf
                        required property var modelData
                        readonly property StreamingRowModel cards: modelData.key === "albums" ? controller.albums : controller.related
                        x: 18; width: body.width - 36
                        spacing: 8
                        visible: cards.count > 0
                        Text { text: ShellServices.uiText(shelf.modelData.title, S.localeName); color: "white"
                            font.pixelSize: 18; font.bold: true }
                        ListView {
                            objectName: "am-artist-shelf-" + shelf.modelData.key
                            width: parent.width
                            height: 204
                            orientation: ListView.Horizontal
                            spacing: 12
                            clip: true
                            model: shelf.cards
                            delegate: ItemDelegate {
                                id: card
                                required property int index
                                required property string title
                                required property string subtitle
                                required property string cover
                                objectName: "am-artist-card-" + shelf.modelData.key + "-" + index
                                width: 140; height: 204
                                padding: 0
                                onClicked: controller.openShelfItem(shelf.modelData.key, index)
                                background: null
                                contentItem: Column {
                                    spacing: 6
                                    AppleMusicSongCover {
                                        width: 140; height: 140
                                        radius: 12
                                        url: card.cover
                                        glyph: "album"
                                    }
                                    Text { width: 140; text: ShellServices.uiText(card.title, S.localeName)
                                        textFormat: Text.PlainText; color: "white"; font.pixelSize: 14
                                        elide: Text.ElideRight; maximumLineCount: 1 }
                                    Text { width: 140; text: ShellServices.uiText(card.subtitle, S.localeName)
                                        textFormat: Text.PlainText; color: "#8e8e93"; font.pixelSize: 12
                                        elide: Text.ElideRight; maximumLineCount: 1 }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: scroller
        refreshing: controller.state.loading
        accent: controller.accent
        onRefreshRequested: controller.reload()
    }

    AppleMusicSongActionSheet { controller: page.controller.sheet }
    AppleMusicPlaylistPickerSheet { controller: page.controller.sheet }
    AppleMusicSnackBar { controller: page.controller.sheet }
}
