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
    // The page background of the active theme (blue, white or dark), faded
    // over 200 ms when the theme changes; light themes take the light seed,
    // the others Material's blue-grey.
    color: ThemeProvider.pageBackgroundColor
    Behavior on color { ColorAnimation { duration: 200 } }

    // Arabic mirrors the whole window, the overlay's dialogs and sheets included.
    locale: Qt.locale(LocaleProvider.localeName)
    LayoutMirroring.enabled: LocaleProvider.rightToLeft
    LayoutMirroring.childrenInherit: true

    Material.theme: ThemeProvider.isLight ? Material.Light : Material.Dark
    Material.primary: ThemeProvider.isLight ? "#4D6A8D" : "#607D8B"
    Material.accent: "#4C8DFF"

    // The root navigator: the splash first, then the first-run pages or the
    // tab shell as its only route.
    AppStackView {
        id: rootNavigator
        objectName: "rootNavigator"
        isRoot: true
        anchors.fill: parent
        initialItem: SplashPage {
            homeComponent: window.mainTabComponent
            onUiReady: initialSetup => AppRootState.markUiReady(initialSetup)
        }
    }

    // The tab shell, and every type it names, is compiled after the first
    // frame: named here as a type, it would be compiled before it.
    property Component mainTabComponent: null
    function compileTabShell() {
        if (!mainTabComponent) mainTabComponent = Qt.createComponent("presentation/shell/MainTabView.qml")
        return mainTabComponent
    }
    Connections {
        target: window
        function onFrameSwapped() {
            // In a later turn: the first frame's other handlers come first.
            Qt.callLater(window.compileTabShell)
            enabled = false
        }
    }

    // A failed automatic connect in the foreground lands on the Devices tab.
    Connections {
        target: AppRootState
        function onDeviceTabRequested(tabIndex) {
            rootNavigator.replace(null, window.compileTabShell(), { initialIndex: tabIndex }, StackView.Immediate)
        }
    }

    // Background on the desktop: minimised or hidden, or an application state
    // the platform reports as suspended or hidden. Losing focus is not.
    readonly property bool inForeground: visibility !== Window.Minimized && visibility !== Window.Hidden
                                         && Qt.application.state !== Qt.ApplicationSuspended
                                         && Qt.application.state !== Qt.ApplicationHidden
    onInForegroundChanged: AppRootState.setWindowInForeground(inForeground)

    // The root dialogs are built the first time they are wanted, not for the
    // first frame; once built they stay, so closing still animates.
    Loader {
        active: AppRootState.connectingDialogVisible || built
        property bool built: false
        onLoaded: built = true
        sourceComponent: DeviceConnectingDialog {
            // Shown exactly while the root state says so (closing it from inside
            // keeps this binding). A tap outside or Escape cancels the automatic connect.
            visible: AppRootState.connectingDialogVisible
            closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
            onClosed: if (AppRootState.connectingDialogVisible) AppRootState.connectingDialogDismissedByUser()
        }
    }

    // Each dialog opens and closes as the root state says; the user's own
    // close (a tap outside, a button) is reported back.
    Loader {
        active: AppRootState.failureSheetVisible || built
        property bool built: false
        onLoaded: built = true
        sourceComponent: ConnectionFailureSheet {
            readonly property bool wanted: AppRootState.failureSheetVisible
            onWantedChanged: wanted ? open() : close()
            Component.onCompleted: if (wanted) open()
            description: AppRootState.failureSheetText
            onRetryRequested: AppRootState.retryFromFailureSheet()
            onClosed: AppRootState.failureSheetClosed()
        }
    }

    Loader {
        active: AppRootState.consentDialogVisible || built
        property bool built: false
        onLoaded: built = true
        sourceComponent: PrivacyConsentDialog {
            readonly property bool wanted: AppRootState.consentDialogVisible
            onWantedChanged: wanted ? open() : close()
            Component.onCompleted: if (wanted) open()
            onAnswered: accepted => AppRootState.answerConsent(accepted)
        }
    }

    Loader {
        active: AppRootState.updateDialogVisible || built
        property bool built: false
        onLoaded: built = true
        sourceComponent: UpdateDialog {
            readonly property bool wanted: AppRootState.updateDialogVisible
            onWantedChanged: wanted ? open() : close()
            Component.onCompleted: if (wanted) open()
            versionData: AppRootState.updateData
            forced: AppRootState.updateForced
            onFinished: AppRootState.updateDialogClosed()
        }
    }

    Loader {
        active: RemoteInputController.dialogOpen || built
        property bool built: false
        onLoaded: built = true
        sourceComponent: RemoteInputDialog {
            controller: RemoteInputController
            Component.onCompleted: if (controller.dialogOpen) open()
        }
    }
    // The streaming services' own sheets, opened from any screen.
    Repeater {
        model: StreamingWindowOverlays.sources
        Loader { source: modelData }
    }
    SnackBarHost {}
    ToastHost {}
}
