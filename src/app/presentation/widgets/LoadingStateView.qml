import QtQuick
import QtQuick.Controls
import Vessany

// The centred loading view, with an optional message under the wave.
Item {
    id: view
    property string message

    Column {
        anchors.centerIn: parent
        width: Math.min(view.width - 48, 420)

        GifLoadingWidget {
            objectName: "loadingStateWave"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 45
            color: "#00BCD4"
            duration: 800
        }
        Item { width: 1; height: 16; visible: view.message !== "" }
        Label {
            objectName: "loadingStateMessage"
            visible: view.message !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: ShellServices.uiText(view.message, S.localeName)
            font.pixelSize: 16
            color: ThemeProvider.isLight ? "black" : "white"
        }
    }
}
