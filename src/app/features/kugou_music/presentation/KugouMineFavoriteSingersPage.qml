import QtQuick
import QtQuick.Controls
import Vessany

// The singers the account follows, 50 a page; a singer's page reloads the list when it closes.
Item {
    id: page
    objectName: "kugou-mine-favorite-singers-page"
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
        kind: "favoriteSingers"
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
        title: page.ui("收藏歌手(" + controller.total + ")")
        onBackRequested: page.handleBack()
    }
    KugouMineListView {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        controller: controller
        rowStyle: "singer"
        emptyText: page.ui("暂无收藏歌手")
        rowSpacing: 12
        bottomSpace: 24
        onRowOpened: index => controller.open(index)
    }
}
