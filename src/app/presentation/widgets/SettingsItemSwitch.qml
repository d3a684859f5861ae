import QtQuick
import QtQuick.Controls
import Vessany

// The compact switch of settings rows. It never flips itself: a tap asks for
// the opposite of `value` and the owner sets the new value. An unknown value
// (undefined or null) is drawn half-way and a tap asks for "on".
AbstractButton {
    id: control
    property var value
    property string label: ""
    signal changeRequested(bool requested)

    readonly property bool known: value === true || value === false
    readonly property bool on: value === true

    implicitWidth: 39
    implicitHeight: 20
    focusPolicy: Qt.StrongFocus
    checkable: false
    checked: on
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checked: on
    Accessible.checkStateMixed: !known
    onClicked: changeRequested(known ? !value : true)

    background: Rectangle {
        objectName: "settingsSwitchTrack"
        radius: height / 2
        color: control.on ? "#52C8FF" : ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
        border.width: control.known ? 0 : 1
        border.color: "#8052C8FF"
    }
    contentItem: Item {
        Rectangle {
            width: 16; height: 16; radius: 8
            color: "white"
            opacity: control.known ? 1 : 0.6
            y: (parent.height - height) / 2
            x: control.known ? (control.on !== control.mirrored ? parent.width - width - 2 : 2)
                             : (parent.width - width) / 2
        }
    }
    FocusRing {}
}
