import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-genre-collection-page"
    route: "AppleMusicGenreCollectionPage"
    cardTextRoom: 52
}
