import QtQuick
import Vessany

AppleMusicCollectionView {
    objectName: "apple-music-ranking-collection-page"
    route: "AppleMusicRankingCollectionPage"
    pullsToRefresh: false
}
