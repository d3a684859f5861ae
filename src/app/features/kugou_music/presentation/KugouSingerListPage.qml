import QtQuick
import QtQuick.Controls
import Vessany

// All of one singer's songs or albums (its list route, fixed by its page route), 20 a
// page, in the order the sort sheet chose.
Item {
    id: page
    objectName: "kugou-singer-" + (controller.rowStyle === StreamingRowStyle.Album ? "albums" : "songs") + "-page"
    property string screenName
    property string listRoute
    property string singerId
    property string singerName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    StreamingListController {
        id: controller
        route: page.listRoute
        services: KugouMineServices
        given: ({ singerId: page.singerId, singerName: page.singerName })
        localeName: S.localeName
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }

    KugouSingerListBody {
        anchors.fill: parent
        controller: controller
        onBackRequested: page.handleBack()
    }
}
