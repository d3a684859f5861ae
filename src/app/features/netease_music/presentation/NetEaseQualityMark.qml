import QtQuick

// A quality's mark, drawn: its short name in a rounded frame.
Rectangle {
    id: mark
    property string wire
    width: 32; height: 32
    radius: 8
    color: "#2C1114"
    border.color: "#E5484D"
    Text {
        anchors.centerIn: parent
        text: ({ standard: "SQ", exhigh: "HQ", lossless: "SQ+", hires: "HR", jyeffect: "HF", sky: "3D", dolby: "D", vivid: "AV", jymaster: "M" })[mark.wire] || "Q"
        color: "#E5484D"
        font.pixelSize: 11
        font.bold: true
    }
}
