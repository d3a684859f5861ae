import QtQuick
import QtQuick.Controls
import Vessany

// One Kugou album: its header, its songs 20 a page, plays and the queue on the player.
Item {
    id: page
    objectName: "kugou-album-detail-page"
    property string screenName
    property string albumId
    property string albumTitle
    property string albumImagePath
    property string artistName
    property string publishTime
    property string qualityLabel
    property string intro
    property string albumExtraId
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouCollectionPageController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        artwork: DeviceCoverArtworkSource
        kind: "album"
        collectionId: page.albumId.trim()
        extraId: page.albumExtraId
        title: page.albumTitle.trim()
        cover: page.albumImagePath.trim()
        artist: page.artistName.trim()
        publishTime: page.publishTime.trim()
        qualityLabel: page.qualityLabel.trim()
        intro: page.intro.trim()
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    Component.onCompleted: controller.start()

    KugouCollectionDetailView {
        anchors.fill: parent
        controller: controller
        onBackRequested: page.handleBack()
    }
}
