import QtQuick

// The quick cards' marks, drawn: a calendar (with the day), a heart, a loop, a note.
Item {
    id: icon
    property string kind: "note"
    property string dayText: ""
    property int dayFontSize: 10
    readonly property color tint: "#FF4B54"

    Rectangle {  // calendar
        visible: icon.kind === "calendar"
        anchors.fill: parent
        radius: 4
        color: "white"
        Rectangle { width: parent.width; height: 5; radius: 2; color: icon.tint }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: 2 }
            text: icon.dayText
            color: "black"
            font.bold: true
            font.pixelSize: icon.dayFontSize
        }
    }
    Text {
        visible: icon.kind !== "calendar"
        anchors.centerIn: parent
        text: icon.kind === "heart" ? "\u2665" : icon.kind === "loop" ? "\u221E" : "\u266A"
        color: icon.tint
        font.pixelSize: 18
        font.bold: true
    }
}
