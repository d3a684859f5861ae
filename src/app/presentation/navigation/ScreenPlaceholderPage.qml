import QtQuick
import QtQuick.Controls
import Vessany

// Stands in for a screen that is not built yet. It tells the user, in their
// language, that the feature is coming; pushed as a page it leads back.
Item {
    id: placeholder
    // The route's screen, kept for logs and tests; never shown.
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: placeholder }
    function handleBack() { navigation.back() }

    BackButton {
        objectName: "placeholderBackButton"
        visible: placeholder.navigation.canGoBack()
        anchors { left: parent.left; top: parent.top; margins: 8 }
        onClicked: placeholder.handleBack()
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 10

        Label {
            objectName: "placeholderComingText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.featureDevelopment
            font.pixelSize: 22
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
