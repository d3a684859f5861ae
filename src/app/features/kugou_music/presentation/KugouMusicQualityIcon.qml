import QtQuick

// The quality icon of a label the section knows; takes no space otherwise.
Item {
    id: icon
    property string iconSource
    property real iconHeight: 16
    visible: iconSource !== ""
    width: visible ? picture.width : 0
    height: visible ? iconHeight : 0
    Image {
        id: picture
        source: icon.iconSource
        height: icon.iconHeight
        width: implicitHeight > 0 ? implicitWidth * icon.iconHeight / implicitHeight : icon.iconHeight * 2.5
        fillMode: Image.PreserveAspectFit
        sourceSize.height: icon.iconHeight * 2
    }
}
