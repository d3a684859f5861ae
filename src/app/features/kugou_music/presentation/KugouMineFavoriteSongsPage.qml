import QtQuick
import QtQuick.Controls
import Vessany

// The account's liked songs, 30 a page; a tap plays the loaded list from that song.
Item {
    id: page
    objectName: "kugou-mine-favorite-songs-page"
    property string screenName
    property int initialTotal: 0
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouMineListController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        kind: "favoriteSongs"
        localeName: S.localeName
        total: page.initialTotal
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
        onOpenRoute: (route, properties, reloads) => {
            const opened = AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.Hidden, properties: properties })
            if (opened && reloads) opened.finished.connect(() => controller.reload())
        }
    }
    Component.onCompleted: controller.reload()

    Rectangle { anchors.fill: parent; color: "#050505" }
    KugouMinePageHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.kugouFavoriteSongsLabel
        onBackRequested: page.handleBack()
    }
    KugouMineListView {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        controller: controller
        rowStyle: "song"
        emptyText: page.ui("暂无收藏歌曲")
        rowSpacing: 10
        bottomSpace: 104
        onRowOpened: index => controller.open(index)
    }
}
