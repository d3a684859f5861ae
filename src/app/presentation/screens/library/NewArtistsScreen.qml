import QtQuick
import Vessany

RecentlyAddedListFrame {
    kind: RecentlyAddedListController.Artists
    title: S.newArtists
    emptyTitle: S.noArtists
    emptyDetail: S.noArtistsFound
}
