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
            homeComponent: mainTabComponent
            onUiReady: initialSetup => AppRootState.markUiReady(initialSetup)
        }
    }

    Component {
        id: mainTabComponent
        MainTabView {}
    }

    // A failed automatic connect in the foreground lands on the Devices tab.
    Connections {
        target: AppRootState
        function onDeviceTabRequested(tabIndex) {
            rootNavigator.replace(null, mainTabComponent, { initialIndex: tabIndex }, StackView.Immediate)
        }
    }

    // Background on the desktop: minimised or hidden, or an application state
    // the platform reports as suspended or hidden. Losing focus is not.
    readonly property bool inForeground: visibility !== Window.Minimized && visibility !== Window.Hidden
                                         && Qt.application.state !== Qt.ApplicationSuspended
                                         && Qt.application.state !== Qt.ApplicationHidden
    onInForegroundChanged: AppRootState.setWindowInForeground(inForeground)

    DeviceConnectingDialog {
        id: connectingDialog
        // Shown exactly while the root state says so (closing it from inside
        // keeps this binding). A tap outside or Escape cancels the automatic connect.
        visible: AppRootState.connectingDialogVisible
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onClosed: if (AppRootState.connectingDialogVisible) AppRootState.connectingDialogDismissedByUser()
    }

    // Each dialog opens and closes as the root state says; the user's own
    // close (a tap outside, a button) is reported back.
    ConnectionFailureSheet {
        readonly property bool wanted: AppRootState.failureSheetVisible
        onWantedChanged: wanted ? open() : close()
        description: AppRootState.failureSheetText
        onRetryRequested: AppRootState.retryFromFailureSheet()
        onClosed: AppRootState.failureSheetClosed()
    }

    PrivacyConsentDialog {
        readonly property bool wanted: AppRootState.consentDialogVisible
        onWantedChanged: wanted ? open() : close()
        onAnswered: accepted => AppRootState.answerConsent(accepted)
    }

    UpdateDialog {
        readonly property bool wanted: AppRootState.updateDialogVisible
        onWantedChanged: wanted ? open() : close()
        versionData: AppRootState.updateData
        forced: AppRootState.updateForced
        onFinished: AppRootState.updateDialogClosed()
    }

    RemoteInputDialog { controller: RemoteInputController }
    ServiceRootSheets {}
    SnackBarHost {}
    ToastHost {}
}
