import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    visible: true
    width: 1180
    height: 820
    Material.theme: Material.Dark

    Label {
        anchors.centerIn: parent
        text: "Vessany Home"
    }
}
