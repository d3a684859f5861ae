import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// Asks once, at the first device set-up, for consent to the privacy policy.
// Neither a tap outside nor Escape answers it on the desktop: the user picks
// one of the two buttons.
Popup {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "privacyConsentDialog"

    signal answered(bool accepted)
    signal viewPolicyRequested()

    readonly property color cardColor: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
                                     : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.NoAutoClose
    focus: true
    width: parent ? Math.min(360, parent.width - 72) : 360
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 24

    Overlay.modal: ModalVeil {}
    background: Rectangle { radius: 16; color: dialog.cardColor }

    // The policy without the withdraw action: nothing was agreed yet.
    AppPopup {
        id: policyPopup
        objectName: "privacyConsentPolicy"
        modal: true
        closePolicy: Popup.CloseOnEscape
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        background: null
        contentItem: Loader {
            active: policyPopup.visible
            source: "qrc:/Vessany/presentation/screens/settings/PrivacyPolicyScreen.qml"
            onLoaded: {
                item.embedded = true
                item.closeRequested.connect(policyPopup.close)
            }
        }
    }

    // Scrolls when the window is too low for the whole text.
    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // Room round the column for the buttons' focus rings, which the scrolling clip would cut.
        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 8
            topPadding: 4
            bottomPadding: 4
            spacing: 14

            Label {
                width: parent.width
                text: S.privacyConsentTitle
                color: ThemeProvider.primaryTextColor
                font.pixelSize: 20
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
            }
            Label {
                width: parent.width
                text: S.privacyConsentWelcome
                color: ThemeProvider.primaryTextColor
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Button {
                objectName: "privacyConsentViewPolicy"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, parent.width)
                flat: true
                text: dialog.buttonText(S.privacyConsentViewPolicy)
                font.capitalization: Font.MixedCase
                Material.foreground: "#52C8FF"
                // The policy page covers the window; the dialog stays open,
                // unanswered, until the user comes back.
                FocusRing {}
                onClicked: { policyPopup.open(); dialog.viewPolicyRequested() }
            }
            Label {
                width: parent.width
                text: S.privacyConsentUsageDescription
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            // Two equal buttons side by side; where a language's words do not
            // fit half the card (German at a narrow card), one under the other.
            TextMetrics { id: declineMetrics; font: declineButton.font; text: declineButton.text }
            TextMetrics { id: agreeMetrics; font: agreeButton.font; text: agreeButton.text }
            Grid {
                id: buttonRow
                readonly property real halfWidth: (width - columnSpacing) / 2
                readonly property bool stacked: Math.max(declineMetrics.advanceWidth, agreeMetrics.advanceWidth)
                                                + declineButton.leftPadding + declineButton.rightPadding > halfWidth
                objectName: "privacyConsentButtons"
                width: parent.width
                columns: stacked ? 1 : 2
                columnSpacing: 12
                rowSpacing: 8
                Button {
                    id: declineButton
                    objectName: "privacyConsentDecline"
                    width: buttonRow.stacked ? buttonRow.width : buttonRow.halfWidth
                    height: 44
                    text: dialog.buttonText(S.privacyConsentDeclineAndExit)
                    font.capitalization: Font.MixedCase
                    Material.background: ThemeProvider.surfaceColor
                    Material.foreground: ThemeProvider.primaryTextColor
                    FocusRing {}
                    onClicked: dialog.answer(false)
                }
                Button {
                    id: agreeButton
                    objectName: "privacyConsentAgree"
                    width: buttonRow.stacked ? buttonRow.width : buttonRow.halfWidth
                    height: 44
                    text: dialog.buttonText(S.privacyConsentAgreeAndContinue)
                    font.capitalization: Font.MixedCase
                    Material.background: "#52C8FF"
                    Material.foreground: "white"
                    FocusRing {}
                    onClicked: dialog.answer(true)
                }
            }
        }
    }

    // "&" in a button text would mark a shortcut letter: the texts are shown as written.
    function buttonText(text) { return text.replace(/&/g, "&&") }

    function answer(accepted) {
        close()
        answered(accepted)
    }
}
