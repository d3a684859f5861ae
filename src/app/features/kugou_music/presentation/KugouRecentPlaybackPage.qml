import QtQuick
import QtQuick.Controls
import Vessany

// The account's recent plays, newest first, in one answer kept five minutes; a pull asks again.
Item {
    id: page
    objectName: "kugou-recent-playback-page"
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
        kind: "recentPlays"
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
        title: S.message("kugouRecentPlayedWithCount", [controller.total], S.localeName)
        onBackRequested: page.handleBack()
    }
    KugouMineListView {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        controller: controller
        rowStyle: "song"
        emptyText: page.ui("暂无最近播放")
        rowSpacing: 10
        bottomSpace: 104
        onRowOpened: index => controller.open(index)
    }
}
