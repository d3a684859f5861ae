import QtQuick
import QtQuick.Controls
import Vessany

// The Apple Music section: the player's login first, then four tabs (home,
// ranking, genres, library) over this visit's own states.
Item {
    id: page
    objectName: "apple-music-page"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property int scopeProbe: 0
    readonly property QtObject scope: scopeProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    Component.onCompleted: scopeProbe += 1

    function handleBack() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else page.navigation.back()
    }
    function push(route, properties) {
        // A page not built yet takes no properties.
        const built = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") < 0
        AppNavigator.push(page, route, { properties: built ? properties : {} })
    }

    AppleMusicSectionController {
        id: controller
        screens: AppleMusicScreens
        localeName: S.localeName
        onSaid: text => outcome.show(text, false)
        // The shell's counter; a raised one sends the view back to the home tab.
        resetVersion: page.scope && page.scope.tabs
                      ? (page.scope.tabs.streamingHomeResetVersions, page.scope.streamingHomeResetVersionOf(controller.entryName))
                      : 0
        onOpenRoute: (route, properties) => page.push(route, properties)
        onViewReset: {
            view.active = false
            view.active = true
        }
    }

    Rectangle { anchors.fill: parent; color: "black" }

    // ---- loading and sign-in ---------------------------------------------------------
    Item {
        anchors.fill: parent
        visible: controller.phase !== "tabs"
        AppleMusicTopBar {
            id: plainBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            showRefresh: controller.phase === "needLogin"
            accent: controller.accent
            onBack: page.handleBack()
            onRefresh: controller.refresh()
        }
        AccentSpinner {
            objectName: "am-loading"
            anchors.centerIn: parent
            visible: controller.phase === "loading"
            running: visible
            accent: controller.accent
        }
        Column {
            anchors { horizontalCenter: parent.horizontalCenter; top: plainBar.bottom; topMargin: Math.max(40, page.height * 0.18) }
            width: Math.min(parent.width - 48, 420)
            spacing: 18
            visible: controller.phase === "needLogin"
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 10
                height: 48
                Rectangle {
                    width: 48; height: 48
                    radius: 12
                    color: controller.accent
                    AppleMusicGlyph { anchors.centerIn: parent; width: 30; height: 30; kind: "note"; tint: "white" }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Apple Music"
                    color: "white"
                    font.pixelSize: 26
                    font.bold: true
                }
            }
            Text {
                objectName: "am-need-login-text"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: S.message(controller.needLoginKey, [], S.localeName)
                color: "white"
                font.pixelSize: 16
            }
        }
    }

    // ---- the tabs: built again from scratch when the shell resets the section ----------
    Loader {
        id: view
        anchors.fill: parent
        active: controller.phase === "tabs"
        sourceComponent: Item {
            objectName: "am-tabs-view"
            AppleMusicTopBar {
                id: bar
                anchors { left: parent.left; right: parent.right; top: parent.top }
                showSearch: true
                accent: controller.accent
                onBack: page.handleBack()
                onSearch: AppNavigator.push(page, "AppleMusicSearchPage")
            }
            // A Row under a Flickable, not a ListView: the bar is as wide as its tabs, and a
            // ListView's content width follows its own width (a binding loop).
            Flickable {
                id: tabBar
                objectName: "am-tab-bar"
                anchors { top: bar.bottom; horizontalCenter: parent.horizontalCenter }
                width: Math.min(parent.width, tabRow.implicitWidth)
                height: 40
                contentWidth: tabRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                interactive: contentWidth > width
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: tabRow
                    spacing: 6
                    Repeater {
                        model: controller.tabLabels
                        delegate: Item {
                            id: tabItem
                            required property string modelData
                            required property int index
                            readonly property bool selected: controller.currentTab === index
                            objectName: "am-tab-" + index
                            width: label.implicitWidth + 28
                            height: 40
                            Rectangle {
                                anchors.centerIn: parent
                                width: label.implicitWidth + 22
                                height: 30
                                radius: 15
                                color: Qt.rgba(1, 0.18, 0.33, 0.14)
                                visible: tabItem.selected
                            }
                            Text {
                                id: label
                                anchors.centerIn: parent
                                text: ShellServices.uiText(tabItem.modelData, S.localeName)
                                color: tabItem.selected ? controller.accent : Qt.rgba(1, 1, 1, 0.55)
                                font.pixelSize: 15
                                font.bold: tabItem.selected
                            }
                            PressArea {
                                objectName: tabItem.objectName + "-press"
                                anchors.fill: parent
                                radius: 15
                                Accessible.role: Accessible.PageTab
                                Accessible.name: label.text
                                onClicked: controller.currentTab = tabItem.index
                            }
                        }
                    }
                }
            }
            StreamingTabPages {
                id: swipe
                objectName: "am-tab-pages"
                anchors { top: tabBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                currentIndex: controller.currentTab
                onCurrentIndexChanged: controller.currentTab = currentIndex
                // The room the shell's other lists leave: under the end for what floats over it (never
                // less than the page's own bar takes), beside the rows for the floating volume button.
                readonly property real endRoom: page.scope ? page.scope.listEndRoomOr(92) : 92
                readonly property real lane: page.scope ? page.scope.trailingLane : 0
                AppleMusicHomeTab { controller: page.controller; bottomRoom: swipe.endRoom; trailingLane: swipe.lane }
                AppleMusicRankingTab { controller: page.controller; bottomRoom: swipe.endRoom; trailingLane: swipe.lane }
                AppleMusicGenresTab { controller: page.controller; bottomRoom: swipe.endRoom; trailingLane: swipe.lane }
                AppleMusicLibraryTab { controller: page.controller; bottomRoom: swipe.endRoom; trailingLane: swipe.lane }
            }
            MiniPlayer {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                anchors { leftMargin: 12; rightMargin: 12; bottomMargin: 12 }
                isPlaying: MusicProvider.isPlaying
            }
        }
    }

    // A tapped song's play that failed, said once.
    AppleMusicOutcomeBar {
        id: outcome
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 84 }
    }
}
