import QtQuick
import QtQuick.Controls
import Vessany

// A Kugou activity page on the web: its own bar (back, title, reload), a thin
// progress line while it loads and an outside web view below. Back walks the
// page's own history first and closes the page at its start.
Item {
    id: page
    objectName: "kugou-activity-web-page"
    property string screenName
    property string url
    property string title
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property Item webView: null
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    KugouActivityWebController {
        id: controller
        objectName: "kugouActivityWebController"
        url: page.url
        title: page.title
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onCatalogueHint: key => ToastUtils.show(S[key], 2000)
    }

    function handleBack() {
        const step = controller.back(webView !== null && webView.canGoBack)
        if (step === KugouActivityWebController.InPage) webView.goBack()
        else if (step === KugouActivityWebController.Close) navigation.back()
    }
    function reload() {
        controller.reloadStarted()
        if (webView) webView.reload()
        else load()
    }
    function load() {
        const address = controller.start()
        if (address.toString() === "") return
        if (!webView) webView = controller.createView(webHost)
        if (webView) webView.url = address
    }
    // The web view's loading states: started, stopped, succeeded, failed.
    function handleLoading(info) {
        controller.loadingReported(info.status, info.url, info.errorCode)
        if (info.status === 2) readTitle(answer => controller.titleRead(answer))
    }
    // The document's own title (the view's falls back on the address), read where the page's scripts cannot answer for it.
    function readTitle(done) { webView.runJavaScript("document.title", 1, done) }
    onWebViewChanged: {
        if (!webView) return
        webView.loadingChanged.connect(handleLoading)
        webView.loadProgressChanged.connect(() => controller.progressed(webView.loadProgress))
        webView.urlChanged.connect(() => controller.navigated())
        webView.titleChanged.connect(() => readTitle(answer => controller.titleSeen(answer)))
        webView.renderProcessTerminated.connect(status => { if (status !== 0) controller.engineEnded(status) })
        webView.backgroundColor = "#111111"
    }
    Component.onCompleted: load()

    Rectangle { anchors.fill: parent; color: "#111111" }

    Item {
        id: bar
        objectName: "kugou-activity-web-bar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 54
        Rectangle { anchors.fill: parent; color: "#050505" }
        BackButton {
            tint: "white"
            id: backButton
            objectName: "kugou-activity-web-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            onClicked: page.handleBack()
        }
        Text {
            objectName: "kugou-activity-web-title"
            anchors { left: backButton.right; right: reloadButton.left; leftMargin: 4; rightMargin: 4; verticalCenter: parent.verticalCenter }
            text: controller.shownTitle !== "" ? page.ui(controller.shownTitle) : S.kugouBannerActivityTitle
            color: "white"
            font.pixelSize: 17
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
        }
        ToolButton {
            id: reloadButton
            objectName: "kugou-activity-web-reload"
            anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            enabled: !controller.invalidAddress
            Accessible.name: page.ui("刷新")
            ToolTip.visible: hovered
            ToolTip.text: page.ui("刷新")
            onClicked: page.reload()
            contentItem: Text {
                text: "\u21BB"
                color: reloadButton.enabled ? "white" : "#66FFFFFF"
                font.pixelSize: 22
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Item {}
            FocusRing {}
        }
    }

    // The progress line: a value between 1 and 99, else running; it fades out when loading ends.
    ProgressBar {
        id: progressLine
        objectName: "kugou-activity-web-progress"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: 2
        z: 1
        from: 0
        to: 100
        value: controller.progress
        indeterminate: controller.indeterminate
        opacity: controller.loading ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
        background: Rectangle { implicitHeight: 2; color: "#1FFFFFFF" }
        contentItem: Item {
            implicitHeight: 2
            clip: true
            Rectangle {
                visible: !progressLine.indeterminate
                width: parent.width * progressLine.visualPosition
                height: parent.height
                color: "#EAC18F"
            }
            // With motion reduced the runner stands still across the line, dimmed.
            Rectangle {
                id: runner
                objectName: "kugou-activity-web-runner"
                visible: progressLine.indeterminate
                width: MotionPreference.reducedMotion ? parent.width : parent.width * 0.3
                height: parent.height
                color: "#EAC18F"
                opacity: MotionPreference.reducedMotion ? 0.5 : 1
                XAnimator on x {
                    running: progressLine.indeterminate && progressLine.visible && runner.WindowExposure.exposed
                             && !MotionPreference.reducedMotion
                    onRunningChanged: if (!running) runner.x = 0
                    from: -runner.width
                    to: progressLine.width
                    duration: 1100
                    loops: Animation.Infinite
                }
            }
        }
    }

    Item {
        id: webHost
        objectName: "kugou-activity-web-host"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        visible: !controller.failed
    }

    Column {
        objectName: "kugou-activity-web-failure"
        visible: controller.failed
        anchors { left: parent.left; right: parent.right; verticalCenter: webHost.verticalCenter; margins: 24 }
        spacing: 16
        Text {
            width: parent.width
            text: controller.invalidAddress ? S.kugouBannerLinkInvalid : page.ui("页面加载失败，请稍后重试")
            color: "#CCFFFFFF"
            font.pixelSize: 15
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
        }
        Button {
            id: retryButton
            objectName: "kugou-activity-web-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !controller.invalidAddress
            text: S.retry
            onClicked: page.reload()
            contentItem: Text {
                text: retryButton.text
                color: "#1A1208"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle { implicitWidth: 132; implicitHeight: 40; radius: 20; color: retryButton.down ? "#C99762" : "#E6B07A" }
        }
    }
}
