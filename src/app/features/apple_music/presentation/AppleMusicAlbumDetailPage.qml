import QtQuick
import Vessany

// One Apple Music album, opened with its item.
AppleMusicDetailFrame {
    objectName: "am-album-page"
    kind: "album"
}
