import QtQuick
import QtQuick.Controls
import Vessany

// One of the account's lists (liked songs, favourite albums, followed singers),
// or its own and saved playlists on two tabs, as the route names them: each
// list's `kind` (and, on tabs, its `mode`, the page property holding its total
// and its tab's text), the title ("%1" the total), the row style and the empty
// text. A tab loads the first time it shows; a row's page that can change the
// list reloads it when it closes; "+" on a list that `makes` creates a playlist.
Item {
    id: page
    property string screenName
    property var lists: [{ kind: "favoriteSongs" }]
    property string title
    property string titleKey
    property string rowStyle: "song"
    property string emptyText
    property string emptyKey
    property real rowSpacing: 10
    property real bottomSpace: 24
    property int initialTotal: 0
    property int selfTotal: 0
    property int favoriteTotal: 0
    property string initialMode: lists.length > 0 ? (lists[0].mode || "") : ""
    property string mode: initialMode
    readonly property bool tabbed: lists.length > 1
    readonly property int currentIndex: Math.max(0, lists.findIndex(list => (list.mode || "") === mode))
    readonly property var currentList: lists.length > 0 ? lists[currentIndex] : ({})
    readonly property KugouMineListController controller: buckets.count > currentIndex ? buckets.objectAt(currentIndex) : null
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    function totalOf(list) { return page[list.total || "initialTotal"] || 0 }
    function select(next) {
        if (next === mode) return
        mode = next
        listView.scrollToTop()
        controller.list.tab = 0
    }

    Instantiator {
        id: buckets
        model: page.lists
        delegate: KugouMineListController {
            id: bucket
            required property var modelData
            required property int index
            services: KugouMineServices
            music: MusicProvider
            kind: modelData.kind
            localeName: S.localeName
            total: page.totalOf(modelData)
            onToast: text => ToastUtils.show(page.ui(text), 2000)
            onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
            onOpenRoute: (route, properties, reloads) => {
                const opened = AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.Hidden, properties: properties })
                if (opened && reloads) opened.finished.connect(() => bucket.reload())
            }
            // The list shown first loads as it is made; the others when their tab shows.
            Component.onCompleted: if (index === page.currentIndex) reload()
        }
    }

    Rectangle { anchors.fill: parent; color: "#050505" }
    KugouMinePageHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.titleKey ? S.message(page.titleKey, [], S.localeName)
                             : page.ui(page.title.replace("%1", page.controller ? page.controller.total : 0))
        onBackRequested: page.handleBack()
        action: ToolButton {
            readonly property bool shown: !!page.currentList.makes
            objectName: "kugou-mine-playlists-create"
            anchors.fill: parent
            visible: page.lists.some(list => !!list.makes)
            opacity: shown ? 1 : 0
            enabled: shown && !!page.controller && !page.controller.creating
            Behavior on opacity { NumberAnimation { duration: 140 } }
            onClicked: nameDialog.open()
            Text { anchors.centerIn: parent; visible: !page.controller || !page.controller.creating; text: "+"; color: "white"; font.pixelSize: 24 }
            KugouSpinner { anchors.centerIn: parent; width: 20; height: 20; visible: !!page.controller && page.controller.creating && parent.shown; running: visible }
        }
    }
    Row {
        id: tabs
        anchors { top: header.bottom; horizontalCenter: parent.horizontalCenter }
        visible: page.tabbed
        height: page.tabbed ? 40 : 0
        spacing: 38
        Repeater {
            model: page.tabbed ? page.lists.length : 0
            AbstractButton {
                id: tab
                required property int index
                readonly property var list: page.lists[index]
                readonly property KugouMineListController bucket: buckets.count > index ? buckets.objectAt(index) : null
                objectName: "kugou-mine-playlists-tab-" + list.mode
                anchors.verticalCenter: parent.verticalCenter
                focusPolicy: Qt.TabFocus
                // The shown list's tab; a press chooses it, never toggles it.
                checked: page.mode === list.mode
                text: page.ui(S.message(list.tab, [bucket ? bucket.total : 0], S.localeName))
                Accessible.role: Accessible.PageTab
                contentItem: Text {
                    text: tab.text
                    color: tab.checked ? "#E6B07A" : Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 15
                    font.bold: tab.checked
                }
                // Clear of the label's letters, which fill the tab.
                FocusRing { inset: -6 }
                onClicked: page.select(list.mode)
            }
        }
    }
    KugouMineListView {
        id: listView
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        controller: page.controller
        rowStyle: page.rowStyle
        emptyText: page.emptyKey ? S[page.emptyKey] : page.ui(page.emptyText)
        rowSpacing: page.rowSpacing
        bottomSpace: page.bottomSpace
        onRowOpened: index => page.controller.open(index)
    }
    KugouPlaylistNameDialog {
        id: nameDialog
        title: S.newPlaylist
        Overlay.modal: Rectangle { color: "#9E000000" }
        onNamed: name => page.controller.createPlaylist(name)
    }
}
