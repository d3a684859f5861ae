import QtQuick
import QtQuick.Shapes
import Vessany

// A cover: the picture when it has one that loads, else an artwork drawn from
// the item's name over its two colours. `image` is already a source the app
// accepts (a network address or a bundled picture), empty otherwise.
Item {
    id: cover
    property string title
    property string image
    property string artLabel
    property bool hasArtLabel: false
    property color startColor: "#5B4450"
    property color endColor: "#171417"
    property color textColor: "#F7F2EB"
    property real borderRadius: 10
    property real labelPadding: 10
    property bool showDisc: false
    // Off where the card writes its own title over the art: the two would lie on each other.
    property bool showsLabel: true
    property bool showGlow: false
    // The label's smallest size: list rows' small covers take a smaller one.
    property real minLabelSize: 18
    readonly property real side: Math.min(width, height)
    readonly property bool drawn: picture.status !== Image.Ready
    readonly property real roundedCornersRadius: borderRadius

    Item {
        id: face
        anchors.fill: parent
        layer.enabled: true
        layer.effect: RoundedCornersMask {}

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0; y1: 0; x2: cover.width; y2: cover.height
                    GradientStop { position: 0; color: cover.startColor }
                    GradientStop { position: 1; color: cover.endColor }
                }
                startX: 0; startY: 0
                PathLine { x: cover.width; y: 0 }
                PathLine { x: cover.width; y: cover.height }
                PathLine { x: 0; y: cover.height }
                PathLine { x: 0; y: 0 }
            }
        }
        Item {
            objectName: "kugou-generated-artwork"
            anchors.fill: parent
            visible: cover.drawn && picture.status !== Image.Loading
            Rectangle {
                width: 0.74 * cover.side; height: width; radius: width / 2
                x: cover.width + 0.12 * cover.side - width; y: -0.16 * cover.side
                color: Qt.rgba(1, 1, 1, 0.08)
            }
            Rectangle {
                width: 0.9 * cover.side; height: 0.38 * cover.side; radius: 0.18 * cover.side
                x: -0.1 * cover.side; y: cover.height + 0.28 * cover.side - height
                rotation: -22.5
                color: Qt.rgba(0, 0, 0, 0.14)
            }
            Rectangle {
                visible: cover.showGlow
                width: 0.42 * cover.side; height: width; radius: width / 2
                x: cover.width - 0.08 * cover.side - width; y: 0.12 * cover.side
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.28) }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0) }
                }
            }
            Rectangle {
                visible: cover.showDisc
                width: 0.44 * cover.side; height: width; radius: width / 2
                x: cover.width - 0.14 * cover.side - width; y: cover.height - 0.12 * cover.side - height
                color: Qt.rgba(0, 0, 0, 0.10)
                border.width: 1.2
                border.color: Qt.rgba(1, 1, 1, 0.22)
                Rectangle { anchors.centerIn: parent; width: 0.14 * cover.side; height: width; radius: width / 2; color: Qt.rgba(1, 1, 1, 0.36) }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.05) }
                    GradientStop { position: 0.5; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.14) }
                }
            }
            Text {
                objectName: "kugou-generated-label"
                visible: cover.showsLabel
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: cover.labelPadding }
                text: ShellServices.uiText((cover.hasArtLabel ? cover.artLabel : cover.title).trim(), S.localeName)
                textFormat: Text.PlainText
                color: cover.textColor
                font.pixelSize: Math.max(cover.minLabelSize, Math.min(56, 0.28 * cover.side))
                font.weight: Font.Bold
                font.letterSpacing: -0.8
                lineHeight: 0.9
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Image {
            id: picture
            objectName: "kugou-cover-picture"
            anchors.fill: parent
            source: KugouScreenRules.pictureSource(cover.image)
            visible: status === Image.Ready
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            sourceSize: Qt.size(Math.max(64, cover.width * 2), Math.max(64, cover.height * 2))
        }
    }
}
