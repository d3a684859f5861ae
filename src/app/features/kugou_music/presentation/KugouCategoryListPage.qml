import QtQuick
import QtQuick.Controls
import Vessany

// All of one category's hot songs or curated albums (its list route,
// fixed by its page route), 20 a page; a song row plays the loaded list from it, an album row
// opens the album.
Item {
    id: page
    objectName: "kugou-category-" + (controller.rowStyle === StreamingRowStyle.Album ? "albums" : "songs") + "-page"
    property string screenName
    property string listRoute
    property string categoryId
    property string categoryName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    StreamingListController {
        id: controller
        route: page.listRoute
        services: KugouMineServices
        given: ({ categoryId: page.categoryId, categoryName: page.categoryName })
        localeName: S.localeName
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }

    KugouSingerListBody {
        anchors.fill: parent
        controller: controller
        sortable: false
        // Already in the window's language: the category named as its tile names it.
        title: controller.title
        namePrefix: "kugou-category"
        onBackRequested: page.handleBack()
    }
}
