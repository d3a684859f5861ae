import QtQuick
// Of the first page: the style's own module (AppContent.qml says why).
import QtQuick.Controls.Material
import Vessany
import VessanyWindow

// The first page: the wordmark drawn letter by letter while saved devices are
// looked up; then the tab shell (something saved) or the first-run page.
Page {
    id: page
    objectName: "splashPage"
    // Called one frame after the hand-over with true when the first-run page opened.
    property var onUiReady: null
    // The tab shell, opened on Home when a player or a DAC is saved.
    property Component homeComponent: null
    // The root may compile the shell only after the first frame: it is
    // prepared once it is there.
    property bool homeWanted: false
    onHomeComponentChanged: if (homeWanted) prepareHome()
    // A route name, made into its page at the hand-over (not a component made here:
    // objects made from this page's context die with it).
    property string firstRunRoute: "DeviceAddInitialPage"
    // The intro's value, 0 to 1; runs on the render thread's animation driver.
    property real progress: 0
    readonly property alias controller: controller
    // The tab shell built ahead, while the intro plays, so the hand-over only
    // swaps it in; null until the check says a device is saved.
    property var preparedHome: null

    readonly property real logoIn: controller.intervalValue(progress, 0.0, 0.14)
    readonly property real reveal: controller.intervalValue(progress, 0.0, 0.58)
    readonly property real slogan: controller.intervalValue(progress, 0.48, 1.0)

    // The window drew the same backdrop before the app was loaded.
    background: SplashBackground {}

    SplashController {
        id: controller
        session: MdnsDeviceProvider
        onIntroRunningChanged: if (introRunning) introAnimation.start()
        onRouteKnown: (hasSavedDevice) => { if (hasSavedDevice) { page.homeWanted = true; page.prepareHome() } }
        onRouteReady: (hasSavedDevice) => page.handOver(hasSavedDevice)
    }
    NumberAnimation {
        id: introAnimation
        target: page
        property: "progress"
        from: 0; to: 1
        duration: controller.introDurationMs
    }

    Component.onCompleted: SystemUi.enterImmersiveSticky()
    Component.onDestruction: { controller.dispose(); SystemUi.enterEdgeToEdge() }

    // The first frame starts the wait and the check.
    Connections {
        target: page.Window.window
        enabled: target !== null
        function onFrameSwapped() {
            controller.firstFrameShown()
            enabled = false
        }
    }

    // Built in slices between the intro's frames, hidden under the splash in
    // the navigator; the shell destroys itself when a later replace removes it.
    function prepareHome() {
        const view = page.StackView.view
        if (preparedHome || !view || !page.homeComponent) return
        preparedHome = page.homeComponent.incubateObject(view, { initialIndex: 0, visible: false, destroyOnRemoval: true },
                                                          Qt.Asynchronous)
    }

    function handOver(hasSavedDevice) {
        const view = page.StackView.view
        let target = hasSavedDevice ? page.homeComponent : AppNavigator.pageUrlFor(page.firstRunRoute)
        if (!view || !target) return
        const window = page.Window.window
        const callback = page.onUiReady
        let properties = hasSavedDevice ? { initialIndex: 0 } : { exitAppOnBack: true, homeComponent: page.homeComponent }
        if (hasSavedDevice && preparedHome) {
            if (preparedHome.status === Component.Loading) preparedHome.forceCompletion()
            if (preparedHome.status === Component.Ready) {
                target = preparedHome.object
                target.visible = true
                properties = {}
            }
        }
        view.replace(null, target, properties, StackView.Immediate)
        controller.reportUiReadyAfterNextFrame(window, callback, !hasSavedDevice)
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -40
        spacing: 22
        width: parent.width - 48

        Item {
            id: wordmark
            objectName: "wordmark"
            width: page.width / 2
            height: width / 6.454857142857143
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: page.logoIn
            scale: 0.98 + 0.02 * page.logoIn

            // The glow: the wordmark with a margin around it drawn into a texture
            // an eighth its size and scaled back up smoothly, which blurs it
            // without a shader effect.
            Item {
                anchors.fill: parent
                anchors.margins: -16
                opacity: 0.14 * page.reveal
                layer.enabled: true
                layer.smooth: true
                layer.textureSize: Qt.size(Math.max(1, Math.round(width / 8)), Math.max(1, Math.round(height / 8)))
                // Drawn whole by the software renderer at every device pixel ratio.
                layer.effect: RoundedLayerMask {}
                SplashWordmark {
                    anchors.fill: parent
                    anchors.margins: 16
                    progress: page.reveal
                }
            }
            SplashWordmark {
                anchors.fill: parent
                progress: page.reveal
            }
        }

        Text {
            objectName: "slogan"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "LISTEN BEYOND THE ROOM"
            color: "#66FFFFFF"
            font.pixelSize: 14
            font.weight: Font.Medium
            font.letterSpacing: 2
            maximumLineCount: 2
            wrapMode: Text.Wrap
            opacity: page.slogan
            transform: Translate { y: (1 - page.slogan) * 8 }
        }
    }
}
