import QtQuick
import QtQuick.Controls
import Vessany

// The main button of every wizard page: accent blue, or dark grey when it has nothing to do.
Button {
    id: button
    property bool busy: false
    implicitHeight: 54
    font.pixelSize: 15; font.bold: true; font.capitalization: Font.MixedCase
    contentItem: Item {
        Label {
            anchors.centerIn: parent
            width: parent.width
            visible: !button.busy
            text: button.text
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font: button.font
            color: button.enabled ? "white" : "#657084"
        }
        BusyIndicator { anchors.centerIn: parent; visible: button.busy; running: visible; width: 24; height: 24 }
    }
    background: Rectangle {
        radius: 16
        color: button.enabled ? (button.down ? "#2563DD" : "#2A73FF") : "#242A35"
        FocusRing {}
    }
}
