import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// The menu of an album or artist page: every song to the play queue, the
// album's favourite (the artist's follow) and the removal of every song,
// with the album's delete dialog (its files too, where the player deletes
// files) or the artist's confirmation. The rows close the sheet and the
// controller runs the chosen action; `closePage` asks the page to close with true.
Item {
    id: menu
    property bool isArtist: false
    // The name the player is asked for, and the one shown.
    property string name
    property string title: name
    property string artist
    property bool favoritesList: false
    property int songCount: 0
    // The count and year the subtitle shows.
    property int shownCount: 0
    property int releaseYear: 0
    property string coverSource
    // What the header shows when the cover cannot be read; empty: the note of a song.
    property string coverFallback
    // The page's song list, whose flags give the first favourite state.
    property QtObject list: null
    readonly property alias controller: controller
    readonly property string scope: isArtist ? "artist" : "album"
    signal closePage()
    signal refreshRequested()

    function open() { if (!controller.running) sheet.open() }

    CollectionMenuController {
        id: controller
        services: LibraryDetailServices
        actions: DeviceLibrarySongActions
        favorites: LibraryPageServices
        list: menu.list
        isArtist: menu.isArtist
        name: menu.name
        artist: menu.artist
        favoritesList: menu.favoritesList
        songCount: menu.songCount
        onToastRequested: (text, args, isKey) => {
            const filled = args.map(a => (a !== null && typeof a === "object" && a.key !== undefined)
                                         ? S.message(a.key, [], S.localeName) : a)
            ToastUtils.show(isKey ? S.message(text, filled, S.localeName) : ShellServices.uiText(text, S.localeName))
        }
        onDeleteConfirmationRequested: (offerFiles) => {
            if (menu.isArtist) {
                confirmDialog.kind = "artist"
                confirmDialog.title = S.artistMenuDeleteArtist
                confirmDialog.message = S.message("artistMenuDeleteConfirm", [menu.name], S.localeName)
                confirmDialog.confirmLabel = S.remove
                confirmDialog.irreversible = true
                confirmDialog.open()
            } else {
                deleteDialog.offerFiles = offerFiles
                deleteDialog.withFiles = false
                deleteDialog.open()
            }
        }
        onContainerConfirmationRequested: (affected) => {
            confirmDialog.kind = "container"
            confirmDialog.title = S.albumMenuContainerDeleteTitle
            confirmDialog.message = S.message("albumMenuContainerDeleteConfirmation", [Math.max(1, affected)], S.localeName)
            confirmDialog.confirmLabel = S.delete
            confirmDialog.irreversible = true
            confirmDialog.open()
        }
        onCloseRequested: menu.closePage()
        onRefreshRequested: menu.refreshRequested()
    }

    AppBottomSheet {
        id: sheet
        objectName: menu.scope + "-menu-sheet"
        onResolved: (value) => controller.choose(value)

        Item { width: sheet.width; height: 14 }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: menu.isArtist ? 28 : 40
            height: menu.isArtist ? 4 : 5
            radius: height / 2
            color: sheet.secondaryTextColor
            opacity: 0.5
        }
        Item {
            width: sheet.width
            height: (menu.isArtist ? 40 : 56) + 52
            Row {
                x: 22
                anchors.verticalCenter: parent.verticalCenter
                spacing: 14
                SharedMusicCover {
                    objectName: menu.scope + "-menu-cover"
                    anchors.verticalCenter: parent.verticalCenter
                    size: menu.isArtist ? 40 : 56
                    cornerRadius: menu.isArtist ? 20 : 8
                    title: menu.title
                    source: menu.coverSource
                    defaultSource: menu.coverFallback !== "" ? menu.coverFallback
                                                             : "qrc:/Vessany/" + LocalDefaultArtwork.songPath(menu.title)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: sheet.width - (menu.isArtist ? 40 : 56) - 58
                    spacing: 4
                    Text {
                        objectName: menu.scope + "-menu-title"
                        horizontalAlignment: Text.AlignLeft
                        width: parent.width
                        text: menu.isArtist ? SongRowRules.artistText(menu.title, LocaleProvider.localeName)
                                            : SongRowRules.albumText(menu.title, LocaleProvider.localeName)
                        textFormat: Text.PlainText
                        color: sheet.textColor
                        font.pixelSize: 16
                        font.weight: menu.isArtist ? Font.DemiBold : Font.Medium
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: menu.scope + "-menu-subtitle"
                        horizontalAlignment: Text.AlignLeft
                        visible: !menu.isArtist
                        width: parent.width
                        text: {
                            const parts = [S.message("songsCountShort", [menu.shownCount], S.localeName)]
                            if (menu.releaseYear > 0) parts.push(String(menu.releaseYear))
                            return parts.join(" · ")
                        }
                        textFormat: Text.PlainText
                        color: sheet.secondaryTextColor
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
        Rectangle { x: 20; width: sheet.width - 40; height: 1; color: sheet.secondaryTextColor; opacity: 0.25 }
        Item { width: sheet.width; height: 14 }
        Repeater {
            model: ["queue", "favorite", "delete"]
            ItemDelegate {
                id: row
                objectName: menu.scope + "-menu-" + modelData
                readonly property bool heart: modelData === "favorite"
                text: modelData === "queue" ? S.addAllToCurrentPlaylist
                    : heart ? (controller.favorite ? S.unfavoriteAction : S.favoriteAction)
                    : menu.isArtist ? S.artistMenuDeleteArtist : S.albumMenuDeleteAlbum
                enabled: !heart || !controller.favoriteUpdating
                opacity: enabled ? 1 : 0.4
                width: sheet.width
                height: menu.isArtist ? 48 : 56
                leftPadding: 22
                focusPolicy: Qt.StrongFocus
                background: Rectangle {
                    color: row.down ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                    border.width: row.visualFocus ? 2 : 0
                    border.color: Qt.color("#52C8FF")
                }
                contentItem: Row {
                    spacing: 16
                    Item {
                        width: 24; height: 24
                        anchors.verticalCenter: parent.verticalCenter
                        FavoriteStateIcon {
                            anchors.centerIn: parent
                            visible: row.heart
                            size: 24
                            isFavorite: controller.favorite
                            color: sheet.theme === 1 ? sheet.textColor : "transparent"
                        }
                        IconImage {
                            anchors.fill: parent
                            visible: !row.heart
                            source: modelData === "queue" ? "qrc:/Vessany/assets/images/svg/icon_library_queue_add.svg"
                                                          : "qrc:/Vessany/assets/images/svg/icon_delete.svg"
                            sourceSize: Qt.size(48, 48)
                            color: sheet.textColor
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.text
                        textFormat: Text.PlainText
                        color: sheet.textColor
                        font.pixelSize: menu.isArtist ? 14 : 16
                    }
                }
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: sheet.resolveWith(modelData, 0)
            }
        }
        Item { width: sheet.width; height: 40 }
    }

    // The album's delete dialog: none on cancel or a dismissal, else whether the files go too.
    AppConfirmationDialog {
        id: deleteDialog
        objectName: "album-delete-dialog"
        confirmationKind: AppConfirmationDialog.Destructive
        property bool offerFiles: false
        property bool withFiles: false
        title: S.albumMenuRemoveConfirm
        confirmLabel: S.confirm
        cancelKey: "album-delete-cancel"
        confirmKey: "album-delete-confirm"
        details: [
            CheckBox {
                objectName: "album-delete-files"
                visible: deleteDialog.offerFiles
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                checked: deleteDialog.withFiles
                text: S.albumMenuDeleteLocalFiles
                font.pixelSize: 13
                onToggled: deleteDialog.withFiles = checked
            },
            Text {
                visible: deleteDialog.offerFiles
                width: parent ? parent.width : 0
                text: S.albumMenuDeleteLocalFilesWarning
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 12
            }
        ]
        onAnswered: confirmed => controller.answerDelete(confirmed ? withFiles : undefined)
    }

    AppConfirmationDialog {
        id: confirmDialog
        objectName: "collection-menu-confirmation"
        // An artist's songs or a whole source file go.
        confirmationKind: AppConfirmationDialog.Destructive
        property string kind
        onAnswered: (confirmed) => {
            if (kind === "container") controller.answerContainer(confirmed)
            else controller.answerDelete(confirmed)
        }
    }
}
