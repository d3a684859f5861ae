import QtQuick
// The style's module alone, as a bare Material window: the controls' own
// plug-in is loaded with the app's pages.
import QtQuick.Controls.Material

// The app's one window. Its first frame is the splash's backdrop, drawn
// before the App library is loaded; the app then loads its pages into
// `content` and drives the window's look through the properties below.
ApplicationWindow {
    id: window
    // The size a first start asks for; the program cuts it to the screen's
    // available area (WindowRestore::showFirst), never below the minimum,
    // which it cuts to that area in turn.
    width: 1180
    height: 820
    minimumWidth: 720
    minimumHeight: 520
    visible: true
    title: Qt.application.displayName

    // The page background of the active theme, faded over 200 ms when it
    // changes; light themes take the light seed, the others Material's blue-grey.
    // The accent is the style's settings' own (qtquickcontrols2.conf).
    property color pageColor: "#030305"
    property bool lightTheme: false
    color: pageColor
    Behavior on color { ColorAnimation { duration: 200 } }
    Material.theme: lightTheme ? Material.Light : Material.Dark
    Material.primary: lightTheme ? "#4D6A8D" : "#607D8B"

    // Right-to-left languages mirror the whole window, the overlay's dialogs
    // and sheets included.
    property string localeName: Qt.locale().name
    property bool rightToLeft: false
    locale: Qt.locale(localeName)
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    // Background on the desktop: minimised or hidden, or an application state
    // the platform reports as suspended or hidden. Losing focus is not.
    readonly property bool inForeground: visibility !== Window.Minimized && visibility !== Window.Hidden
                                         && Qt.application.state !== Qt.ApplicationSuspended
                                         && Qt.application.state !== Qt.ApplicationHidden

    SplashBackground {
        anchors.fill: parent
        visible: content.status !== Loader.Ready
    }

    Loader {
        id: content
        objectName: "appContent"
        anchors.fill: parent
        focus: true
    }

    // The app's pages, made with this window as their `appWindow`; false
    // when the file does not load.
    function loadContent(source: url): bool {
        content.setSource(source, { appWindow: window })
        return content.status === Loader.Ready
    }
}
