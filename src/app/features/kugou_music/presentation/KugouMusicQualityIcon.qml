import QtQuick
import Vessany

// The quality mark of a label the section knows; takes no space otherwise.
// The four known ones are the quality badge, in the UI's language (the
// pictures carry Chinese words); any other picture is drawn as it is.
Item {
    id: icon
    property string iconSource
    property real iconHeight: 16
    readonly property string badgeType: KugouScreenRules.qualityBadgeOfIcon(iconSource)
    visible: iconSource !== ""
    width: iconSource === "" ? 0 : badgeType !== "" ? badge.width : picture.width
    height: iconSource === "" ? 0 : badgeType !== "" ? badge.height : iconHeight
    KugouPlaybackQualityBadge {
        id: badge
        visible: icon.badgeType !== ""
        type: icon.badgeType
        // Never under 14 high, where its words stay readable.
        badgeScale: Math.max(14, icon.iconHeight) / 20
    }
    Image {
        id: picture
        visible: icon.badgeType === ""
        source: visible ? icon.iconSource : ""
        height: icon.iconHeight
        width: implicitHeight > 0 ? implicitWidth * icon.iconHeight / implicitHeight : icon.iconHeight * 2.5
        fillMode: Image.PreserveAspectFit
        sourceSize.height: icon.iconHeight * 2
    }
}
