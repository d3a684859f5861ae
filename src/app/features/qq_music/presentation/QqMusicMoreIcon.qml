import QtQuick
import QtQuick.Controls

// The more button of QQ Music's song rows and detail bars.
ToolButton {
    id: more
    property bool vertical: true
    property color tint: "#9EA1A8"
    implicitWidth: 36
    implicitHeight: 36
    contentItem: QqMusicActionIcon {
        name: "more"
        size: 18
        color: more.tint
        rotation: more.vertical ? 0 : 90
    }
}
