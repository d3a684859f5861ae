import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Vessany

// The keyboard focus of a control: a ring drawn around it while Tab has put
// the focus there (never for a mouse press), and Enter pressing a button as
// Space does. Tab can land on a control scrolled out of sight: the lists
// around it scroll until it stands whole in view. The ring is drawn whole:
// just inside its control where what clips the control would cut it outside.
// FocusRings gives one to every control of a window that has none of its own.
Rectangle {
    id: ring
    // Outside the control's edges (negative), or inside them.
    property real inset: -3
    // Set each time the ring shows, once the control stands where it is drawn.
    property bool keptInside: false
    readonly property real drawnInset: keptInside ? 1 : inset
    readonly property Item control: parent
    // A field has no visualFocus of its own: the reason it took the focus tells the same.
    readonly property bool shown: control !== null && (control.visualFocus === true || (_answering && control.activeFocus)
        || (control.visualFocus === undefined && control.activeFocus
            && (control.focusReason === Qt.TabFocusReason || control.focusReason === Qt.BacktabFocusReason)))
    // The dialog whose default answer this button is: it takes the focus as the dialog opens.
    // The templates' type, which a Dialog is too (the style's Popup is not its base).
    property T.Popup answersFirst: null
    // Room kept clear at a list's bottom end (a floating player over it).
    property real endRoom: 0
    // Off for a control whose Enter does more than a press (a choice that also confirms it).
    property bool pressesOnEnter: true

    anchors.fill: parent
    anchors.margins: drawnInset
    radius: control && control.background && control.background.radius !== undefined
            ? Math.max(0, control.background.radius - drawnInset) : 6
    color: "transparent"
    border.width: 2
    border.color: "#52C8FF"
    visible: shown
    z: 100
    onShownChanged: if (shown) place()
    Component.onCompleted: if (shown) place()

    function place() {
        reveal()
        keptInside = inset < 0 && FocusRingPlacement.clipped(control, -inset)
    }

    function activate(event) {
        // A key handler takes its key unless told otherwise: a field keeps its own Enter.
        if (!pressesOnEnter) return
        if (!control || typeof control.clicked !== "function") {
            event.accepted = false
            return
        }
        if (!control.enabled || !control.activeFocus) return
        event.accepted = true
        control.clicked()
    }
    function reveal() {
        for (let list = control.parent; list; list = list.parent) {
            if (list.flickableDirection === undefined) continue  // not a Flickable
            const at = control.mapToItem(list, 0, 0)
            if (list.contentWidth > list.width) {
                const shift = at.x < 0 ? at.x - 8 : Math.max(0, at.x + control.width + 8 - list.width)
                list.contentX = Math.max(list.originX - list.leftMargin,
                                         Math.min(list.originX + list.contentWidth + list.rightMargin - list.width,
                                                  list.contentX + shift))
            }
            if (list.contentHeight > list.height) {
                const room = Math.max(0, list.height - endRoom)
                const shift = at.y < 0 ? at.y - 8 : Math.max(0, at.y + control.height + 8 - room)
                list.contentY = Math.max(list.originY - list.topMargin,
                                         Math.min(list.originY + list.contentHeight + list.bottomMargin - list.height,
                                                  list.contentY + shift))
            }
        }
    }
    // The open dialog's default answer holds the keys from its first frame and shows it, whatever
    // reason the popup gave its focus; until the focus leaves it.
    property bool _answering: false
    Connections {
        target: ring.answersFirst
        function onOpened() {
            if (!ring.control) return
            ring.control.forceActiveFocus(Qt.TabFocusReason)
            ring._answering = ring.control.activeFocus
        }
        function onClosed() { ring._answering = false }
    }
    Connections {
        target: ring._answering ? ring.control : null
        function onActiveFocusChanged() { if (!ring.control.activeFocus) ring._answering = false }
    }
    Connections {
        target: ring.control ? ring.control.Keys : null
        function onReturnPressed(event) { ring.activate(event) }
        function onEnterPressed(event) { ring.activate(event) }
    }
}
