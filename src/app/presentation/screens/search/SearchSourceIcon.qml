import QtQuick

// A source's badge, drawn for this app: a rounded square in the source's
// colour with its initial.
Rectangle {
    id: badge
    property string icon  // local, apple, netease, kugou, qq, spotify
    property real size: 24
    width: size
    height: size
    radius: size * 0.28
    readonly property var palette: ({
        local: ["#52C8FF", "♪"], apple: ["#FA2D48", "A"], netease: ["#D81E06", "N"],
        kugou: ["#1E88E5", "R"], qq: ["#31C27C", "Q"], spotify: ["#1DB954", "S"]
    })
    color: (palette[icon] || ["#888888", "?"])[0]
    Text {
        anchors.centerIn: parent
        text: (badge.palette[badge.icon] || ["", "?"])[1]
        color: "white"
        font.pixelSize: badge.size * 0.58
        font.weight: Font.Bold
    }
}
