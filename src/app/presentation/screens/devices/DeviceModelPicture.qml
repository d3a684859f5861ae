import QtQuick

// A device model's picture in its box, left-aligned; `fallback` stands in when it cannot load.
Item {
    id: box
    property url source
    property url fallback
    property int alignment: Image.AlignLeft
    // The pictures are drawn at twice the box for sharp edges on a dense screen.
    readonly property size drawnSize: Qt.size(width * 2, height * 2)
    readonly property int status: picture.status
    Image {
        id: picture
        objectName: "deviceModelPictureImage"
        anchors.fill: parent
        source: box.source
        sourceSize: box.drawnSize
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: box.alignment
    }
    Image {
        objectName: "deviceModelPictureFallback"
        anchors.fill: parent
        visible: picture.status === Image.Error
        source: visible ? box.fallback : ""
        sourceSize: box.drawnSize
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: box.alignment
    }
}
