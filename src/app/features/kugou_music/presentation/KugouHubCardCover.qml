import QtQuick
import Vessany

// A Kugou collection card's cover in the favourites hub: a singer's round
// avatar, else the picture or a cover made from the collection's name.
Item {
    id: cover
    property string title
    property string image
    property string kind
    property string itemKey
    readonly property bool singer: kind === "artist"

    KugouMusicSingerAvatar {
        visible: cover.singer
        anchors.fill: parent
        imageUrl: cover.singer ? cover.image : ""
    }
    KugouMusicGeneratedCover {
        visible: !cover.singer
        anchors.fill: parent
        title: cover.title
        image: cover.singer ? "" : cover.image
        borderRadius: 6
    }
}
