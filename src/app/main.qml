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

    // The root dialogs are compiled and built the first time one is wanted,
    // not for the first frame; once built they stay, so closing still animates.
    Loader {
        objectName: "rootDialogs"
        readonly property bool wanted: AppRootState.connectingDialogVisible || AppRootState.failureSheetVisible
                                       || AppRootState.consentDialogVisible || AppRootState.updateDialogVisible
                                       || RemoteInputController.dialogOpen
        active: false
        onWantedChanged: if (wanted) active = true
        Component.onCompleted: if (wanted) active = true
        source: "presentation/app/RootDialogs.qml"
    }
    SnackBarHost {}
    ToastHost {}
}
