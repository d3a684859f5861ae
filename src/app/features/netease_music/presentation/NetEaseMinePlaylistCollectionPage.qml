import QtQuick
import Vessany

// The listener's NetEase list in full, pushed by the mine tab with the count it knows.
Item {
    id: page
    objectName: "netease-mine-playlists-page"
    property string screenName
    property string collectionType: "created"
    property int knownCount: 0
    readonly property alias controller: view.controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)

    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    NetEaseMineListView {
        id: view
        anchors.fill: parent
        // Each collection is a list of its own.
        route: ({ created: "NetEaseMineCreatedPlaylists", collected: "NetEaseMineCollectedPlaylists",
                  recommend: "NetEaseMineRecommendedPlaylists" })[page.collectionType] ?? ""
        pullable: false
        knownCount: page.knownCount
        onBack: page.handleBack()
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties || {} })
    }
}
