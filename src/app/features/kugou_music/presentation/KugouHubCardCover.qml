import QtQuick
import Vessany

// A Kugou collection card's cover in the favourites hub: a singer's round
// avatar, else the picture or a cover made from the collection's name in the
// colours its name fixes (a playlist's with the disc and the glow).
Item {
    id: cover
    property string title
    property string image
    property string kind
    property string itemKey
    readonly property bool singer: kind === "artist"
    readonly property var look: KugouScreenRules.hubCardCover(title.trim() !== "" ? title : itemKey, image)

    KugouMusicSingerAvatar {
        objectName: "kugou-hub-card-avatar"
        visible: cover.singer
        anchors.fill: parent
        imageUrl: cover.singer ? cover.look.image : ""
    }
    KugouMusicGeneratedCover {
        objectName: "kugou-hub-card-generated"
        visible: !cover.singer
        anchors.fill: parent
        title: cover.title
        image: cover.singer ? "" : cover.look.image
        startColor: cover.look.startColor
        endColor: cover.look.endColor
        textColor: cover.look.textColor
        borderRadius: 6
        labelPadding: Math.max(6, Math.round(width * 0.08))
        showDisc: cover.kind === "playlist"
        showGlow: cover.kind === "playlist"
    }
}
