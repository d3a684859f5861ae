import QtQuick

// The small drawn mark of a quality's membership: "svip" gold, "vip" green.
Rectangle {
    id: mark
    property string kind
    property real scale_: 1
    visible: kind !== ""
    height: 14 * scale_
    width: label.implicitWidth + 8 * scale_
    radius: height / 2
    color: kind === "svip" ? "#33E7C27D" : "#331ED47B"
    border.width: 1
    border.color: kind === "svip" ? "#E7C27D" : "#1ED47B"
    Text {
        id: label
        anchors.centerIn: parent
        text: mark.kind === "svip" ? "SVIP" : "VIP"
        color: mark.border.color
        font.pixelSize: 9 * mark.scale_
        font.weight: Font.Bold
    }
}
