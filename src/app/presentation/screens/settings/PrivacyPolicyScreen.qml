import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The maker's privacy policy in an embedded web view, in one of its two
// official languages. From Settings it also offers withdrawing consent.
DevicesPageFrame {
    id: page
    objectName: "privacyPolicyScreen"
    property string screenName
    property bool showWithdrawConsent: false
    readonly property alias controller: controller
    readonly property color accent: "#52C8FF"
    property Item webView: null
    // Back while shown outside the navigation (over the consent dialog).
    signal closeRequested()
    property bool embedded: false
    pageTitle: S.privacyPolicy
    onBackRequested: embedded ? closeRequested() : navigation.back()
    Material.accent: accent

    PrivacyPolicyController {
        id: controller
        root: ShellServices.privacyPolicyRoot
        onLoadRequested: (url, acceptLanguage) => page.load(url, acceptLanguage)
    }

    function load(url, acceptLanguage) {
        if (!webView) webView = controller.createView(webHost)
        if (!webView) { controller.loadFailed(); return }
        webView.profile.httpAcceptLanguage = acceptLanguage
        if (webView.url.toString() === url.toString()) webView.reload()
        else webView.url = url
    }
    // The web view's loading states: started, stopped, succeeded, failed.
    function handleLoading(info) {
        if (info.status === 0) controller.pageStarted()
        else if (info.status === 3) controller.loadFailed()
        else if (info.status === 2) {
            const script = controller.pageFinished(info.url, S.privacyPolicy)
            if (script !== "") webView.runJavaScript(script)
        }
    }
    onWebViewChanged: {
        if (!webView) return
        webView.loadingChanged.connect(handleLoading)
        // An engine that dies fails this page alone: its failure view and the way back stay.
        webView.renderProcessTerminated.connect(status => { if (status !== 0) controller.loadFailed() })
    }
    // The page follows the app language, first when it opens.
    readonly property string appLanguage: S.localeName
    onAppLanguageChanged: controller.appLanguage = appLanguage
    Component.onCompleted: controller.appLanguage = appLanguage

    // Side by side: the slot itself does not lay out.
    trailing: Row {
        spacing: 4
        ToolButton {
            objectName: "privacyPolicyReload"
            // A narrow bar has no room beside the title and the withdraw
            // action; the failure view's Retry does the same there.
            visible: controller.failed && (page.width >= 520 || !page.showWithdrawConsent)
            text: "\u21BB"
            font.pixelSize: 18
            leftPadding: 4
            rightPadding: 4
            Material.foreground: page.textColor
            ToolTip.visible: hovered
            ToolTip.text: S.privacyPolicyRetryOnline
            Accessible.name: S.privacyPolicyRetryOnline
            onClicked: controller.retry()
        }
        ToolButton {
            objectName: "privacyPolicyWithdraw"
            visible: page.showWithdrawConsent
            text: S.privacyConsentWithdraw
            // Compact, so the centred title keeps its room in a narrow window.
            font.capitalization: Font.MixedCase
            font.pixelSize: 13
            leftPadding: 6
            rightPadding: 6
            Material.foreground: page.accent
            onClicked: withdrawDialog.open()
        }
    }

    // A window too low for the failure view and its Retry scrolls to them;
    // the web view itself fills what there is and scrolls its own page.
    Flickable {
        id: scroller
        objectName: "privacyPolicyScroller"
        // The frame's bar is already above: a breath below it, no more.
        anchors { fill: parent; topMargin: 8 }
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight)
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        // A failure tells itself as it comes: a window too low for the notice,
        // the selector and the message scrolls down to the message, until the
        // user moves the page himself.
        readonly property real failureFoot: failureView.y + failure.y + failureText.y + failureText.height
        property bool userMoved: false
        function bringFailureIntoSight() {
            if (!controller.failed || userMoved) return
            const most = Math.max(0, contentHeight - height)
            contentY = Math.min(most, Math.max(0, failureFoot + 8 - height))
        }
        onMovementStarted: userMoved = true
        onFailureFootChanged: bringFailureIntoSight()
        onHeightChanged: bringFailureIntoSight()
        readonly property bool failed: controller.failed
        onFailedChanged: {
            userMoved = false
            bringFailureIntoSight()
        }

        ColumnLayout {
            id: column
            width: scroller.width
            height: scroller.contentHeight
            spacing: 12
            Label {
                objectName: "privacyPolicyNotice"
                visible: controller.showNotice
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: S.privacyPolicyLanguagesNotice
                wrapMode: Text.Wrap
                color: page.mutedColor
                font.pixelSize: 13
            }
            Row {
                objectName: "privacyPolicyLanguages"
                Layout.alignment: Qt.AlignHCenter
                spacing: 0
                Repeater {
                    // Fixed literals: each language named in itself.
                    model: [{ value: "zh", label: "\u4E2D\u6587" }, { value: "en", label: "English" }]
                    delegate: Button {
                        required property var modelData
                        objectName: "privacyPolicyLanguage-" + modelData.value
                        text: modelData.label
                        checkable: true
                        checked: controller.language === modelData.value
                        highlighted: checked
                        flat: !checked
                        width: 120
                        onClicked: controller.chooseLanguage(modelData.value)
                    }
                }
            }
            Item {
                id: webHost
                objectName: "privacyPolicyWebHost"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: !controller.failed
                ProgressBar {
                    objectName: "privacyPolicyProgress"
                    anchors { left: parent.left; right: parent.right; top: parent.top }
                    height: 2
                    z: 1
                    indeterminate: true
                    visible: controller.loading
                }
            }
            // Centred in the room below the selector. A window too low for the
            // picture as well keeps the message and Retry in sight without it.
            Item {
                id: failureView
                objectName: "privacyPolicyFailure"
                visible: controller.failed
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: failure.implicitHeight
                ColumnLayout {
                    id: failure
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
                    spacing: 16
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: scroller.height - failureView.y >= implicitHeight + failure.spacing + failureText.implicitHeight
                                 + failure.spacing + retryButton.implicitHeight
                        text: "\u2601"
                        font.pixelSize: 56
                        color: page.mutedColor
                    }
                    Label {
                        id: failureText
                        objectName: "privacyPolicyLoadFailed"
                        Layout.fillWidth: true
                        Layout.leftMargin: 24
                        Layout.rightMargin: 24
                        text: S.privacyPolicyLoadFailed
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: page.textColor
                    }
                    Button {
                        id: retryButton
                        objectName: "privacyPolicyRetry"
                        Layout.alignment: Qt.AlignHCenter
                        text: "\u21BB  " + S.retry
                        highlighted: true
                        onClicked: controller.retry()
                    }
                }
            }
        }
    }

    // Withdrawing ends the app's use of the account's data, and the app itself.
    AppConfirmationDialog {
        id: withdrawDialog
        objectName: "privacyWithdrawDialog"
        confirmationKind: AppConfirmationDialog.Destructive
        closePolicy: Popup.NoAutoClose
        title: S.privacyConsentWithdrawTitle
        message: S.privacyConsentWithdrawMessage
        confirmLabel: S.privacyConsentConfirmWithdraw
        cancelKey: "privacyWithdrawCancel"
        confirmKey: "privacyWithdrawConfirm"
        onAnswered: confirmed => { if (confirmed) ShellServices.withdrawPrivacyConsent() }
    }
}
