import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// A slider sheet: dragging moves only the sheet's number, a release reports it.
SettingsSheetFrame {
    id: sheet
    property string icon
    property real value: 0
    property real from: 0
    property real to: 100
    property string suffix: ""
    property bool adjustable: true
    signal released(real value)

    RowLayout {
        width: parent.width
        spacing: 12
        Text { text: sheet.icon; color: sheet.accent; font.pixelSize: 20 }
        Slider {
            id: slider
            objectName: "sheetSlider"
            Layout.fillWidth: true
            from: sheet.from
            to: sheet.to
            value: sheet.value
            enabled: sheet.adjustable
            // One wheel notch or arrow key moves by one.
            stepSize: 1
            wheelEnabled: true
            property bool keyMoving: false
            onMoved: {
                sheet.value = value
                // Neither a drag nor a key: the wheel. A turn reports once it rests.
                if (!pressed && !keyMoving) wheelRest.restart()
            }
            onPressedChanged: if (!pressed) sheet.released(value)
            Keys.onPressed: event => { keyMoving = event.key === Qt.Key_Left || event.key === Qt.Key_Right; event.accepted = false }
            Keys.onReleased: event => {
                if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) sheet.released(value)
                keyMoving = false
            }
        }
        Timer { id: wheelRest; interval: 300; onTriggered: sheet.released(slider.value) }
        Text {
            objectName: "sheetSliderValue"
            Layout.minimumWidth: 56
            horizontalAlignment: Text.AlignRight
            text: Math.round(sheet.value) + sheet.suffix
            color: sheet.textColor
            font.pixelSize: 15
        }
    }
}
