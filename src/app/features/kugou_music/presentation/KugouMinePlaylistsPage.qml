import QtQuick
import QtQuick.Controls
import Vessany

// The account's own and saved playlists on two tabs, each paged 40 at a time
// and loaded the first time it shows; "+" on the own tab makes a playlist.
Item {
    id: page
    objectName: "kugou-mine-playlists-page"
    property string screenName
    property string initialMode: "self"
    property int selfTotal: 0
    property int favoriteTotal: 0
    property string mode: initialMode
    readonly property KugouMineListController current: mode === "favorite" ? saved : own
    readonly property PageNavigation navigation: PageNavigation { page: page }
    signal changed()
    function handleBack() { navigation.back() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    function select(next) {
        if (next === mode) return
        mode = next
        listView.scrollToTop()
        current.show()
    }

    component Bucket: KugouMineListController {
        services: KugouMineServices
        localeName: S.localeName
        music: MusicProvider
        onToast: text => ToastUtils.show(page.ui(text), 2000)
        onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
    }
    Bucket {
        id: own
        kind: "selfPlaylists"
        total: page.selfTotal
        onOpenRoute: (route, properties, reloads) => {
            const opened = AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.Hidden, properties: properties })
            if (opened) opened.finished.connect(() => { own.reload(); page.changed() })
        }
    }
    Bucket {
        id: saved
        kind: "savedPlaylists"
        total: page.favoriteTotal
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.Hidden, properties: properties })
    }
    Component.onCompleted: current.reload()

    Rectangle { anchors.fill: parent; color: "#050505" }
    KugouMinePageHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.ui("我的歌单")
        onBackRequested: page.handleBack()
        action: ToolButton {
            objectName: "kugou-mine-playlists-create"
            anchors.fill: parent
            opacity: page.mode === "self" ? 1 : 0
            enabled: page.mode === "self" && !own.creating
            Behavior on opacity { NumberAnimation { duration: 140 } }
            onClicked: nameDialog.open()
            Text { anchors.centerIn: parent; visible: !own.creating; text: "+"; color: "white"; font.pixelSize: 24 }
            KugouSpinner { anchors.centerIn: parent; width: 20; height: 20; visible: own.creating && page.mode === "self"; running: visible }
        }
    }
    Row {
        id: tabs
        anchors { top: header.bottom; horizontalCenter: parent.horizontalCenter }
        height: 40
        spacing: 38
        Repeater {
            model: [{ mode: "self", bucket: own, key: "kugouCreatedPlaylistsWithCount" },
                    { mode: "favorite", bucket: saved, key: "kugouSavedPlaylistsWithCount" }]
            Text {
                objectName: "kugou-mine-playlists-tab-" + modelData.mode
                anchors.verticalCenter: parent.verticalCenter
                text: page.ui(S.message(modelData.key, [modelData.bucket.total], S.localeName))
                color: page.mode === modelData.mode ? "#E6B07A" : Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 15
                font.bold: page.mode === modelData.mode
                TapHandler { onTapped: page.select(modelData.mode) }
            }
        }
    }
    KugouMineListView {
        id: listView
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        controller: page.current
        rowStyle: "playlist"
        emptyText: S.noPlaylists
        rowSpacing: 10
        bottomSpace: 24
        onRowOpened: index => page.current.open(index)
    }
    KugouPlaylistNameDialog {
        id: nameDialog
        title: S.newPlaylist
        Overlay.modal: Rectangle { color: "#9E000000" }
        onNamed: name => { page.mode = "self"; own.createPlaylist(name) }
    }
}
