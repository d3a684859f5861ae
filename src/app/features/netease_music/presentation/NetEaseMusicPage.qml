import QtQuick
import QtQuick.Controls
import Vessany

// NetEase Cloud Music's entry: checks the player's login, then the six tabs
// or the sign-in view. Only the shown tab lives; the shell's reset counter
// rebuilds them all on the first tab.
Item {
    id: page
    objectName: "netease-page"
    property string screenName
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property int resetVersion: chromeScope && chromeScope.tabs
                                        ? (chromeScope.tabs.streamingHomeResetVersions[controller.entryKey] || 0) : 0

    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function open(route, properties, options) {
        AppNavigator.push(page, route, Object.assign({ properties: properties || {} }, options || {}))
    }
    // A chart fades in.
    readonly property var chartOptions: ({ motion: AppRouteMotion.Fade })

    NetEaseMusicPageController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "black" }

    NetEaseTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        action: controller.view === "tabs" ? "search" : controller.view === "signIn" ? "refresh" : ""
        onBack: page.handleBack()
        onSearch: page.open("NetEaseSearchPage")
        onRefresh: controller.refresh()
    }

    AccentSpinner {
        objectName: "netease-checking"
        visible: controller.view === "checking"
        running: visible
        anchors.centerIn: parent
        accent: "#E5484D"
    }

    Column {
        objectName: "netease-sign-in"
        visible: controller.view === "signIn"
        anchors { top: topBar.bottom; topMargin: Math.min(190, page.height * 0.18); horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 40, 420)
        spacing: 14
        NetEaseAuthorizePicture { anchors.horizontalCenter: parent.horizontalCenter; width: 210; height: 150 }
        Label {
            objectName: "netease-sign-in-text"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: controller.signInText
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
    }

    Loader {
        id: tabsLoader
        objectName: "netease-tabs-view"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; topMargin: 10; bottom: parent.bottom }
        active: controller.view === "tabs"
        sourceComponent: tabsComponent
        // A raised reset counter builds the tab view anew, back on the first tab.
        property int builtFor: page.resetVersion
        onBuiltForChanged: if (active) { active = false; active = Qt.binding(() => controller.view === "tabs") }
    }

    Component {
        id: tabsComponent
        Item {
            id: tabsView
            readonly property alias currentIndex: swipe.currentIndex
            AppTabBar {
                id: bar
                objectName: "netease-tab-bar"
                anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                width: Math.min(parent.width - 16, implicitWidth)
                labels: controller.tabLabels
                selectedIndex: swipe.currentIndex
                background: Item {}
                spacing: 4
                delegate: TabButton {
                    id: tabButton
                    objectName: "netease-tab-" + index
                    required property int index
                    width: implicitWidth
                    text: bar.labels[index]
                    readonly property real swipePosition: swipe.contentItem ? swipe.contentItem.contentX / Math.max(1, swipe.width) : swipe.currentIndex
                    contentItem: Label {
                        text: tabButton.text
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.weight: tabButton.checked ? Font.Bold : Font.Medium
                        color: controller.tabLabelColor(tabButton.index, tabButton.swipePosition)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: tabButton.checked ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                    }
                    onClicked: swipe.currentIndex = index
                }
            }
            StreamingTabPages {
                id: swipe
                objectName: "netease-tab-pages"
                anchors { left: parent.left; right: parent.right; top: bar.bottom; topMargin: 12; bottom: parent.bottom }
                clip: true
                // The pages stand left to right in every language: mirrored, Qt 6.4's swipe view starts
                // at its far end and crawls back to the page, so a pressed tab is not reached. Each page
                // is mirrored again for its own layout.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                Repeater {
                    model: 6
                    Loader {
                        required property int index
                        LayoutMirroring.enabled: page.LayoutMirroring.enabled
                        LayoutMirroring.childrenInherit: true
                        // Off screen a tab keeps nothing: it is built when shown.
                        active: SwipeView.isCurrentItem
                        sourceComponent: [recommendTab, playlistTab, rankingTab, hifiTab, dolbyTab, mineTab][index]
                    }
                }
            }
            Component { id: recommendTab; NetEaseRecommendTab { provider: page.controller.homeProvider; onOpen: (route, props) => page.open(route, props) } }
            Component { id: playlistTab; NetEasePlaylistTab { onOpen: (route, props) => page.open(route, props) } }
            Component { id: rankingTab; NetEaseRankingTab { provider: page.controller.homeProvider; onOpen: (route, props) => page.open(route, props, page.chartOptions) } }
            Component { id: hifiTab; NetEaseHiFiTab { isDolby: false; onOpen: (route, props) => page.open(route, props) } }
            Component { id: dolbyTab; NetEaseHiFiTab { isDolby: true; onOpen: (route, props) => page.open(route, props) } }
            Component { id: mineTab; NetEaseMineTab { provider: page.controller.mineProvider; onOpen: (route, props) => page.open(route, props) } }
        }
    }
}
