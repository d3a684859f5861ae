import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-library-songs-page"
    route: "AppleMusicLibrarySongsPage"
}
