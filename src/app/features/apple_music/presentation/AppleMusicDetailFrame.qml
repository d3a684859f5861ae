import QtQuick
import QtQuick.Controls
import Vessany

// An Apple Music album's or playlist's page: the cover, title and artist or
// curator over a dark gradient, play all, shuffle and add, then the tracks.
// The controller decides; this draws and forwards presses.
Item {
    id: page
    property string screenName
    property var item: ({})
    // "album" or "playlist"
    property string kind: "album"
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
        // A page not built yet takes no properties.
        const built = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") < 0
        AppNavigator.push(page, route, { properties: built ? properties : {} })
    }

    AppleMusicDetailPageController {
        id: controller
        screens: AppleMusicScreens
        kind: page.kind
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
    // The cover's colours fading to black.
    CoverToBlackGradientBackground {
        objectName: "am-detail-background"
        anchors.fill: parent
        paletteColors: controller.coverColors
    }

    Item {
        id: bar
        z: 2
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        ToolButton {
            objectName: "am-detail-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: S.back
            contentItem: AppleMusicGlyph { kind: "back"; width: 20; height: 20 }
            onClicked: page.handleBack()
        }
        ToolButton {
            objectName: "am-detail-more"
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            width: 48; height: 48
            Accessible.name: ShellServices.uiText("更多", S.localeName)
            contentItem: AppleMusicGlyph { kind: "more"; width: 20; height: 20 }
            onClicked: controller.openMore()
        }
    }

    ListView {
        id: list
        objectName: "am-detail-list"
        // Rows keep their more icon clear of the floating volume button, less the rows' own padding.
        readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(list, list.parent).trailingLane - 12)
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.rows
        header: Column {
            width: list.width
            spacing: 12
            Item { width: 1; height: 4 }
            Rectangle {
                id: cover
                readonly property real side: Math.max(0, Math.min(list.width - 36, 260))
                anchors.horizontalCenter: parent.horizontalCenter
                width: side; height: side
                radius: 12
                clip: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#3a3b40" }
                    GradientStop { position: 1; color: "#111114" }
                }
                AppleMusicGlyph {
                    anchors.centerIn: parent
                    width: cover.side * 0.3; height: width
                    kind: page.kind === "playlist" ? "queue" : "album"
                    visible: coverImage.status !== Image.Ready
                }
                Image {
                    id: coverImage
                    objectName: "am-detail-cover"
                    anchors.fill: parent
                    source: controller.coverUrl ? RoundedCoverImages.source(controller.coverUrl, 12, cover.side) : ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
            }
            Text {
                objectName: "am-detail-title"
                anchors { left: parent.left; right: parent.right; leftMargin: 18; rightMargin: 18 }
                text: controller.title
                textFormat: Text.PlainText
                color: "white"; font.pixelSize: 24; font.bold: true
                elide: Text.ElideRight; maximumLineCount: 1
            }
            Text {
                objectName: "am-detail-subtitle"
                anchors { left: parent.left; right: parent.right; leftMargin: 18; rightMargin: 18 }
                text: ShellServices.uiText(controller.subtitleLine, S.localeName)
                textFormat: Text.PlainText
                color: page.kind === "album" ? controller.accent : "#8e8e93"
                font.pixelSize: 16; font.weight: Font.Medium
                elide: Text.ElideRight; maximumLineCount: 1
                // An album's artist line opens the artist; a playlist's names no one.
                PressArea {
                    objectName: "am-detail-subtitle-link"
                    anchors.fill: parent
                    enabled: page.kind !== "playlist"
                    Accessible.role: Accessible.Link
                    Accessible.name: parent.text
                    onClicked: controller.openArtist()
                }
            }
            // Anchored, so a right-to-left window mirrors the row whole.
            Item {
                anchors { left: parent.left; right: parent.right; leftMargin: 18; rightMargin: 18 }
                height: 44
                Button {
                    id: playAll
                    objectName: "am-detail-play-all"
                    anchors.left: parent.left
                    // 122 wide unless the language's words need more.
                    width: Math.max(122, playAllLabel.implicitWidth + 36); height: 44
                    // Nothing to play until the tracks are there.
                    enabled: controller.list.canPlayAll
                    opacity: enabled ? 1 : 0.45
                    onClicked: controller.playAll()
                    background: Rectangle { radius: 22; color: controller.accent; opacity: playAll.down ? 0.8 : 1 }
                    contentItem: Row {
                        id: playAllLabel
                        spacing: 6
                        anchors.centerIn: parent
                        Text { text: "\u25B6"; color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            objectName: "am-detail-play-all-text"
                            text: ShellServices.uiText("播放全部", S.localeName)
                            color: "white"; font.pixelSize: 15; anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                ToolButton {
                    objectName: "am-detail-shuffle"
                    visible: controller.showsShuffle
                    anchors { left: playAll.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 44; height: 44
                    Accessible.name: ShellServices.uiText("随机播放", S.localeName)
                    onClicked: controller.shuffle()
                    contentItem: Text { text: "\u21C4"; color: "white"; font.pixelSize: 22
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                }
                ToolButton {
                    objectName: "am-detail-add"
                    // Clear of the floating volume button's lane, as the song rows under it are.
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                    width: 44; height: 44
                    Accessible.name: ShellServices.uiText("添加到资料库", S.localeName)
                    onClicked: controller.addToLibrary()
                    contentItem: Text { text: "+"; color: "white"; font.pixelSize: 26
                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                }
            }
            Item {
                width: parent.width
                height: controller.bodyState === "rows" ? 4 : 160
                StreamingStateView {
                    anchors.fill: parent
                    loadState: controller.state
                    accent: controller.accent
                    loadingComponent: Item {
                        AccentSpinner {
                            objectName: "am-detail-loading"
                            anchors.centerIn: parent
                            running: visible
                            accent: controller.accent
                        }
                    }
                    emptyComponent: Item {
                        Text {
                            objectName: "am-detail-empty"
                            anchors.centerIn: parent
                            text: ShellServices.uiText(controller.emptyText, S.localeName)
                            color: Qt.rgba(1, 1, 1, 0.7)
                        }
                    }
                    failedComponent: Item {
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 36
                            spacing: 8
                            Text {
                                objectName: "am-detail-error"
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: ShellServices.uiText(controller.errorText, S.localeName)
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.8)
                            }
                            AppleMusicTextButton {
                                objectName: "am-detail-retry"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShellServices.uiText("重试", S.localeName)
                                tint: controller.accent
                                onClicked: controller.state.retry()
                            }
                        }
                    }
                    signedOutComponent: failedComponent
                }
            }
        }
        delegate: ItemDelegate {
            id: row
            required property int index
            required property string title
            required property string subtitle
            required property string cover
            required property var record
            required property string mark
            objectName: "am-detail-row-" + index
            // The song the player plays now, by the id the player reports; a tapped one prepares first.
            readonly property bool playing: mark === "playing"
            readonly property bool preparing: mark === "preparing"
            width: list.width
            height: page.kind === "playlist" ? 70 : 62
            onClicked: controller.playAt(index)
            background: Rectangle { color: row.down ? "#1AFFFFFF" : "transparent" }
            contentItem: Item {
                Text {
                    id: position
                    width: 28
                    visible: page.kind !== "playlist"
                    anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
                    horizontalAlignment: Text.AlignHCenter
                    text: row.playing || row.preparing ? "" : row.index + 1
                    color: "#8e8e93"; font.pixelSize: 14
                    AppleMusicPlaybackMark {
                        objectName: row.preparing ? "am-detail-row-preparing-" + row.index : "am-detail-row-playing-" + row.index
                        anchors.fill: undefined
                        anchors.centerIn: parent
                        width: 22; height: 22
                        visual: row.mark
                        spinner: 22
                        accent: controller.accent
                        veil: "transparent"
                        bars: 16
                        barColor: controller.accent
                    }
                }
                Rectangle {
                    id: trackCover
                    visible: page.kind === "playlist"
                    anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 50; height: 50; radius: 6
                    clip: true
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#3a3b40" }
                        GradientStop { position: 1; color: "#111114" }
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: trackImage.status !== Image.Ready
                        text: row.record.letter
                        textFormat: Text.PlainText
                        color: "white"; font.pixelSize: 14; font.bold: true
                    }
                    Image {
                        id: trackImage
                        anchors.fill: parent
                        source: page.kind === "playlist" && row.cover
                                ? RoundedCoverImages.source(row.cover, 6, 50) : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        visible: status === Image.Ready
                    }
                    AppleMusicPlaybackMark {
                        objectName: row.preparing ? "am-detail-row-preparing-" + row.index : "am-detail-row-playing-" + row.index
                        visible: page.kind === "playlist" && (row.playing || row.preparing)
                        visual: row.mark
                        veil: "#B3000000"
                        spinner: 20
                        bars: 18
                        accent: controller.accent
                    }
                }
                Column {
                    anchors { left: page.kind === "playlist" ? trackCover.right : position.right; leftMargin: 10
                              right: duration.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    Text {
                        objectName: "am-detail-row-title-" + row.index
                        width: parent.width
                        text: row.title
                        textFormat: Text.PlainText
                        color: row.playing ? controller.accent : "white"; font.pixelSize: 16; font.weight: Font.Medium
                        elide: Text.ElideRight; maximumLineCount: 1
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        text: row.subtitle
                        textFormat: Text.PlainText
                        color: "#8e8e93"; font.pixelSize: 13
                        elide: Text.ElideRight; maximumLineCount: 1
                    }
                }
                Text {
                    id: duration
                    anchors { right: more.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                    text: row.record.duration
                    color: "#8e8e93"; font.pixelSize: 13
                }
                ToolButton {
                    id: more
                    objectName: "am-detail-row-more-" + row.index
                    anchors { right: parent.right; rightMargin: list.rowLane; verticalCenter: parent.verticalCenter }
                    width: 40; height: 40
                    Accessible.name: ShellServices.uiText("更多", S.localeName)
                    onClicked: controller.trackMore(row.index)
                    contentItem: AppleMusicGlyph { kind: "more"; width: 18; height: 18; tint: "#8e8e93" }
                }
            }
        }
        footer: Item { width: 1; height: 96 }
    }
    PullToRefresh {
        target: list
        refreshing: controller.state.loading
        accent: controller.accent
        onRefreshRequested: controller.reload()
    }

    AppleMusicSongActionSheet { controller: page.controller.sheet }
    AppleMusicPlaylistPickerSheet { controller: page.controller.sheet }
    AppleMusicSnackBar { controller: page.controller.sheet }
}
