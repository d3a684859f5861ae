import QtQuick

// The one dark veil under every modal sheet and dialog. The Material dark
// theme's own dim is a light grey, which lightens the page instead of
// darkening it, so each modal popup takes this one:
//     Overlay.modal: ModalVeil {}
// and a sheet whose design asks for a deeper veil gives its darkness:
//     Overlay.modal: ModalVeil { darkness: 0.7 }
Rectangle {
    objectName: "modalVeil"
    // The black's opacity, 0 to 1.
    property real darkness: 0.5
    color: Qt.rgba(0, 0, 0, darkness)
    // The popup shows and hides its veil by its opacity: faded, as the style's own.
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
