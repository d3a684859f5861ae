import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

ApplicationWindow {
    id: window
    width: 1180
    height: 820
    minimumWidth: 720
    minimumHeight: 520
    visible: true
    title: S.appTitle
    color: "#0E0F13"

    Material.theme: Material.Dark
    Material.accent: "#4C8DFF"

    PlaceholderPage {
        anchors.fill: parent
    }
}
