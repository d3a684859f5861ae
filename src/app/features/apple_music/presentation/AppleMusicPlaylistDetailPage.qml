import QtQuick
import Vessany

// One Apple Music playlist of the catalogue or the user's library, opened with its item.
AppleMusicDetailFrame {
    objectName: "am-playlist-page"
    kind: "playlist"
}
