import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-genre-collection-page"
    kind: "genre"
}
