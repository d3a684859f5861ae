import QtQuick
import QtQuick.Controls
import Vessany

// One Kugou category: the hero with its picture and name, six hot songs in
// columns of three and twelve albums; the section headers open the full
// lists. The pinned bar fades in once the name scrolls under the top.
Item {
    id: page
    objectName: "kugou-category-detail-page"
    property string screenName
    property string categoryId
    property string categoryName
    property string categoryImagePath
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouCategoryPageController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        localeName: S.localeName
        categoryId: page.categoryId
        categoryName: page.categoryName
        categoryImagePath: page.categoryImagePath
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "#050505" }
    Flickable {
        id: scroller
        objectName: "kugou-category-detail-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        // A pull past the top reloads, as "重试" does.
        onDragEnded: if (verticalOvershoot < -72) controller.reload()
        Column {
            id: content
            width: scroller.width
            Item {
                id: hero
                width: parent.width
                height: KugouScreenRules.heroHeight(page.width, page.height)
                Rectangle {
                    // Without a picture (or while it fails): slate blue into the page.
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#4A5A78" }
                        GradientStop { position: 1; color: "#0B0D12" }
                    }
                }
                Image {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectCrop
                    verticalAlignment: Image.AlignTop
                    source: controller.heroImage ? controller.categoryImagePath : ""
                    visible: status === Image.Ready
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#0A050505" }
                        GradientStop { position: 1; color: "#FF050505" }
                    }
                }
                BackButton {
                    tint: "white"
                    objectName: "kugou-category-back"
                    // Anchored, so a right-to-left window puts it at the right.
                    anchors { left: parent.left; leftMargin: 8; top: parent.top; topMargin: 10 }
                    onClicked: page.handleBack()
                }
                Text {
                    id: heroName
                    objectName: "kugou-category-name"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16 }
                    horizontalAlignment: Text.AlignLeft  // the reading side, whatever the script
                    text: page.ui(controller.displayName)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 24
                    font.bold: true
                }
            }
            Item {
                width: parent.width
                height: controller.missingId ? Math.max(240, scroller.height - hero.height) : 0
                visible: controller.missingId
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    spacing: 12
                    Text {
                        objectName: "kugou-category-detail-status"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: page.ui("分类信息错误")
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "kugou-category-detail-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: page.ui("重试")
                        flat: true
                        palette.buttonText: "#E6B07A"
                        onClicked: controller.reload()
                    }
                }
            }
            KugouLoadStateView {
                objectName: "kugou-category-detail-state"
                width: parent.width
                height: shows ? Math.max(240, scroller.height - hero.height) : 0
                loadState: controller.detailState
            }
            Column {
                width: parent.width
                visible: !controller.missingId && controller.detailState.loaded
                spacing: 8
                bottomPadding: ShellServices.bottomChromeScopeOf(scroller, scroller.parent).listEndRoomOr(104)
                KugouSingerSectionHeader {
                    objectName: "kugou-category-songs-header"
                    title: page.ui("热门歌曲")
                    onClicked: controller.openSongsPage()
                }
                KugouSingerInlineEmpty {
                    objectName: "kugou-category-songs-empty"
                    shown: controller.songs.count === 0
                    text: page.ui("暂无热门歌曲")
                }
                KugouSongColumns {
                    objectName: "kugou-category-song-columns"
                    visible: controller.songs.count > 0
                    width: parent.width
                    songs: controller.songs
                    namePrefix: "kugou-category"
                    onPlayRequested: row => controller.play(row)
                    onMoreRequested: row => controller.list.openMore(row)
                }
                KugouSingerSectionHeader {
                    objectName: "kugou-category-albums-header"
                    title: page.ui("专辑精选")
                    onClicked: controller.openAlbumsPage()
                }
                KugouSingerInlineEmpty {
                    objectName: "kugou-category-albums-empty"
                    shown: controller.albums.count === 0
                    text: page.ui("暂无专辑")
                }
                Grid {
                    id: albumGrid
                    objectName: "kugou-category-albums"
                    visible: controller.albums.count > 0
                    // The floating buttons' lane, on the side they stand (the anchors mirror with them).
                    anchors { left: parent.left; leftMargin: 16; right: parent.right
                              rightMargin: Math.max(16, ShellServices.bottomChromeScopeOf(albumGrid, albumGrid.parent).trailingLane) }
                    // Two columns on a phone; a wide window keeps cards of a cover's size.
                    columns: Math.max(2, Math.floor((width + 14) / 234))
                    columnSpacing: 14
                    rowSpacing: 14
                    readonly property real cellWidth: (width - (columns - 1) * columnSpacing) / columns
                    Repeater {
                        model: controller.albums
                        delegate: ItemDelegate {
                            id: card
                            focusPolicy: Qt.TabFocus
                            required property int index
                            required property string title
                            required property string cover
                            required property string subtitle
                            objectName: "kugou-category-album-" + index
                            width: albumGrid.cellWidth
                            height: width / 0.72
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
                                    text: card.title.length > 0 ? card.title : "-"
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
                }
            }
        }
    }
    Rectangle {
        // The pinned bar: shown once the hero's name reaches the top.
        objectName: "kugou-category-pinned-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 52
        color: "#050505"
        readonly property bool shown: controller.pinnedBarShown(heroName.y - scroller.contentY, 0)
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }
        BackButton {
            tint: "white"
            id: pinnedBack
            objectName: "kugou-category-pinned-back"
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            onClicked: page.handleBack()
        }
        Text {
            objectName: "kugou-category-pinned-title"
            anchors { left: pinnedBack.right; leftMargin: 6; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignLeft
            text: page.ui(controller.displayName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.pixelSize: 16
            font.bold: true
        }
    }
}
