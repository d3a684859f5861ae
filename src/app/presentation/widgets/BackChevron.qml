import QtQuick
import Vessany

// The back button's chevron: it points the way back, so it turns round in a
// right-to-left layout.
DacTintedIcon {
    objectName: "back-chevron"
    source: "qrc:/Vessany/assets/images/search/icon_back.svg"
    mirror: LayoutMirroring.enabled
}
