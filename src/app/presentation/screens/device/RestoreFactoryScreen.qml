import QtQuick
import QtQuick.Controls
import Vessany

// What a factory reset erases, and the reset itself after a confirmation.
// The command goes over the realtime link only, opened for it when it is
// down: when it cannot be sent the page says so and stays; when sent, the
// app starts again from the splash.
DevicesPageFrame {
    id: page
    objectName: "restoreFactoryScreen"
    property string screenName
    pageTitle: S.restoreFactory
    property QtObject settings: DeviceSettingsProvider
    // A reset on its way: the button waits for its answer.
    property bool resetPending: false
    onBackRequested: navigation.back()

    function performReset() {
        confirmDialog.close()
        if (!page.settings) {
            ToastUtils.show(S.operationFailedRetry)
            return
        }
        page.resetPending = true
        page.settings.restoreFactory()
    }

    function resetFinished(sent) {
        page.resetPending = false
        if (!sent) {
            ToastUtils.show(S.operationFailedRetry)
            return
        }
        const root = AppNavigator.rootNavigator
        if (root) root.restartAtSplash()
    }

    Connections {
        target: page.resetPending ? page.settings : null
        ignoreUnknownSignals: true
        function onRestoreFactoryFinished(sent) { page.resetFinished(sent) }
    }

    // What it erases, then the button 40 under it and 50 above the foot.
    bodyMinimumHeight: body.y + body.height + 40 + 42 + 50
    // A reading column on the button's axis: on a wide window the text stands over the
    // button, not at the window's far side from it, and the button right under it.
    Column {
        id: body
        objectName: "restoreFactoryBody"
        anchors { top: parent.top; topMargin: 16; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 720)
        spacing: 0
        Text { width: parent.width; text: S.restoreFactoryDescription; color: page.textColor; font.pixelSize: 14; wrapMode: Text.Wrap; bottomPadding: 12 }
        Repeater {
            model: ["restoreFactorySystemSettings", "restoreFactoryDownloadedData", "restoreFactoryMusic", "restoreFactoryPhotos", "restoreFactoryOtherData"]
            Text {
                required property string modelData
                width: parent.width
                text: "\u2022 " + S.message(modelData, [], S.localeName)
                color: page.textColor
                font.pixelSize: 16
                wrapMode: Text.Wrap
                bottomPadding: 6
            }
        }
        Text { width: parent.width; topPadding: 8; text: S.restoreFactoryWarning; color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap }
    }

    Button {
        objectName: "restoreFactoryButton"
        // Under what it erases; at the page's foot when the page is too short for that.
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(body.y + body.height + 40, parent.height - 50 - height)
        // Wide enough for the label in every language, never wider than the page.
        width: Math.min(page.width - 32, Math.max(120, resetLabel.implicitWidth + 40)); height: 42
        enabled: !page.resetPending
        background: Rectangle { radius: 21; gradient: Gradient { GradientStop { position: 0; color: "#FF6A5C" } GradientStop { position: 1; color: "#E5392B" } } }
        contentItem: Text { id: resetLabel; text: S.restoreFactoryButton; color: "white"; font.pixelSize: 16; font.bold: true; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight }
        onClicked: confirmDialog.open()
    }

    AppConfirmationDialog {
        id: confirmDialog
        objectName: "restoreFactoryDialog"
        title: S.restoreFactoryConfirmTitle
        message: S.restoreFactoryConfirmMessage
        confirmLabel: S.confirm
        confirmationKind: AppConfirmationDialog.Destructive
        irreversible: true
        onAnswered: confirmed => { if (confirmed) page.performReset() }
    }
}
