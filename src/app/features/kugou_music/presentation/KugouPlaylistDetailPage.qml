import QtQuick
import QtQuick.Controls
import Vessany

// One Kugou playlist (the catalogue's, an own or a collected one): its songs
// 40 at a time, plays, the queue, the favourite, the order and, for an own
// playlist, rename, delete and song removal. Back hands "renamed" or
// "deleted" to the opener; while an edit runs the page stays.
Item {
    id: page
    objectName: "kugou-playlist-detail-page"
    property string screenName
    property string playlistId
    property string playlistExtraId
    property string playlistTitle
    property string coverUrl
    property string intro
    property string source: "regular"
    property int songCount: 0
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { controller.requestClose() }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouCollectionPageController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        artwork: DeviceCoverArtworkSource
        kind: "playlist"
        source: page.source
        collectionId: page.playlistId.trim()
        extraId: page.playlistExtraId
        songCount: page.songCount
        title: page.playlistTitle
        cover: page.coverUrl.trim()
        intro: page.intro
        renameLabel: S.kugouRenamePlaylist
        deleteLabel: S.deletePlaylist
        removeLabel: S.kugouRemoveSongFromPlaylist
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
        onRenameAsked: initialName => { nameDialog.initialName = initialName; nameDialog.open() }
        onDeleteAsked: name => { deleteDialog.playlistName = name; deleteDialog.open() }
        onClosed: result => page.navigation.back(result.length > 0 ? result : undefined)
    }
    Component.onCompleted: controller.start()

    KugouCollectionDetailView {
        anchors.fill: parent
        controller: controller
        offersSort: true
        onBackRequested: controller.requestClose()
        onSortRequested: { sortSheet.labels = controller.sortLabels; sortSheet.current = controller.sortIndex; sortSheet.open() }
    }
    KugouSortSheet {
        id: sortSheet
        onChosen: index => controller.chooseSort(index)
    }
    KugouPlaylistNameDialog {
        id: nameDialog
        title: S.kugouRenamePlaylist
        onNamed: name => controller.rename(name)
    }
    KugouPlaylistDeleteDialog {
        id: deleteDialog
        onAnswered: remove => { if (remove) controller.deletePlaylist() }
    }
    Rectangle {
        // While a rename or delete runs nothing under it takes a press.
        objectName: "kugou-playlist-editing"
        anchors.fill: parent
        visible: controller.editing
        color: Qt.rgba(0, 0, 0, 0.4)
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: wheel => wheel.accepted = true }
        KugouSpinner { anchors.centerIn: parent; running: visible }
    }
}
