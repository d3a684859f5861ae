import QtQuick

// The DAC's model picture in its 76 x 30 box; the generic devices icon when it cannot load.
Item {
    id: box
    property url source
    width: 76; height: 30
    Image {
        id: picture
        anchors.fill: parent
        source: box.source
        sourceSize: Qt.size(152, 60)
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
    }
    Image {
        anchors.fill: parent
        visible: picture.status === Image.Error
        source: "qrc:/Vessany/assets/images/models/generic_player.svg"
        sourceSize: Qt.size(152, 60)
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
    }
}
