import QtQuick

// A small drawn picture of one screensaver style, by its id.
Rectangle {
    id: preview
    property string styleId
    radius: 6
    clip: true
    color: styleId === "warm_glow" ? "#2A1408" : styleId === "off" ? "#000000" : "#0B1620"

    Text {
        visible: preview.styleId === "digital_clock" || preview.styleId === "warm_glow"
        anchors.centerIn: parent
        text: "12:45"
        color: preview.styleId === "warm_glow" ? "#FFB25C" : "#E8F6FF"
        font.pixelSize: preview.height * 0.38
        font.weight: preview.styleId === "warm_glow" ? Font.Light : Font.DemiBold
        style: preview.styleId === "warm_glow" ? Text.Raised : Text.Normal
        styleColor: "#80FF7A00"
    }
    Row {
        visible: preview.styleId === "spectrum"
        anchors { bottom: parent.bottom; bottomMargin: parent.height * 0.15; horizontalCenter: parent.horizontalCenter }
        spacing: 3
        Repeater {
            model: [0.35, 0.6, 0.85, 0.5, 0.7, 0.4, 0.9, 0.55, 0.3, 0.65]
            Rectangle {
                required property real modelData
                width: Math.max(3, preview.width / 22)
                height: preview.height * 0.6 * modelData
                anchors.bottom: parent.bottom
                radius: 1
                gradient: Gradient { GradientStop { position: 0; color: "#52C8FF" } GradientStop { position: 1; color: "#2A73FF" } }
            }
        }
    }
    Item {
        visible: preview.styleId === "vu_meter"
        anchors.fill: parent
        Rectangle {
            anchors.centerIn: parent
            width: parent.width * 0.7; height: parent.height * 0.62
            radius: 6
            color: "#F3E3B5"
            Rectangle {
                x: parent.width / 2; y: parent.height * 0.85
                width: 2; height: parent.height * 0.7
                color: "#B3261E"
                transformOrigin: Item.Top
                rotation: 155
                antialiasing: true
            }
        }
    }
    Rectangle {
        visible: preview.styleId === "vinyl"
        anchors.centerIn: parent
        width: parent.height * 0.78; height: width; radius: width / 2
        color: "#101010"
        border.color: "#333"; border.width: 1
        Rectangle { anchors.centerIn: parent; width: parent.width * 0.62; height: width; radius: width / 2; color: "transparent"; border.color: "#262626" }
        Rectangle { anchors.centerIn: parent; width: parent.width * 0.3; height: width; radius: width / 2; color: "#52C8FF" }
    }
    Column {
        visible: preview.styleId === "floating_lyric" || preview.styleId === "spatial_lyric"
        anchors.centerIn: parent
        spacing: 5
        Repeater {
            model: [0.5, 0.8, 0.6]
            Rectangle {
                required property real modelData
                required property int index
                anchors.horizontalCenter: preview.styleId === "floating_lyric" ? parent.horizontalCenter : undefined
                x: preview.styleId === "spatial_lyric" ? index * preview.width * 0.08 : 0
                width: preview.width * 0.6 * modelData
                height: 4; radius: 2
                color: index === 1 ? "#52C8FF" : "#70FFFFFF"
            }
        }
    }
}
