import QtQuick
import QtQuick.Controls
import Vessany

// One Kugou singer: the hero (picture, name, number of songs, follow,
// play-all), six hot songs in columns of three, twelve albums, the
// introduction; the section headers open the full lists.
Item {
    id: page
    objectName: "kugou-singer-detail-page"
    property string screenName
    property string singerId
    property string singerName
    property string singerImagePath
    property string imageUrl      // the name some openers give the picture
    property string intro
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouSingerPageController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        singerId: page.singerId
        singerName: page.singerName
        imageUrl: page.singerImagePath.length > 0 ? page.singerImagePath : page.imageUrl
        intro: page.intro
        localeName: S.localeName
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "#050505" }
    Flickable {
        id: scroller
        objectName: "kugou-singer-detail-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 104
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        Column {
            id: content
            width: scroller.width
            Item {
                id: hero
                width: parent.width
                height: KugouScreenRules.heroHeight(page.width, page.height)
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#6A4D65" }
                        GradientStop { position: 0.5; color: "#352A33" }
                        GradientStop { position: 1; color: "#0A0909" }
                    }
                }
                Image {
                    id: heroImage
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    verticalAlignment: Image.AlignTop
                    source: KugouScreenRules.isWebImage(controller.imageUrl) ? controller.imageUrl : ""
                    visible: status === Image.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#0A000000" }
                        GradientStop { position: 0.36; color: "#40000000" }
                        GradientStop { position: 0.82; color: "#DD080808" }
                        GradientStop { position: 1; color: "#FF050505" }
                    }
                }
                BackButton {
                    tint: "white"
                    objectName: "kugou-singer-back"
                    // Anchored, so it stands on the reading side in a mirrored layout.
                    anchors { left: parent.left; top: parent.top; margins: 8 }
                    onClicked: page.handleBack()
                }
                Row {
                    // Its play-all keeps clear of the floating volume button's lane, as the song rows under it do.
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16
                              rightMargin: Math.max(16, ShellServices.bottomChromeScopeOf(page, page.parent).trailingLane) }
                    spacing: 10
                    Column {
                        width: parent.width - follow.width - playAll.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Text {
                            id: heroName
                            objectName: "kugou-singer-name"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft  // the reading side, whatever the script
                            text: page.ui(controller.displayName)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 24
                            font.bold: true
                        }
                        Text {
                            objectName: "kugou-singer-total"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            visible: text.length > 0
                            text: page.ui(controller.songTotalText)
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 13
                        }
                    }
                    RoundButton {
                        id: follow
                        objectName: "kugou-singer-follow"
                        width: 38; height: 38
                        anchors.verticalCenter: parent.verticalCenter
                        text: controller.followed ? "\u2665" : "\u2661"
                        font.pixelSize: 20
                        palette.button: Qt.rgba(1, 1, 1, 0.12)
                        palette.buttonText: controller.followed ? "#E6B07A" : "white"
                        Accessible.name: page.ui(controller.followed ? "取消关注" : "关注")
                        onClicked: controller.toggleFollow()
                    }
                    RoundButton {
                        id: playAll
                        objectName: "kugou-singer-play-all"
                        width: 52; height: 52
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u25B6"
                        font.pixelSize: 20
                        palette.button: "#E6B07A"
                        palette.buttonText: "#050505"
                        Accessible.name: page.ui("播放全部")
                        // Only over songs to play: never while they load, nor over a failed or empty list.
                        enabled: controller.list.canPlayAll
                        onClicked: controller.playAll()
                    }
                }
            }
            Item {
                width: parent.width
                height: !controller.hasContent ? 240 : 0
                visible: !controller.hasContent
                KugouSpinner {
                    objectName: "kugou-singer-loading"
                    anchors.centerIn: parent
                    visible: controller.detailState.loading
                    running: visible
                }
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    visible: !controller.detailState.loading && controller.errorText.length > 0
                    Text {
                        objectName: "kugou-singer-status"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: page.ui(controller.errorText)
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "kugou-singer-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: page.ui("重试")
                        flat: true
                        palette.buttonText: "#E6B07A"
                        onClicked: controller.reload()
                    }
                }
            }
            Column {
                width: parent.width
                visible: controller.hasContent || (!controller.detailState.loading && controller.errorText.length === 0)
                spacing: 8
                KugouSingerSectionHeader {
                    objectName: "kugou-singer-songs-header"
                    title: page.ui("热门歌曲")
                    onClicked: controller.openSongsPage()
                }
                KugouSingerInlineEmpty { shown: controller.hotSongs.count === 0; text: page.ui("暂无热门歌曲") }
                KugouSongColumns {
                    objectName: "kugou-singer-song-columns"
                    visible: controller.hotSongs.count > 0
                    width: parent.width
                    songs: controller.hotSongs
                    namePrefix: "kugou-singer"
                    onPlayRequested: row => controller.play(row)
                    onMoreRequested: row => controller.list.openMore(row)
                }
                KugouSingerSectionHeader {
                    objectName: "kugou-singer-albums-header"
                    title: page.ui("专辑")
                    onClicked: controller.openAlbumsPage()
                }
                KugouSingerInlineEmpty { shown: controller.albums.count === 0; text: page.ui("暂无专辑") }
                ListView {
                    id: albumCards
                    objectName: "kugou-singer-albums"
                    visible: controller.albums.count > 0
                    // A little more than two cards on a phone; wide windows keep cards of a cover's size.
                    readonly property real cardWidth: Math.min(200, (width - 24) / 2.2)
                    width: parent.width
                    height: cardWidth + 56
                    orientation: ListView.Horizontal
                    clip: true
                    leftMargin: 16
                    spacing: 12
                    model: controller.albums
                    delegate: ItemDelegate {
                        id: card
                        focusPolicy: Qt.TabFocus
                        required property int index
                        required property string title
                        required property string cover
                        required property string subtitle
                        objectName: "kugou-singer-album-" + index
                        width: albumCards.cardWidth
                        height: albumCards.height
                        padding: 0
                        background: Item {}
                        onClicked: controller.openAlbum(index)
                        contentItem: Column {
                            spacing: 6
                            SharedMusicCover {
                                size: card.width
                                cornerRadius: 10
                                title: card.title
                                source: KugouScreenRules.isWebImage(card.cover) ? card.cover : ""
                            }
                            Text {
                                width: card.width
                                horizontalAlignment: Text.AlignLeft
                                text: card.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font.pixelSize: 14
                            }
                            Text {
                                width: card.width
                                horizontalAlignment: Text.AlignLeft
                                text: page.ui(card.subtitle)
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Qt.rgba(1, 1, 1, 0.55)
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                KugouSingerSectionHeader { title: page.ui("歌手介绍"); chevron: false; enabled: false }
                Text {
                    objectName: "kugou-singer-intro"
                    x: 16
                    width: parent.width - 32
                    horizontalAlignment: Text.AlignLeft
                    text: page.ui(controller.displayIntro)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                    lineHeight: 1.3
                }
            }
        }
    }
    Rectangle {
        // The pinned bar: shown once the name scrolls under the top.
        objectName: "kugou-singer-pinned-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: "#050505"
        readonly property bool shown: scroller.contentY > 428 - 16 - 60
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        BackButton {
            tint: "white"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            onClicked: page.handleBack()
        }
        Text {
            anchors { left: parent.left; right: parent.right; leftMargin: 60; rightMargin: 60; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignHCenter
            text: page.ui(controller.displayName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }
    }
}
