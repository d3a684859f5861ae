import QtQuick
import Vessany

// A round pad: the four arrows around an OK key. A tap on an arrow's
// quarter sends that direction, a tap in the middle confirms, and a swipe
// across the pad sends the direction it went.
Item {
    id: pad
    objectName: "remote-control-touchpad"
    signal direction(string word)
    signal confirm()

    readonly property real okRadius: width * 0.2
    property point pressAt
    property string pressed: ""

    function regionAt(x, y) {
        const dx = x - width / 2, dy = y - height / 2
        if (Math.sqrt(dx * dx + dy * dy) <= okRadius) return "ok"
        // The player's arrows point where they point, in every language.
        if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? "right" : "left"
        return dy > 0 ? "down" : "up"
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "#1C1D21"
        border.color: "#2C2D33"
        border.width: 1
    }
    Repeater {
        model: [{ word: "up", angle: 0 }, { word: "right", angle: 90 }, { word: "down", angle: 180 }, { word: "left", angle: 270 }]
        delegate: Item {
            required property var modelData
            anchors.fill: parent
            rotation: modelData.angle
            Text {
                objectName: "remote-control-arrow-" + parent.modelData.word
                anchors.horizontalCenter: parent.horizontalCenter
                y: pad.height * 0.08
                text: "⌃"
                color: pad.pressed === parent.modelData.word ? "white" : "#9A9CA3"
                font.pixelSize: pad.width * 0.12
            }
        }
    }
    Rectangle {
        objectName: "remote-control-ok"
        anchors.centerIn: parent
        width: pad.okRadius * 2; height: width; radius: width / 2
        color: pad.pressed === "ok" ? "#3A3B42" : "#2A2B31"
        Text {
            anchors.centerIn: parent
            text: "OK"
            color: "white"
            font.pixelSize: pad.width * 0.07
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        anchors.fill: parent
        onPressed: mouse => { pad.pressAt = Qt.point(mouse.x, mouse.y); pad.pressed = pad.regionAt(mouse.x, mouse.y) }
        onCanceled: pad.pressed = ""
        onReleased: mouse => {
            pad.pressed = ""
            const dx = mouse.x - pad.pressAt.x, dy = mouse.y - pad.pressAt.y
            // A swipe longer than a tenth of the pad is a direction, wherever it started.
            if (Math.max(Math.abs(dx), Math.abs(dy)) > pad.width / 10) {
                if (Math.abs(dx) > Math.abs(dy)) pad.direction(dx > 0 ? "right" : "left")
                else pad.direction(dy > 0 ? "down" : "up")
                return
            }
            const word = pad.regionAt(pad.pressAt.x, pad.pressAt.y)
            if (word === "ok") pad.confirm()
            else pad.direction(word)
        }
    }
}
