import QtQuick
import QtQuick.Controls
import Vessany

// The Kugou section: top bar with back and search, the four tabs over their
// pages. One section state per visit; the shell's reset counter rebuilds the
// tabs on the first one and keeps the state.
Item {
    id: page
    objectName: "kugou-music-page"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color accent: "#E6B07A"
    // The shell's scope around the page, looked up once it is placed.
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    readonly property int resetVersion: scope && scope.tabs ? (scope.tabs.streamingHomeResetVersions[controller.entryKey] || 0) : 0
    readonly property int currentTab: tabsLoader.item ? tabsLoader.item.currentIndex : 0
    // The route the last tap opened (pages still to come land later).
    property string lastRoute
    property var lastRouteProperties: ({})

    function handleBack() { back() }
    function back() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    function open(route, properties) {
        page.lastRoute = route
        page.lastRouteProperties = properties || {}
        // A page still to come takes none of its future properties.
        const placeholder = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") >= 0
        return AppNavigator.push(page, route, { properties: placeholder ? {} : (properties || {}) })
    }

    KugouMusicPageController {
        id: controller
        objectName: "kugouMusicPageController"
        links: KugouAccountLinks
    }
    Component.onCompleted: {
        ancestryProbe += 1
        controller.start()
    }
    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive) controller.resumed(page.currentTab) }
    }

    // 1. Page colour; 2. the mine tab's own backdrop, the warm texture elsewhere.
    Rectangle { anchors.fill: parent; color: "#050505" }
    Rectangle {
        objectName: "kugou-page-backdrop"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: page.currentTab === controller.mineIndex ? parent.height : 420
        gradient: Gradient {
            GradientStop { position: 0; color: page.currentTab === controller.mineIndex ? "#3A2A1E" : Qt.rgba(0.55, 0.36, 0.22, 0.35) }
            GradientStop { position: page.currentTab === controller.mineIndex ? 0.45 : 0.6; color: "transparent" }
            GradientStop { position: 1; color: "#050505" }
        }
    }

    Item {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        BackButton {
            tint: "white"
            objectName: "kugou-page-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            onClicked: page.back()
        }
        // The section's mark as every service's bar shows its own: the service's picture
        // (the one Discover and the search draw for it) and its name, readable.
        Row {
            objectName: "kugou-page-logo"
            anchors.centerIn: parent
            height: 24
            spacing: 6
            Image {
                objectName: "kugou-page-logo-picture"
                width: 24; height: 24
                source: "qrc:/Vessany/assets/images/svg/icon_player_source_kugou_hifi.svg"
                sourceSize: Qt.size(48, 48)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "RODAZ OvAv"
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
        }
        ToolButton {
            objectName: "kugou-page-search"
            anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.search
            ToolTip.visible: hovered
            ToolTip.text: S.search
            onClicked: {
                controller.searchPressed(page.currentTab)
                page.open("KugouSearchPage", {})
            }
            contentItem: Item {
                // A magnifier: lens and handle.
                Rectangle { x: 12; y: 11; width: 16; height: 16; radius: 8; color: "transparent"; border.color: "white"; border.width: 2 }
                Rectangle { x: 26; y: 26; width: 8; height: 2.5; radius: 1; color: "white"; rotation: 45 }
            }
            background: Item {}
            FocusRing {}
        }
    }

    Loader {
        id: tabsLoader
        objectName: "kugou-tabs-view"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        sourceComponent: tabsComponent
        // A raised reset counter builds the tab view anew, back on the first tab.
        property int builtFor: page.resetVersion
        onBuiltForChanged: {
            controller.tabsRebuilt()
            active = false
            active = true
        }
    }

    Component {
        id: tabsComponent
        Item {
            id: tabsView
            readonly property alias currentIndex: swipe.currentIndex
            Component.onCompleted: Qt.callLater(() => controller.tabsShown(swipe.currentIndex))
            // Scrolls sideways when the labels are wider than the page.
            Flickable {
                id: barScroller
                anchors { top: parent.top; horizontalCenter: parent.horizontalCenter }
                width: Math.min(parent.width, bar.width)
                height: bar.height
                contentWidth: bar.width
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: bar
                    objectName: "kugou-tab-bar"
                    readonly property bool narrow: page.width < 600
                    height: 40
                    spacing: narrow ? 14 : 22
                    Repeater {
                        model: [S.kugouTabRecommended, S.kugouTabCategory, S.kugouTabCurated, S.kugouTabMine]
                        AbstractButton {
                            id: tabButton
                            required property int index
                            required property string modelData
                            objectName: "kugou-tab-" + controller.tabIds[index]
                            readonly property bool selected: swipe.currentIndex === index
                            width: label.implicitWidth
                            height: bar.height
                            onClicked: swipe.currentIndex = index
                            // The selected label scrolls into view on a narrow page.
                            onSelectedChanged: if (selected) barScroller.contentX = Math.max(0, Math.min(x + width / 2 - barScroller.width / 2,
                                                                                                      barScroller.contentWidth - barScroller.width))
                            contentItem: Item {
                                Text {
                                    id: label
                                    anchors.centerIn: parent
                                    text: tabButton.modelData
                                    textFormat: Text.PlainText
                                    font.pixelSize: bar.narrow ? 14 : 16
                                    font.weight: tabButton.selected ? Font.Bold : Font.Medium
                                    color: tabButton.selected ? page.accent : "#9A9A9A"
                                }
                                Rectangle {
                                    visible: tabButton.selected
                                    anchors { bottom: parent.bottom; bottomMargin: 4; horizontalCenter: parent.horizontalCenter }
                                    width: label.implicitWidth; height: 2; radius: 1
                                    color: page.accent
                                }
                            }
                            background: Item {}
                            // Inside the label's cell: the scrolling row clips at its own top and bottom.
                            FocusRing { inset: 1 }
                        }
                    }
                }
            }
            StreamingTabPages {
                id: swipe
                objectName: "kugou-tab-pages"
                anchors { left: parent.left; right: parent.right; top: barScroller.bottom; topMargin: 6; bottom: parent.bottom }
                clip: true
                // The pages stand left to right in every language: mirrored, Qt 6.4's swipe view starts
                // at its far end and crawls back to the page, so a tab never comes to rest. Each page
                // is mirrored again for its own layout.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                onCurrentIndexChanged: controller.tabChanged(currentIndex)
                Repeater {
                    model: 4
                    Loader {
                        required property int index
                        LayoutMirroring.enabled: page.LayoutMirroring.enabled
                        LayoutMirroring.childrenInherit: true
                        // Off screen a tab keeps nothing: it is built when shown, from the section's state.
                        active: SwipeView.isCurrentItem
                        sourceComponent: [recommendTab, categoryTab, curatedTab, mineTab][index]
                    }
                }
            }
            Component { id: recommendTab; KugouRecommendTab { section: page.controller; opener: page.open } }
            Component { id: categoryTab; KugouCategoryLibraryTab { section: page.controller; onOpen: (route, props) => page.open(route, props) } }
            Component { id: curatedTab; KugouSelectedAlbumsTab { section: page.controller; onOpen: (route, props) => page.open(route, props) } }
            Component { id: mineTab; KugouMineTab { sectionState: page.controller.sectionState; onLeaveSection: page.back() } }
        }
    }
}
