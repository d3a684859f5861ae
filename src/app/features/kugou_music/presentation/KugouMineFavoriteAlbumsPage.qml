import QtQuick
import QtQuick.Controls
import Vessany

// The account's favourite albums, 40 a page; an album's page reloads the list when it closes.
Item {
    id: page
    objectName: "kugou-mine-favorite-albums-page"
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
        kind: "favoriteAlbums"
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
        title: page.ui("收藏专辑 " + controller.total)
        onBackRequested: page.handleBack()
    }
    KugouMineListView {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        controller: controller
        rowStyle: "album"
        emptyText: S.noFavoriteAlbums
        rowSpacing: 14
        bottomSpace: 24
        onRowOpened: index => controller.open(index)
    }
}
