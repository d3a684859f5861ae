import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-home-collection-page"
    route: "AppleMusicHomeCollectionPage"
    cardTextRoom: 52
}
