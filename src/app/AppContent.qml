import QtQuick
// A file of the first page: the style's own module, so the style-selecting
// QtQuick.Controls and its plugin load after the first page is drawn.
import QtQuick.Controls.Material
import Vessany

// The app's pages inside the program's window, which drew the splash's
// backdrop before the App library was loaded. The window's title, colour,
// theme and language follow the app's from here.
Item {
    id: root
    required property ApplicationWindow appWindow
    focus: true

    Binding { target: root.appWindow; property: "title"; value: S.appTitle }
    // The page background of the active theme (blue, white or dark).
    Binding { target: root.appWindow; property: "pageColor"; value: ThemeProvider.pageBackgroundColor }
    Binding { target: root.appWindow; property: "lightTheme"; value: ThemeProvider.isLight }
    // Arabic mirrors the whole window, the overlay's dialogs and sheets included.
    Binding { target: root.appWindow; property: "localeName"; value: LocaleProvider.localeName }
    Binding { target: root.appWindow; property: "rightToLeft"; value: LocaleProvider.rightToLeft }

    // The root navigator: the splash first, then the first-run pages or the
    // tab shell as its only route.
    AppStackView {
        id: rootNavigator
        objectName: "rootNavigator"
        isRoot: true
        anchors.fill: parent
        initialItem: SplashPage {
            homeComponent: root.mainTabComponent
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
        target: root.appWindow
        function onFrameSwapped() {
            // In a later turn: the first frame's other handlers come first.
            Qt.callLater(root.compileTabShell)
            enabled = false
        }
    }

    // A failed automatic connect in the foreground lands on the Devices tab.
    Connections {
        target: AppRootState
        function onDeviceTabRequested(tabIndex) {
            rootNavigator.replace(null, root.compileTabShell(), { initialIndex: tabIndex }, StackView.Immediate)
        }
    }

    // Background on the desktop: minimised or hidden, or suspended by the platform.
    Connections {
        target: root.appWindow
        function onInForegroundChanged() { AppRootState.setWindowInForeground(root.appWindow.inForeground) }
    }
    Component.onCompleted: AppRootState.setWindowInForeground(appWindow.inForeground)

    // The root dialogs are compiled and built the first time one is wanted,
    // not for the first frame; once built they stay, so closing still animates.
    Loader {
        objectName: "rootDialogs"
        anchors.fill: parent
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
