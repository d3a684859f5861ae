import QtQuick
import Vessany

// The outcome of an action: green for success, red for failure; a newer one replaces it.
Rectangle {
    id: bar
    property string message
    property bool success: true
    objectName: "am-outcome-bar"
    function show(next, ok) {
        if (!next) return
        bar.message = next
        bar.success = ok
        bar.visible = true
        hide.restart()
    }
    visible: false
    height: label.implicitHeight + 24
    radius: 8
    color: success ? "#1F7A45" : "#B3261E"
    z: 20
    Text {
        id: label
        objectName: "am-outcome-text"
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 14 }
        text: ShellServices.uiText(bar.message, S.localeName)
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
    Timer { id: hide; interval: 3000; onTriggered: bar.visible = false }
}
