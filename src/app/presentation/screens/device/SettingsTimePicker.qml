import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The device clock's hour and minute on two wheels; OK reports, Cancel does not.
AppDialog {
    id: dialog
    objectName: "settingsTimePicker"
    property int hour: 0
    property int minute: 0
    signal picked(int hour, int minute)
    readonly property bool light: ThemeProvider.isLight
    anchors.centerIn: parent
    title: S.timeLabel
    standardButtons: Dialog.Ok | Dialog.Cancel
    // Placed, not turned: the wheels open on the player's time.
    onAboutToShow: {
        hours.currentIndex = hour
        hours.positionViewAtIndex(hour, Tumbler.Center)
        minutes.currentIndex = minute
        minutes.positionViewAtIndex(minute, Tumbler.Center)
    }
    onAccepted: picked(hours.currentIndex, minutes.currentIndex)

    component Wheel: Tumbler {
        id: wheel
        Layout.preferredWidth: 80
        Layout.preferredHeight: 180
        visibleItemCount: 5
        wheelEnabled: true
        // The mouse wheel turns it one value a notch (a touchpad's small steps add up).
        property real wheelRest: 0
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                wheel.wheelRest += event.angleDelta.y !== 0 ? event.angleDelta.y : -event.angleDelta.x
                const steps = Math.trunc(wheel.wheelRest / 120)
                if (steps === 0) return
                wheel.wheelRest -= steps * 120
                wheel.currentIndex = ((wheel.currentIndex - steps) % wheel.count + wheel.count) % wheel.count
            }
        }
        // Spelled out: an inline component does not wrap a delegate by itself.
        delegate: Component {
            Text {
                required property int index
                required property var modelData
                text: String(modelData).padStart(2, "0")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Tumbler.tumbler && Tumbler.tumbler.currentIndex === index ? "#2A73FF" : (dialog.light ? "#14161A" : "#FFFFFF")
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler ? Tumbler.tumbler.visibleItemCount / 2 : 1)
                font.pixelSize: 22
            }
        }
    }

    // A clock reads hours, colon, minutes from left to right in every language
    // (its digits do too): the wheels stay unmirrored, the title and buttons do not.
    contentItem: RowLayout {
        spacing: 8
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        Wheel { id: hours; objectName: "hourTumbler"; model: 24 }
        Text { objectName: "timeSeparator"; text: ":"; font.pixelSize: 24; color: dialog.light ? "#14161A" : "#FFFFFF" }
        Wheel { id: minutes; objectName: "minuteTumbler"; model: 60 }
    }
}
