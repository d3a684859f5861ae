import QtQuick
import Vessany

// A list's page failed: the error, " · " and "Retry" as one grey press of at most two lines.
Item {
    id: retry
    property real sc: 1
    property string error
    property string labelName: "qq-detail-retry"
    signal retryPressed()
    height: Math.max(80 * sc, label.implicitHeight + 24)
    Text {
        id: label
        objectName: retry.labelName
        anchors.centerIn: parent
        width: Math.min(implicitWidth, retry.width - 40)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: (retry.error.trim() !== "" ? LibrarySheetRules.uiText(retry.error, S.localeName) : S.loadFailed) + " · " + S.retry
        color: "#9EA1A8"
        font.pixelSize: 14 * retry.sc
        PressArea { anchors.margins: -10; onClicked: retry.retryPressed() }
    }
}
