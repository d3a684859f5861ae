import QtQuick
import Vessany

// The quality badge of a QQ Music song: a small pill in the colours of its
// kind ("masterTape", "dolby", "excellent", "sq", "hq", "standard"); the
// Dolby kind shows its logo instead of words. `badgeScale` scales every size.
Rectangle {
    id: badge
    property string type
    property real badgeScale: 1
    readonly property string label: QqMusicDisplay.badgeText(type)
    readonly property bool dolby: type === "dolby"
    objectName: "qq-playback-quality-" + type
    visible: label !== ""
    implicitHeight: 20 * badgeScale
    implicitWidth: (dolby ? logo.width : text.implicitWidth) + 16 * badgeScale
    width: implicitWidth
    height: implicitHeight
    radius: 5 * badgeScale
    color: QqMusicDisplay.badgeBackground(type)
    Accessible.role: Accessible.Button
    Accessible.name: dolby ? S.qqMusicQualityDolby : text.text
    Text {
        id: text
        anchors.centerIn: parent
        visible: !badge.dolby
        text: LibrarySheetRules.uiText(badge.label, S.localeName)
        textFormat: Text.PlainText
        color: QqMusicDisplay.badgeForeground(badge.type)
        font.pixelSize: Math.max(1, (badge.type === "sq" || badge.type === "hq" ? 13 : 12) * badge.badgeScale)
        font.weight: Font.DemiBold
        maximumLineCount: 1
    }
    // The Dolby kind's logo, drawn for this app.
    Image {
        id: logo
        objectName: "qq-playback-quality-dolby-logo"
        anchors.centerIn: parent
        visible: badge.dolby
        width: 48 * badge.badgeScale
        height: 13 * badge.badgeScale
        source: badge.dolby ? "qrc:/Vessany/assets/images/svg/qq_music_dolby_logo.svg" : ""
        sourceSize: Qt.size(144, 39)
    }
}
