import QtQuick
import QtQuick.Window
import Vessany

// A NetEase cover: the CDN's through the service's byte cache (https, then
// http), decoded at the box's size times the screen's pixel ratio (48..240
// logical a side, 96..640 pixels). While it loads the loading view, and when
// it fails the placeholder: never a plain network image.
Item {
    id: cover
    property string imageUrl: ""
    property int fillMode: Image.PreserveAspectCrop
    property color backgroundColor: "#242824"
    // An icon's asset URL; a music note leaves the box plain.
    property url placeholderIcon: ""
    property real iconSize: 24
    property Component loadingComponent: null
    property Component placeholderComponent: null
    readonly property size decodeSize: NetEaseSheetScreens.decodeSize(width, height, Screen.devicePixelRatio)
    readonly property string source: NetEaseSheetScreens.imageSource(imageUrl)
    readonly property bool ready: picture.status === Image.Ready
    readonly property bool loading: source !== "" && picture.status === Image.Loading
    objectName: "netease-native-image"
    implicitWidth: 160
    implicitHeight: 160

    Image {
        id: picture
        objectName: "netease-native-image-picture"
        anchors.fill: parent
        source: cover.source
        sourceSize: cover.decodeSize
        asynchronous: true
        smooth: false
        fillMode: cover.fillMode
    }
    Loader {
        anchors.fill: parent
        active: !cover.ready
        sourceComponent: cover.loading ? (cover.loadingComponent || cover.placeholderComponent || plainBox)
                                       : (cover.placeholderComponent || plainBox)
    }
    Component {
        id: plainBox
        Rectangle {
            objectName: "netease-native-image-placeholder"
            color: cover.backgroundColor
            Image {
                anchors.centerIn: parent
                width: cover.iconSize; height: cover.iconSize
                sourceSize: Qt.size(cover.iconSize * 2, cover.iconSize * 2)
                visible: cover.placeholderIcon.toString() !== "" && cover.placeholderIcon.toString().indexOf("music_note") < 0
                source: visible ? cover.placeholderIcon : ""
            }
        }
    }
}
