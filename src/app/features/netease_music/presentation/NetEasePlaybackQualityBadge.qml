import QtQuick
import Vessany

// The NetEase quality badge of the now-playing page: the kind's icon, then its
// words on a pill (the Dolby kind its logo). `badgeScale` scales every size.
Item {
    id: badge
    property string type
    property real badgeScale: 1
    readonly property real b: badgeScale
    objectName: "netease-playback-quality-" + type
    visible: look.valid
    implicitWidth: row.implicitWidth
    implicitHeight: 20 * b
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: look.dolbyLogo ? S.neteasePlaybackQualityDolby : look.label

    NetEaseQualityBadgeLook {
        id: look
        type: badge.type
        localeName: S.localeName
    }

    Row {
        id: row
        height: parent.height
        spacing: 8 * badge.b
        Image {
            objectName: look.dolbyLogo ? "netease-playback-quality-icon-dolby" : "netease-playback-quality-icon-" + badge.type
            anchors.verticalCenter: parent.verticalCenter
            width: 20 * badge.b
            height: width
            source: look.icon
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            height: 20 * badge.b
            width: (look.dolbyLogo ? 32 * badge.b : labelText.implicitWidth) + 16 * badge.b
            radius: 5 * badge.b
            color: look.highlight ? Qt.rgba(1, 0.729, 0.431, 0.15) : Qt.rgba(1, 1, 1, 0.15)
            Text {
                id: labelText
                objectName: "netease-playback-quality-label-" + badge.type
                anchors.centerIn: parent
                visible: !look.dolbyLogo
                text: look.label
                textFormat: Text.PlainText
                color: look.highlight ? "#FFBA6E" : "#D9DEE4"
                font.pixelSize: Math.max(1, 12 * badge.b)
                maximumLineCount: 1
            }
            Image {
                objectName: "netease-playback-quality-dolby-label-logo"
                anchors.centerIn: parent
                visible: look.dolbyLogo
                width: 32 * badge.b
                height: 13 * badge.b
                source: look.dolbyLogo ? "qrc:/Vessany/assets/images/netease_quality/quality_dolby_label.svg" : ""
                sourceSize: Qt.size(96, 39)
            }
        }
    }
}
