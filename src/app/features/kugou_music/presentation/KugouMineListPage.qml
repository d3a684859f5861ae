import QtQuick
import QtQuick.Controls
import Vessany

// One of the account's lists (liked songs, favourite albums, followed singers),
// or its own and saved playlists on two tabs, as its list route names them: its
// title, row style, tabs and empty words. A tab loads the first time it shows; a
// row's page that can change the list reloads it when it closes; "+" on the own
// playlists creates one.
Item {
    id: page
    // The page's name is its route's, as the tests spell it.
    objectName: listRoute.replace(/([a-z])([A-Z])/g, "$1-$2").toLowerCase()
    property string screenName
    property string listRoute
    // What the opener hands: the totals it knows, the playlists' tab to show first.
    property int initialTotal: 0
    property int selfTotal: 0
    property int favoriteTotal: 0
    property string initialMode
    readonly property alias controller: controller
    readonly property KugouMineListAside aside: controller.aside
    readonly property int currentIndex: controller.list ? controller.list.tab : 0
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    function select(index) {
        if (!controller.list || index === controller.list.tab) return
        listView.scrollToTop()
        controller.list.tab = index
    }

    StreamingListController {
        id: controller
        route: page.listRoute
        services: KugouMineServices
        given: ({ initialTotal: page.initialTotal, selfTotal: page.selfTotal, favoriteTotal: page.favoriteTotal,
                  initialMode: page.initialMode })
        localeName: S.localeName
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => {
            const reloads = !!page.aside && page.aside.reloadsOnReturn()
            const opened = AppNavigator.push(page, route, { properties: properties })
            if (opened && reloads) opened.finished.connect(() => { if (controller.list) controller.list.reloadInPlace() })
        }
    }

    Rectangle { anchors.fill: parent; color: "#050505" }
    KugouMinePageHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: controller.title !== "" ? controller.title : S.message(controller.titleKey, [], S.localeName)
        onBackRequested: page.handleBack()
        action: ToolButton {
            readonly property bool shown: !!page.aside && page.aside.makingTab === page.currentIndex
            readonly property bool creating: !!page.aside && page.aside.creating
            objectName: "kugou-mine-playlists-create"
            anchors.fill: parent
            visible: !!page.aside && page.aside.makingTab >= 0
            opacity: shown ? 1 : 0
            enabled: shown && !creating
            Behavior on opacity { NumberAnimation { duration: 140 } }
            onClicked: nameDialog.open()
            Text { anchors.centerIn: parent; visible: !parent.creating; text: "+"; color: "white"; font.pixelSize: 24 }
            KugouSpinner { anchors.centerIn: parent; width: 20; height: 20; visible: parent.creating && parent.shown; running: visible }
        }
    }
    Row {
        id: tabs
        readonly property bool tabbed: controller.tabKeys.length > 1
        anchors { top: header.bottom; horizontalCenter: parent.horizontalCenter }
        visible: tabbed
        height: tabbed ? 40 : 0
        spacing: 38
        Repeater {
            model: tabs.tabbed ? controller.tabKeys.length : 0
            AbstractButton {
                id: tab
                required property int index
                objectName: "kugou-mine-playlists-tab-" + (page.aside ? page.aside.tabModes[index] : "")
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                // The shown list's tab; a press chooses it, never toggles it.
                checked: page.currentIndex === index
                text: controller.tabTitles[index] || ""
                Accessible.role: Accessible.PageTab
                contentItem: Text {
                    text: tab.text
                    color: tab.checked ? "#E6B07A" : Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 15
                    font.bold: tab.checked
                }
                // Clear of the label's letters, which fill the tab.
                FocusRing { inset: -6 }
                onClicked: page.select(index)
            }
        }
    }
    KugouMineListView {
        id: listView
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        controller: controller
        emptyText: controller.emptyText !== "" ? controller.emptyText : (controller.emptyKey ? S[controller.emptyKey] : "")
    }
    KugouPlaylistNameDialog {
        id: nameDialog
        title: S.newPlaylist
        Overlay.modal: Rectangle { color: "#9E000000" }
        onNamed: name => { if (page.aside) page.aside.createPlaylist(name) }
    }
}
