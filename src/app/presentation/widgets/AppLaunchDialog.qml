import QtQuick
import QtQuick.Controls
import Vessany

// Shown while the player launches `appName`, or while a check named by the
// catalogue key `messageKey` runs; it closes when either settles.
AppPopup {
    id: dialog
    property string appName
    property string messageKey
    property alias textObjectName: label.objectName
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose
    visible: appName !== "" || messageKey !== ""
    padding: 24
    background: Rectangle {
        radius: 14
        color: ThemeProvider.isLight ? "#F4F6FA" : ThemeProvider.theme === 0 ? "#15313D" : "#17181A"
    }
    contentItem: Column {
        spacing: 20
        GifLoadingWidget { anchors.horizontalCenter: parent.horizontalCenter; size: 45 }
        Label {
            id: label
            anchors.horizontalCenter: parent.horizontalCenter
            text: dialog.appName !== "" ? S.message("launchingApp", [dialog.appName], S.localeName)
                                        : S.message(dialog.messageKey, [], S.localeName)
            textFormat: Text.PlainText
            color: ThemeProvider.isLight ? "black" : "white"
            font.pixelSize: 15
        }
    }
}
