import QtQuick
import QtQuick.Controls
import Vessany

// A dialog over the root, as AppPopup is for a popup: followed (counted for the
// chrome, the first to close on Escape or back) and darkened by the app's veil.
// It keeps the keyboard as the app's other dialogs do: its accepting button
// holds the focus as it opens, each footer button rings on Tab and takes Enter,
// and Enter anywhere else in it presses the accepting button.
Dialog {
    id: dialog
    // The marker that keeps the bottom chrome visible.
    property bool keepsBottomChrome: false
    property string routeName

    parent: Overlay.overlay
    modal: true
    Overlay.modal: ModalVeil {}
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)

    // Back answers as Escape does, rejected, so the caller hears of it; a
    // dialog that must be answered by a button keeps it.
    function handleBack() {
        if (closePolicy & Popup.CloseOnEscape) reject()
    }

    function footerButtons() {
        return footer && footer.contentChildren !== undefined ? footer.contentChildren : []
    }
    // The footer's accepting button, else its last one shown.
    function acceptingButton() {
        const buttons = footerButtons()
        let last = null
        for (let i = 0; i < buttons.length; ++i) {
            const button = buttons[i]
            if (!button.visible || !button.enabled) continue
            if (button.DialogButtonBox.buttonRole === DialogButtonBox.AcceptRole) return button
            last = button
        }
        return last
    }

    Component {
        id: ringComponent
        FocusRing {}
    }
    property var _ringed: []
    // A button of the dialog's own that has its ring already: a second would press it twice.
    function hasRing(button) {
        for (let i = 0; i < button.children.length; ++i)
            if (button.children[i].answersFirst !== undefined) return true
        return false
    }
    onAboutToShow: {
        // The style names its standard buttons in English whatever the language: the app's words instead.
        const named = [[Dialog.Ok, S.ok], [Dialog.Cancel, S.cancel]]
        for (let i = 0; i < named.length; ++i) {
            const standard = standardButton(named[i][0])
            if (standard) standard.text = named[i][1]
        }
        // A standard button is the style's own: it gets the app's ring and Enter here.
        const buttons = footerButtons()
        for (let i = 0; i < buttons.length; ++i) {
            const button = buttons[i]
            if (_ringed.indexOf(button) >= 0 || hasRing(button)) continue
            ringComponent.createObject(button)
            _ringed.push(button)
        }
    }
    onOpened: {
        const button = acceptingButton()
        if (button) button.forceActiveFocus()
    }

    function enterPressed(event) {
        const focused = dialog.contentItem ? dialog.contentItem.Window.activeFocusItem : null
        // A field answers its own Enter.
        if (focused && focused.echoMode !== undefined) return
        const button = acceptingButton()
        if (!button) return
        event.accepted = true
        button.clicked()
    }
    Connections {
        // The box the dialog draws in: every key its items leave reaches it.
        target: dialog.contentItem && dialog.contentItem.parent ? dialog.contentItem.parent.Keys : null
        function onReturnPressed(event) { dialog.enterPressed(event) }
        function onEnterPressed(event) { dialog.enterPressed(event) }
    }
}
