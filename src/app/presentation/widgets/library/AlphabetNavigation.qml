import QtQuick
import Vessany

// The strip of index letters beside the album and artist lists. It only
// reports letters; moving the list is its owner's work.
Item {
    id: bar
    property string currentLetter: ""
    readonly property color accent: Qt.color("#52C8FF")
    signal letterSelected(string letter)
    signal letterReleased(string letter)

    implicitWidth: 48
    width: 48

    // Where the bar's slots are too low for a letter, the column stands half a letter in from
    // either end, so "A" and "#" draw inside the bar; presses are read over that column.
    readonly property real inset: Math.max(0, (Math.ceil(metrics.height) - height / 27) / 2)
    readonly property real columnHeight: Math.max(0, height - 2 * inset)
    AlphabetTouchTracker {
        id: tracker
        barHeight: bar.columnHeight
        onLetterSelected: (letter) => bar.letterSelected(letter)
        onLetterReleased: (letter) => bar.letterReleased(letter)
    }
    // A low bar leaves a slot less height than a letter takes: it shows every other letter (or
    // fewer) with a dot between, as a phone's index does. The slots stay 27 and equal, so a press
    // on a dot still gives the letter it stands for.
    FontMetrics { id: metrics; font.pixelSize: 11; font.weight: 700 }
    readonly property int letterStep: AlphabetIndex.letterStep(columnHeight, Math.ceil(metrics.height) + 2)
    readonly property var marks: AlphabetIndex.marks(letterStep)
    Column {
        y: bar.inset
        width: 44
        Repeater {
            model: AlphabetIndex.letters
            Item {
                width: 44
                height: bar.columnHeight / 27
                readonly property string mark: bar.marks ? bar.marks[index] : modelData
                readonly property bool current: modelData === bar.currentLetter
                Rectangle {
                    objectName: "alphabet-letter-" + modelData
                    visible: parent.mark === modelData
                    anchors.centerIn: parent
                    width: 32; height: Math.min(26, parent.height * bar.letterStep)
                    radius: 13
                    color: parent.current ? Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.3) : "transparent"
                    Text {
                        anchors.centerIn: parent
                        text: modelData
                        color: parent.parent.current ? bar.accent : Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.7)
                        font.pixelSize: 11
                        font.weight: parent.parent.current ? 700 : 500
                    }
                }
                Rectangle {
                    objectName: "alphabet-dot-" + modelData
                    visible: parent.mark === "•"
                    anchors.centerIn: parent
                    width: 4; height: 4; radius: 2
                    color: Qt.rgba(bar.accent.r, bar.accent.g, bar.accent.b, 0.7)
                }
            }
        }
    }
    // Raw points over the whole strip, empty parts included.
    MultiPointTouchArea {
        anchors.fill: parent
        mouseEnabled: true
        minimumTouchPoints: 1
        maximumTouchPoints: 5
        onPressed: (points) => { for (const p of points) tracker.pointerDown(p.pointId, p.y - bar.inset) }
        onUpdated: (points) => { for (const p of points) tracker.pointerMove(p.pointId, p.y - bar.inset) }
        onReleased: (points) => { for (const p of points) tracker.pointerUp(p.pointId, p.y - bar.inset) }
        onCanceled: (points) => { for (const p of points) tracker.pointerCancel(p.pointId) }
    }
}
