import QtQuick
import Vessany

RecentlyAddedListFrame {
    kind: RecentlyAddedListController.Albums
    title: S.recentLibraryAlbums
    emptyTitle: S.noAlbums
    emptyDetail: S.noAlbumsFound
}
