import QtQuick
import QtQuick.Controls
import Vessany

// Stands in for a screen that is not built yet, naming it.
Item {
    id: placeholder
    property string screenName

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10

        Label {
            objectName: "placeholderScreenName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: placeholder.screenName
            font.pixelSize: 26
            font.weight: Font.DemiBold
            color: ThemeProvider.primaryTextColor
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 3
            radius: 1.5
            color: "#52C8FF"
        }
    }
}
