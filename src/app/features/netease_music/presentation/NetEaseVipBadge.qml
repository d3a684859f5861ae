import QtQuick

// The listener's VIP mark, drawn: "VIP" or "SVIP" with its level, 16 high.
Rectangle {
    id: badge
    property string assetPath
    property string kind: "vip"
    property int level: 1
    height: 16
    width: label.implicitWidth + 10
    radius: 3
    color: kind === "svip" ? "#3A2A10" : "#2C1114"
    border.color: kind === "svip" ? "#EEC170" : "#D6282F"
    border.width: 0.8
    Text {
        id: label
        anchors.centerIn: parent
        text: (badge.kind === "svip" ? "SVIP" : "VIP") + badge.level
        color: badge.kind === "svip" ? "#EEC170" : "#FF4B54"
        font.pixelSize: 9
        font.weight: Font.DemiBold
    }
}
