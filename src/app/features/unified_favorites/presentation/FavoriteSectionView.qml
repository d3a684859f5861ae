import QtQuick
import QtQuick.Controls
import Vessany

// One section of a source: its title (opening the whole list) over a preview
// of its first entries, a skeleton while it loads, or its failure.
Column {
    id: view
    required property var modelData
    property UnifiedFavoritesController controller
    signal songActionsRequested(string sectionId, int index)
    property color textColor
    property color secondaryColor
    property color tileColor
    readonly property var section: modelData
    readonly property bool songs: section.type === "song"
    readonly property real cardSize: 110
    // The strips run out at the trailing edge, short of the floating buttons' lane there.
    readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(view, view.parent).trailingLane)
    signal createRequested()
    objectName: "favorites-section-" + section.id
    spacing: 10

    ItemDelegate {
        id: sectionHeader
        objectName: "favorites-section-header-" + view.section.id
        x: 16
        width: view.width - 32
        height: 32
        padding: 0
        enabled: view.section.headerActive
        // The title opens the whole list, so it is a Tab stop as the cards below are.
        focusPolicy: Qt.TabFocus
        FocusRing { }
        onClicked: view.controller.openFullList(view.section.id)
        background: Item {}
        contentItem: Row {
            spacing: 4
            Label {
                objectName: "favorites-section-title-" + view.section.id
                anchors.verticalCenter: parent.verticalCenter
                // Within the header, beside its chevron: a long title elides at the window's edge.
                width: Math.min(implicitWidth, sectionHeader.availableWidth - (sectionChevron.visible ? sectionChevron.width + parent.spacing : 0))
                elide: Text.ElideRight
                text: view.section.title
                color: view.textColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            DacTintedIcon {
                id: sectionChevron
                anchors.verticalCenter: parent.verticalCenter
                visible: view.section.headerActive
                width: 16; height: 16
                source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                tint: view.secondaryColor
            }
        }
    }

    // Loading: three song rows, or a row of tiles.
    Row {
        // Across the section: mirrored, the tiles start at the leading edge.
        x: 16
        width: view.width - 32
        visible: view.section.body === "skeleton"
        spacing: 12
        Repeater {
            model: view.songs ? 0 : 3
            Rectangle { width: view.cardSize; height: view.cardSize; radius: 6; color: view.tileColor }
        }
        Column {
            visible: view.songs
            spacing: 8
            Repeater {
                model: 3
                Rectangle { width: view.width - 32; height: 46; radius: 6; color: view.tileColor }
            }
        }
    }

    FavoriteSectionFailure {
        objectName: "favorites-section-failure-" + view.section.id
        x: 16
        width: view.width - 32
        visible: view.section.body === "failure"
        message: view.section.errorText
        textColor: view.secondaryColor
        tileColor: view.tileColor
        onRetry: view.controller.retrySection(view.section.id)
    }

    Label {
        x: 16
        width: view.width - 32
        visible: view.section.body === "none"
        horizontalAlignment: Text.AlignHCenter
        text: S.unifiedFavoritesNoContent
        color: view.secondaryColor
        font.pixelSize: 13
    }

    // Songs: pages of three rows.
    ListView {
        id: pager
        objectName: "favorites-song-pages-" + view.section.id
        // From 16 in at the leading edge (the right one in a right-to-left language) to the
        // trailing one: whole pages only, the next one beyond the window's edge.
        readonly property real pageWidth: view.controller.pageWidthIn(width, view.width)
        width: view.width - 16 - view.lane
        x: LayoutMirroring.enabled ? view.lane : 16
        height: view.section.pageRows > 0 ? view.section.pageRows * 54 + (view.section.pageRows - 1) * 6 : 0
        // The section's own choice, not whether the hub is seen: a page over it keeps the lane's place.
        readonly property bool shows: view.section.body === "items" && view.songs
        visible: shows
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        snapMode: ListView.SnapToItem
        // The pages just out of sight are built as the ones in sight, at once, never between
        // frames: a section dropped meanwhile (the hub rebuilt for another region) would leave
        // one half built. The list clips them.
        cacheBuffer: 0
        displayMarginBeginning: 320
        displayMarginEnd: 320
        model: shows ? view.section.pages : []
        delegate: Column {
            id: songPage
            required property var modelData
            required property int index
            objectName: "favorites-song-page-" + index
            width: pager.pageWidth
            spacing: 6
            Repeater {
                model: songPage.modelData
                FavoriteSongTile {
                    required property var modelData
                    objectName: "favorites-song-" + view.section.id + "-" + modelData
                    width: songPage.width
                    height: 54
                    item: view.section.items[modelData]
                    artworkSize: 44
                    textColor: view.textColor
                    secondaryColor: view.secondaryColor
                    onClicked: view.controller.openItem(view.section.id, modelData)
                    hasActions: item.hasActions === true
                    onMoreRequested: view.songActionsRequested(view.section.id, modelData)
                }
            }
        }
    }

    // Playlists, albums and artists: a row of cards, then New Playlist on the library's playlists.
    ListView {
        objectName: "favorites-cards-" + view.section.id
        // 16 in from the leading edge, running out at the trailing one's lane.
        x: LayoutMirroring.enabled ? view.lane : 16
        width: view.width - 16 - view.lane
        height: view.cardSize + 58
        readonly property bool shows: view.section.body === "items" && !view.songs
        visible: shows
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        // As the song pages.
        cacheBuffer: 0
        displayMarginBeginning: 320
        displayMarginEnd: 320
        model: shows ? view.section.items : []
        delegate: ItemDelegate {
            id: card
            required property var modelData
            required property int index
            readonly property bool round: view.section.type === "artist"
            objectName: "favorites-card-" + view.section.id + "-" + index
            width: view.cardSize
            height: view.cardSize + 58
            padding: 0
            background: Item {}
            focusPolicy: Qt.TabFocus
            Accessible.name: modelData.title
            FocusRing { }
            onClicked: view.controller.openItem(view.section.id, index)
            contentItem: Column {
                spacing: 6
                Item {
                    width: view.cardSize
                    height: view.cardSize
                    // A service that draws its own covers (a singer's avatar, a cover made from the name).
                    Loader {
                        objectName: "favorites-card-cover-" + view.section.id + "-" + card.index
                        active: (card.modelData.coverView || "") !== ""
                        anchors.fill: parent
                        Component.onCompleted: if (active) setSource(card.modelData.coverView, {
                            title: card.modelData.title, image: card.modelData.artwork || "",
                            kind: view.section.type, itemKey: card.modelData.key })
                    }
                    readonly property bool ownCover: view.section.type !== "playlist" || card.modelData.ownCover === true
                    PlaylistCoverWidget {
                        visible: !parent.ownCover && !(card.modelData.coverView || "")
                        size: view.cardSize
                        cornerRadius: 6
                        playlistName: card.modelData.title
                        coverUrls: card.modelData.coverUrls
                        baseUrl: FavoriteHubServices.coverBaseUrl()
                    }
                    SharedMusicCover {
                        objectName: "favorites-card-image-" + view.section.id + "-" + card.index
                        visible: parent.ownCover && !(card.modelData.coverView || "")
                        size: view.cardSize
                        cornerRadius: card.round ? view.cardSize / 2 : 6
                        title: card.modelData.title
                        source: card.modelData.artwork
                    }
                }
                Label {
                    width: view.cardSize
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: card.round ? Text.AlignHCenter : Text.AlignLeft
                    color: view.textColor
                    font.pixelSize: 14
                }
                Label {
                    width: view.cardSize
                    visible: !card.round
                    text: card.modelData.subtitle
                          || (card.modelData.itemCount !== undefined ? S.message("songsCountShort", [card.modelData.itemCount], S.localeName) : "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.secondaryColor
                    font.pixelSize: 12
                }
            }
        }
        footer: Item {
            width: view.section.canCreate ? view.cardSize + 12 : 0
            height: view.cardSize + 58
            ItemDelegate {
                objectName: "favorites-new-playlist"
                // 12 from the last card, on its side whichever way the strip reads.
                x: LayoutMirroring.enabled ? 0 : 12
                visible: view.section.canCreate
                width: view.cardSize
                height: parent.height
                padding: 0
                background: Item {}
                focusPolicy: Qt.TabFocus
                Accessible.name: S.unifiedFavoritesNewPlaylist
                FocusRing { }
                onClicked: view.createRequested()
                contentItem: Column {
                    spacing: 6
                    Rectangle {
                        width: view.cardSize; height: view.cardSize
                        radius: 6
                        color: view.tileColor
                        border.color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                        Label { anchors.centerIn: parent; text: "+"; color: view.secondaryColor; font.pixelSize: 36 }
                    }
                    Label {
                        objectName: "favorites-new-playlist-label"
                        width: view.cardSize
                        horizontalAlignment: Text.AlignLeft
                        text: S.unifiedFavoritesNewPlaylist
                        // Whole on two lines where a language's words are longer than the tile.
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: view.textColor
                        font.pixelSize: 14
                    }
                }
            }
        }
    }
}
