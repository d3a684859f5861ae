import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// The keyboard focus of a button: a ring drawn around it while Tab has put
// the focus there (never for a mouse press), and Enter pressing it as Space does.
Rectangle {
    id: ring
    property real inset: -3
    readonly property Item control: parent
    readonly property bool shown: control !== null && control.visualFocus === true
    // The dialog whose default answer this button is: it takes the focus as the dialog opens.
    // The templates' type, which a Dialog is too (the style's Popup is not its base).
    property T.Popup answersFirst: null

    anchors.fill: parent
    anchors.margins: inset
    radius: control && control.background && control.background.radius !== undefined
            ? control.background.radius - inset : 6
    color: "transparent"
    border.width: 2
    border.color: "#52C8FF"
    visible: shown
    z: 100

    function activate(event) {
        if (!control || !control.enabled || !control.activeFocus) return
        event.accepted = true
        control.clicked()
    }
    Connections {
        target: ring.answersFirst
        function onOpened() { if (ring.control) ring.control.forceActiveFocus() }
    }
    Connections {
        target: ring.control ? ring.control.Keys : null
        function onReturnPressed(event) { ring.activate(event) }
        function onEnterPressed(event) { ring.activate(event) }
    }
}
