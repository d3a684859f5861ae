import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-home-collection-page"
    kind: "home"
}
