import QtQuick
import QtQuick.Controls
import Vessany

// A QQ Music page's or tab's first load failed: the error and Retry, as every page says it.
Column {
    id: view
    property string error
    signal retry()
    spacing: 12
    Text {
        objectName: "qq-error-text"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, view.parent ? view.parent.width - 40 : implicitWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.error.trim() !== "" ? LibrarySheetRules.uiText(view.error, S.localeName) : S.loadFailed
        textFormat: Text.PlainText
        color: "#9EA1A8"
        font.pixelSize: 14
    }
    Button {
        objectName: "qq-error-retry"
        anchors.horizontalCenter: parent.horizontalCenter
        flat: true
        text: S.retry
        palette.buttonText: "#1ED47B"
        onClicked: view.retry()
    }
}
