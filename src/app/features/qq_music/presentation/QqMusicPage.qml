import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The QQ Music section: the player's login check, then either what to do on
// the player or the six tabs. Everything shown comes from the controller.
Item {
    id: page
    objectName: "qq-music-page"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    // For the parts below, whose own `page` property would hide the id.
    readonly property Item self: page
    readonly property real sc: controller.scale
    readonly property color accent: "#00F285"
    readonly property color gold: "#FFD072"
    readonly property color grey: "#8D8E91"
    // The shell's scope around the page, looked up once it is placed.
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    readonly property int resetVersion: scope && scope.tabs ? (scope.tabs.streamingHomeResetVersions["com.vessany.qqmusic"] || 0) : 0
    // The route the last tap opened, for the pages that land later and for tests.
    property string lastRoute
    property var lastRouteProperties: ({})
    function handleBack() { back() }
    function back() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    QqMusicPageController {
        id: controller
        services: QqMusicPageServices
        localeName: S.localeName
        windowWidth: page.width > 0 ? page.width : 402
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
    }
    onResetVersionChanged: controller.noteResetVersion(resetVersion)
    Component.onCompleted: {
        ancestryProbe += 1
        controller.noteResetVersion(resetVersion)
        controller.start()
    }

    function open(route, properties) {
        page.lastRoute = route
        page.lastRouteProperties = properties
        // A page still to come takes none of its future properties.
        const placeholder = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") >= 0
        AppNavigator.push(page, route, { properties: placeholder ? {} : properties })
    }

    Rectangle { anchors.fill: parent; color: "black" }

    QqMusicTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        loggedIn: controller.loggedIn && !controller.checking
        showsFilter: controller.showsFilter && !controller.checking
        playlistFilter: controller.playlistFilter
        onBackPressed: page.back()
        onFilterPressed: controller.openFilterSheet()
        onSearchPressed: controller.openSearch()
        onRefreshPressed: controller.checkAccess(true)
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }

        BusyIndicator {
            objectName: "qq-checking"
            anchors.centerIn: parent
            visible: controller.checking
            running: visible
            Material.accent: page.accent
        }

        Column {
            objectName: "qq-auth-view"
            visible: !controller.checking && !controller.loggedIn
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -60 }
            spacing: 20
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/Vessany/assets/images/svg/qq_music_login_logo.svg"
                sourceSize: Qt.size(96 * page.sc, 96 * page.sc)
            }
            Text {
                objectName: "qq-auth-message"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(body.width - 48, implicitWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.authMessage
                color: "white"
                font.pixelSize: 16
            }
        }

        // Built anew for each view key: a new reset version starts on the first tab.
        Loader {
            id: signedIn
            anchors.fill: parent
            active: !controller.checking && controller.loggedIn
            sourceComponent: tabsView
            property int builtFor: -1
            onLoaded: builtFor = controller.viewKey
            Connections {
                target: controller
                function onAccessChanged() {
                    if (!signedIn.item || signedIn.builtFor === controller.viewKey) return
                    signedIn.sourceComponent = null
                    signedIn.sourceComponent = tabsView
                }
            }
        }
        Component { id: tabsView; QqMusicTabs { page: self } }
    }

    QqMusicFilterSheet { page: self }
    QqMusicMineQualitySheet { id: qualitySheet; provider: controller.home }
    // The mine tab's quality button: the sheet while the player offers choices.
    function openQualitySheet() { if (controller.mine.qualityOpenable) qualitySheet.open() }
}
