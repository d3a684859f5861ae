import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-library-collection-page"
    route: "AppleMusicLibraryCollectionPage"
}
