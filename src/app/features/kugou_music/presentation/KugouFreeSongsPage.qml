import QtQuick
import QtQuick.Controls
import Vessany

// The free-songs zone: a drawn header, the songs as a carousel of cards (a
// tap plays the song with the others still free), and the panel on master
// audio. Read afresh on every visit; the zone the section held shows meanwhile.
Item {
    id: page
    objectName: "kugou-free-songs-page"
    property string screenName
    property streamingRow initialPayload
    property bool autoplay: false
    readonly property alias controller: controller
    // The zone over the list (its read, its title, its one play at a time) and the cards.
    readonly property QtObject zone: controller.aside
    readonly property StreamingRowModel songs: controller.list ? controller.list.rows : null
    readonly property bool loading: songs !== null && songs.state.loading
    readonly property bool failed: songs !== null && songs.state.failed
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    StreamingListController {
        id: controller
        route: "KugouFreeSongsPage"
        services: KugouMineServices
        given: ({ initialPayload: page.initialPayload, autoplay: page.autoplay })
        localeName: S.localeName
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }

    Rectangle { anchors.fill: parent; color: "black" }
    Flickable {
        id: scroller
        objectName: "kugou-free-songs-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        onDragEnded: if (verticalOvershoot < -72 && page.zone) page.zone.reload()
        Column {
            id: content
            width: scroller.width
            spacing: 16
            KugouFreeSongsHeader {
                width: parent.width
                height: Math.min(300, width * 0.56)
            }
            ProgressBar {
                objectName: "kugou-free-songs-loading"
                x: 16
                width: parent.width - 32
                height: 3
                visible: page.loading
                indeterminate: true
            }
            Row {
                x: 16
                spacing: 8
                visible: page.failed
                Text {
                    objectName: "kugou-free-songs-failed"
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.kugouFreeSongsLoadFailed
                    color: "#BDBDBD"
                    font.pixelSize: 13
                }
                Button {
                    objectName: "kugou-free-songs-page-retry"
                    text: S.retry
                    flat: true
                    palette.buttonText: "#E6B07A"
                    onClicked: page.zone.reload()
                }
            }
            Row {
                x: 16
                width: parent.width - 32
                spacing: 10
                Text {
                    id: discs
                    width: Math.min(implicitWidth, parent.width - freeBadge.width - 10)
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.kugouFreeSongsDiscs
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 20
                    font.bold: true
                }
                Rectangle {
                    id: freeBadge
                    anchors.verticalCenter: parent.verticalCenter
                    width: freeText.implicitWidth + 14
                    height: 20
                    radius: 10
                    color: "#F0C48D"
                    Text {
                        id: freeText
                        anchors.centerIn: parent
                        text: S.kugouFreeSongsFreeBadge
                        color: "black"
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }
            Item {
                width: parent.width
                height: 180
                visible: page.songs !== null && !page.loading && !page.failed && page.songs.count === 0
                Text {
                    objectName: "kugou-free-songs-empty"
                    anchors.centerIn: parent
                    text: S.kugouFreeSongsEmpty
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 14
                }
            }
            ListView {
                id: carousel
                objectName: "kugou_free_songs_carousel"
                visible: page.songs !== null && page.songs.count > 0
                width: parent.width
                height: 268
                orientation: ListView.Horizontal
                leftMargin: 16
                rightMargin: 16
                spacing: 10
                clip: true
                model: page.songs
                delegate: KugouMusicSelectedAlbumCard {
                    id: songCard
                    required property string rowId
                    required property string title
                    required property string subtitle
                    required property string cover
                    required property string quality
                    required property var record
                    required property string mark
                    readonly property string songId: rowId
                    objectName: "kugou_free_song_" + songId
                    playKey: "kugou_free_song_play_" + songId
                    item: ({ title: songCard.title, intro: songCard.subtitle,
                             image: KugouScreenRules.isWebImage(songCard.cover) ? songCard.cover : "" })
                    enabled: page.zone !== null && !page.zone.busy && !page.loading
                    onClicked: page.zone.play(songId)
                    onPlay: page.zone.play(songId)
                    KugouPlayingCoverOverlay {
                        objectName: "kugou_free_song_playing_" + songCard.songId
                        anchors.fill: parent
                        radius: 10
                        visible: songCard.mark === "playing"
                        size: 28
                    }
                    Rectangle {
                        objectName: "kugou_free_song_preparing_" + songCard.songId
                        anchors.fill: parent
                        radius: 10
                        visible: songCard.mark === "preparing"
                        color: Qt.rgba(0, 0, 0, 0.55)
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 28; height: 28
                            running: visible
                            palette.dark: "#E6B07A"
                        }
                    }
                    KugouPlaybackQualityBadge {
                        anchors { right: parent.right; top: parent.top; margins: 12 }
                        visible: songCard.record.badge.length > 0
                        type: songCard.record.badge
                        badgeScale: 0.8
                    }
                    Rectangle {
                        // A label no badge stands for: the label itself.
                        anchors { right: parent.right; top: parent.top; margins: 12 }
                        visible: songCard.record.badge.length === 0 && songCard.quality.length > 0
                        width: chipText.implicitWidth + 10
                        height: 18
                        radius: 4
                        color: "#F0C48D"
                        Text {
                            id: chipText
                            objectName: "kugou_free_song_quality_" + songCard.songId
                            anchors.centerIn: parent
                            // The platform's label is Chinese; it reads in the user's language.
                            text: page.ui(songCard.quality)
                            textFormat: Text.PlainText
                            color: "black"
                            font.pixelSize: 10
                            font.bold: true
                        }
                    }
                }
            }
            KugouFreeSongsMasterPanel {
                objectName: "kugou_free_songs_master_panel"
                x: 16
                // A wide window keeps the figure at a phone's scale.
                width: Math.min(parent.width - 32, 560)
                description: page.zone ? page.zone.highlighted(S.kugouFreeSongsMasterIntro, S.kugouFreeSongsMasterHighlight) : ""
            }
            Item { width: 1; height: 110 }
        }
    }
    BackButton {
        tint: "white"
        objectName: "kugou_free_songs_back"
        // Anchored, so it stands on the reading side in a mirrored layout.
        anchors { left: parent.left; top: parent.top; margins: 8 }
        onClicked: page.handleBack()
    }
}
