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

    // Covered by a page pushed over it, it keeps its size: the room the page
    // above asks of the chrome is that page's own, and a resize would cost
    // this one its scroll place and a relayout. On top again, it takes the room there is.
    readonly property bool onTop: StackView.status === StackView.Active
    property real heldHeight: height
    onHeightChanged: if (onTop) heldHeight = height
    onOnTopChanged: if (onTop) heldHeight = height

    Loader {
        objectName: "tabRootPageContent"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: root.heldHeight
        source: AppNavigator.pageUrlFor(root.shownScreen)
        onLoaded: if (item.hasOwnProperty("screenName")) item.screenName = root.title
    }
}
