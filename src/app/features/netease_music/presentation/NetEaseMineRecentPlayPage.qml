import QtQuick
import Vessany

// The listener's NetEase list in full, pushed by the mine tab with the count it knows.
Item {
    id: page
    objectName: "netease-mine-songs-page"
    property string screenName
    property string listKind: "recent"
    property int knownCount: 0
    readonly property alias controller: view.controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)

    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    NetEaseMineListView {
        id: view
        anchors.fill: parent
        route: ({ recent: "NetEaseMineRecentSongs", liked: "NetEaseMineLikedSongs" })[page.listKind] ?? ""
        knownCount: page.knownCount
        onBack: page.handleBack()
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties || {} })
    }
}
