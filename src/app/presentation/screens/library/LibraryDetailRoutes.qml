import QtQuick
import Vessany

// How the library's lists open an album or an artist. A page that closes
// with true removed the whole album or artist: `changed` asks the list to reload.
QtObject {
    id: routes
    required property Item from
    // The player the list belongs to; the album page's actions stay with it.
    property string deviceSn
    signal changed()

    function open(route, properties) {
        const opened = AppNavigator.push(from, route, { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: properties })
        if (opened) opened.finished.connect(result => { if (result === true) routes.changed() })
        return opened
    }
    // `row` of a library list: {name, artist, songCount, coverArt}.
    function openAlbum(row) {
        return open("AlbumSongsScreen", { albumName: row.name ?? "", artistName: row.artist ?? "",
                                          songCount: row.songCount ?? 0, coverArt: row.coverArt ?? "",
                                          deviceSn: routes.deviceSn,
                                          defaultArtworkSuffix: LocalDefaultArtwork.suffixTextFor(row.name ?? ""),
                                          dataSource: "albumApi" })
    }
    // `row` of a library list: {name, singerPhoto}. Every library song of the artist.
    function openArtist(row) {
        const name = row.name ?? ""
        return open("ArtistDetailScreen", { artistName: name, singerPhoto: row.singerPhoto ?? "",
                                            dataSource: ArtistDetailController.ArtistApi, isFavoriteArtist: false,
                                            defaultArtworkSuffix: LocalDefaultArtwork.suffixFor(name) })
    }
}
