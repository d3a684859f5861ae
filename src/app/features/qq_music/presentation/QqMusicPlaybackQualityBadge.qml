import QtQuick
import Vessany

// The quality badge of a QQ Music song: a small pill in the colours of its
// kind ("masterTape", "dolby", "excellent", "sq", "hq", "standard").
Rectangle {
    id: badge
    property string type
    property real scale_: 1
    readonly property string label: QqMusicDisplay.badgeText(type)
    objectName: "qq-playback-quality-" + type
    visible: label !== ""
    height: 20 * scale_
    width: text.implicitWidth + 18 * scale_
    radius: 5 * scale_
    color: QqMusicDisplay.badgeBackground(type)
    Text {
        id: text
        // The Dolby kind is a word mark drawn here, not the licensor's logo.
        objectName: badge.type === "dolby" ? "qq-playback-quality-dolby-logo" : ""
        anchors.centerIn: parent
        text: LibrarySheetRules.uiText(badge.label, S.localeName)
        textFormat: Text.PlainText
        color: QqMusicDisplay.badgeForeground(badge.type)
        font.pixelSize: (badge.type === "sq" || badge.type === "hq" ? 13 : 12) * badge.scale_
        font.weight: Font.DemiBold
    }
}
