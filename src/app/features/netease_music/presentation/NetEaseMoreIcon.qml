import QtQuick
import Vessany

// An asset fitted into size × size; with a tap action it sits in a square
// of size + 12 that takes the taps.
Item {
    id: icon
    property real size: 18
    property string assetPath: ""
    property bool tappable: false
    signal tapped()
    implicitWidth: tappable ? size + 12 : size
    implicitHeight: implicitWidth
    Image {
        anchors.centerIn: parent
        width: icon.size; height: icon.size
        fillMode: Image.PreserveAspectFit
        // A vector picture renders at the pixels it needs; a bitmap as it is.
        sourceSize: NetEaseSheetScreens.isVectorAsset(icon.assetPath) ? Qt.size(icon.size * 2, icon.size * 2)
                                                                      : Qt.size(-1, -1)
        source: NetEaseSheetScreens.imageSource(icon.assetPath)
    }
    TapHandler {
        enabled: icon.tappable
        onTapped: icon.tapped()
    }
}
