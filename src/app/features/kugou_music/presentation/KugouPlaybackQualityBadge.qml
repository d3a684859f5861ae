import QtQuick
import Vessany

// A Kugou track's quality class: a small picture in a Chinese UI, an amber
// text pill elsewhere. `badgeScale` scales every size.
Item {
    id: badge
    property string type
    property real badgeScale: 1
    objectName: "kugou-playback-quality-" + type
    visible: look.valid
    implicitHeight: 20 * badgeScale
    implicitWidth: look.picture ? look.pictureWidth * badgeScale : pillText.implicitWidth + 16 * badgeScale
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Graphic
    Accessible.name: look.label

    KugouQualityBadgeLook {
        id: look
        type: badge.type
        localeName: S.localeName
    }

    // Elsewhere: the pill.
    Rectangle {
        anchors.fill: parent
        visible: !look.picture
        radius: 5 * badge.badgeScale
        color: Qt.rgba(1, 0.729, 0.431, 0.15)
        Text {
            id: pillText
            anchors.centerIn: parent
            text: look.label
            textFormat: Text.PlainText
            color: "#FFBA6E"
            font.pixelSize: Math.max(1, 11 * badge.badgeScale)
            font.weight: Font.DemiBold
        }
    }

    // Chinese: the picture, drawn here.
    Rectangle {
        anchors.fill: parent
        visible: look.picture
        radius: 4 * badge.badgeScale
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: badge.type === "lossless" ? "#3A2A18" : "#F6D3A2" }
            GradientStop { position: badge.type === "lossless" ? 0.4 : 1; color: badge.type === "lossless" ? "#3A2A18" : "#D7A064" }
            GradientStop { position: badge.type === "lossless" ? 0.41 : 1; color: "#F2C894" }
        }
        border.width: Math.max(1, badge.badgeScale * 0.8)
        border.color: "#E6B07A"
        // The lossless picture carries a mark on its left and its word on the right.
        Text {
            visible: badge.type === "lossless"
            x: 6 * badge.badgeScale
            anchors.verticalCenter: parent.verticalCenter
            text: "\u266A"
            color: "#F2C894"
            font.pixelSize: Math.max(1, 12 * badge.badgeScale)
        }
        Text {
            anchors.fill: parent
            anchors.leftMargin: (badge.type === "lossless" ? 30.5 : 4) * badge.badgeScale
            anchors.rightMargin: (badge.type === "lossless" ? 2 : 4) * badge.badgeScale
            horizontalAlignment: badge.type === "lossless" ? Text.AlignRight : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: look.label
            textFormat: Text.PlainText
            color: "#1A120A"
            font.pixelSize: Math.max(1, 10.5 * badge.badgeScale)
            font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
        }
    }
}
