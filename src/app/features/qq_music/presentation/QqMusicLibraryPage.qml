import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// A QQ Music library or listing page of one `kind` (see its route): the
// header, the tab bar when the kind has tabs, and the shown list. Own
// playlists add the header's plus (the name dialog) and the delete question.
Item {
    id: page
    property string screenName
    property string kind
    // The audiobook listing's own.
    property string title
    property var categoryId: 0
    property var subCategoryId: 0
    property var rankId: 0
    property string listingKind: "category"
    // Cards under their second line.
    property bool cardSubtitles: false
    objectName: "qq-library-page-" + kind
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property real sc: QqMusicDisplay.designScale(width)
    function handleBack() { navigation.back() }

    // The kind's route; own playlists' editing hangs over their list (`aside`).
    StreamingListController {
        id: controller
        route: page.kind !== "" ? "QqMusicLibraryPage/" + page.kind : ""
        services: QqMusicPageServices
        given: ({ title: page.title, listingKind: page.listingKind, categoryId: page.categoryId,
                  subCategoryId: page.subCategoryId, rankId: page.rankId })
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
    }
    readonly property QtObject ownPlaylists: controller.aside
    Connections {
        target: page.ownPlaylists
        function onDeleteQuestionChanged() { if (page.ownPlaylists.deleteFolderId !== "") deleteDialog.open() }
    }

    Rectangle { anchors.fill: parent; color: "black" }
    QqMusicLibraryHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        title: controller.title
        showsAdd: page.kind === "playlists"
        busy: page.ownPlaylists !== null && page.ownPlaylists.creating
        onBackPressed: page.navigation.back()
        onAddPressed: nameDialog.open()
    }
    Row {
        id: tabBar
        anchors { left: parent.left; right: parent.right; top: header.bottom }
        height: controller.tabTitles.length > 0 ? 44 * page.sc : 0
        visible: height > 0
        Repeater {
            model: controller.tabTitles
            Item {
                id: tab
                required property string modelData
                required property int index
                readonly property bool selected: controller.list !== null && controller.list.tab === index
                objectName: "qq-library-tab-" + index
                width: tabBar.width / Math.max(1, controller.tabTitles.length)
                height: tabBar.height
                Text {
                    anchors.centerIn: parent
                    text: tab.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    color: tab.selected ? "white" : "#8D8E91"
                    font.pixelSize: 15 * page.sc
                    font.weight: tab.selected ? Font.DemiBold : Font.Normal
                }
                Rectangle {
                    visible: tab.selected
                    anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                    width: 18 * page.sc; height: 3 * page.sc; radius: height / 2
                    color: "#00F285"
                }
                // A tab chosen again keeps what it shows.
                PressArea { onClicked: if (!tab.selected) controller.list.tab = tab.index }
            }
        }
    }
    QqMusicLibraryContent {
        anchors { left: parent.left; right: parent.right; top: tabBar.bottom; bottom: parent.bottom }
        list: controller.list
        rowStyle: controller.shownRowStyle
        emptyText: controller.emptyText
        cardSubtitles: page.cardSubtitles
        deletingIds: page.ownPlaylists !== null ? page.ownPlaylists.deletingIds : []
        sc: page.sc
        onActivated: row => controller.open(row)
        onMoreRequested: row => controller.list.openMore(row)
        onDeleteRequested: row => { if (page.ownPlaylists !== null) page.ownPlaylists.askDelete(row) }
    }

    CenteredNameInputDialog {
        id: nameDialog
        objectName: "qq-playlist-name-dialog"
        title: S.newPlaylist
        hint: S.enterPlaylistName
        maximumLength: 30
        onOpened: text = ""
        onConfirmed: name => { if (page.ownPlaylists.createPlaylist(name)) close() }
    }
    AppConfirmationDialog {
        id: deleteDialog
        objectName: "qq-playlist-delete-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        irreversible: true
        title: S.deletePlaylist
        message: S.message("confirmDeletePlaylist", [page.ownPlaylists !== null ? page.ownPlaylists.deleteTitle : ""], S.localeName)
        confirmLabel: S.delete
        cancelKey: "qq-playlist-delete-cancel"
        confirmKey: "qq-playlist-delete-confirm"
        onAnswered: confirmed => page.ownPlaylists.answerDelete(confirmed)
    }
}
