import QtQuick
import QtQuick.Controls
import Vessany

// A tab's first page. Until the tab screens land, a page naming the screen
// (DAC home while only a DAC is connected on the Home tab).
Item {
    id: root
    property string screen
    property string title
    property bool dacOnly: false
    readonly property string shownScreen: screen === "HomeScreen" && dacOnly ? "DacHomeScreen" : screen

    Loader {
        anchors.fill: parent
        source: AppNavigator.pageUrlFor(root.shownScreen)
        onLoaded: if (item.hasOwnProperty("screenName")) item.screenName = root.title
    }
}
