import QtQuick
import QtQuick.Controls
import Vessany

// The window's dialogs, opened and closed as the root state says; the user's
// own close (a tap outside, a button) is reported back. Loaded by the window
// the first time one of them is wanted, so each opens at once if it is.
Item {
    DeviceConnectingDialog {
        // Shown exactly while the root state says so (closing it from inside
        // keeps this binding). A tap outside or Escape cancels the automatic connect.
        visible: AppRootState.connectingDialogVisible
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onClosed: if (AppRootState.connectingDialogVisible) AppRootState.connectingDialogDismissedByUser()
    }

    ConnectionFailureSheet {
        readonly property bool wanted: AppRootState.failureSheetVisible
        onWantedChanged: wanted ? open() : close()
        Component.onCompleted: if (wanted) open()
        description: AppRootState.failureSheetText
        onRetryRequested: AppRootState.retryFromFailureSheet()
        onClosed: AppRootState.failureSheetClosed()
    }

    PrivacyConsentDialog {
        readonly property bool wanted: AppRootState.consentDialogVisible
        onWantedChanged: wanted ? open() : close()
        Component.onCompleted: if (wanted) open()
        onAnswered: accepted => AppRootState.answerConsent(accepted)
    }

    UpdateDialog {
        readonly property bool wanted: AppRootState.updateDialogVisible
        onWantedChanged: wanted ? open() : close()
        Component.onCompleted: if (wanted) open()
        versionData: AppRootState.updateData
        forced: AppRootState.updateForced
        onFinished: AppRootState.updateDialogClosed()
    }

    RemoteInputDialog {
        controller: RemoteInputController
        Component.onCompleted: if (controller.dialogOpen) open()
    }
}
