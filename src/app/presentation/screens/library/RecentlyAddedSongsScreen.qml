import QtQuick
import Vessany

RecentlyAddedListFrame {
    kind: RecentlyAddedListController.Songs
    title: S.recentLibrarySongs
    emptyTitle: S.noMusic
    emptyDetail: S.noMusicFilesFound
}
