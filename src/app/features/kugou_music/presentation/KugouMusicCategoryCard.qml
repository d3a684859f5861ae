import QtQuick
import QtQuick.Controls
import Vessany

// A category: its two colours, three tilted squares (the front one with its
// picture) and the title at the bottom left (right when mirrored).
AbstractButton {
    id: card
    property var item: ({})
    readonly property real s: Math.min(0.9 * height, 0.48 * width)
    background: Item {}
    contentItem: Item {
        readonly property real roundedCornersRadius: 12
        Item {
            anchors.fill: parent
            layer.enabled: true
            layer.effect: RoundedCornersMask {}
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: card.item.startColor || "#2E2E2E" }
                    GradientStop { position: 1; color: card.item.endColor || "#1A1A1A" }
                }
            }
            Repeater {
                model: [{ r: 0, t: 0.11, e: 0.055 }, { r: -5, t: 0.05, e: 0.075 }, { r: -10, t: 0, e: 0.1 }]
                Rectangle {
                    required property var modelData
                    required property int index
                    objectName: index === 2 ? "kugou-category-art" : ""
                    width: card.s; height: card.s; radius: 8
                    // At the trailing side, away from the title: an x is not mirrored
                    // with the layout, so a right-to-left card places them itself.
                    x: card.mirrored ? card.width * modelData.e : card.width - card.width * modelData.e - width
                    y: 0.4 * card.height + modelData.t * card.s
                    rotation: card.mirrored ? -modelData.r : modelData.r
                    color: Qt.rgba(1, 1, 1, 0.10)
                    // The picture is cropped to its tilted square by a layer of
                    // the square's size: a clip on a rotated item needs a stencil
                    // buffer, which the app's windows do not have.
                    layer.enabled: index === 2
                    layer.smooth: true  // the tilted layer is sampled as the picture was
                    layer.effect: RoundedLayerMask {}
                    Image {
                        anchors.fill: parent
                        visible: index === 2 && status === Image.Ready
                        source: index === 2 ? (card.item.image || "") : ""
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.52; color: Qt.rgba(0, 0, 0, 0.04) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.34) }
                }
            }
        }
        Text {
            objectName: "kugou-category-title"
            anchors { left: parent.left; leftMargin: 0.14 * card.height; right: parent.right; rightMargin: 0.58 * card.width
                      bottom: parent.bottom; bottomMargin: 0.17 * card.height }
            text: ShellServices.uiText(card.item.title || "", S.localeName)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Math.max(14, Math.min(30, 0.145 * card.height))
            font.weight: Font.Bold
            lineHeight: 1.12
            wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
    }
    FocusRing {}
}
