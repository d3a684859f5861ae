import QtQuick
import QtQuick.Controls
import Vessany

// One dB volume line: speaker, slider from -64 to 0 dB and the value. It shows
// what its caller gives and reports every drag step as a whole dB.
Item {
    id: row
    property int volumeDb: 0
    property string label
    property color tint: "white"
    signal moved(int db)
    implicitHeight: 32

    MultiRoomVolumeController { id: volume; volumeDb: row.volumeDb }

    MultiRoomTintedIcon {
        id: speaker
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        width: 24; height: 24
        source: "qrc:/Vessany/assets/images/multiroom_prototype/volume.svg"
        tint: row.tint
        Accessible.role: Accessible.StaticText
        Accessible.name: row.label
    }
    Slider {
        id: slider
        objectName: "multi_room_volume_" + row.label
        anchors { left: speaker.right; leftMargin: 6; right: valueText.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
        from: -64
        to: 0
        stepSize: 1
        snapMode: Slider.SnapAlways
        wheelEnabled: true  // a wheel step is a 1 dB move
        value: volume.shownDb
        Accessible.name: row.label
        Accessible.description: volume.valueText
        onMoved: row.moved(volume.reportedDb(value))
        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth; height: 4; radius: 2
            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.25)
            Rectangle {
                width: slider.visualPosition * parent.width; height: parent.height; radius: 2
                color: row.tint
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 14; height: 14; radius: 7
            color: "white"
            border.color: "#33000000"
        }
    }
    Text {
        id: valueText
        objectName: "multi_room_volume_label_" + row.label
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        width: 50
        horizontalAlignment: Text.AlignRight
        text: volume.valueText
        color: row.tint
        font.pixelSize: 13
    }
}
