import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// First-run add page: this computer and the player must share the network;
// Next leads on.
DevicesPageFrame {
    id: page
    objectName: "deviceAddInitialPage"
    property bool exitAppOnBack: false
    property Component homeComponent: null
    pageTitle: S.addDevice
    // On the first-run road there is nothing behind it; from the Devices tab the tab is.
    showBack: !exitAppOnBack

    DeviceAddInitialController { id: controller; services: DevicesServices }

    Component.onCompleted: SystemUi.enterEdgeToEdge()
    // Next holds the keys from the start, ringed, so Enter or Space presses it at once.
    KeyboardOnArrival { page: page; target: nextButton; reason: Qt.TabFocusReason }
    // The back never closes the app, not even from the first page.
    onBackRequested: if (!page.exitAppOnBack) page.navigation.back()
    function next() {
        controller.markSeen()
        page.navigation.replace("DeviceModelSelectionPage", { homeComponent: page.homeComponent })
    }
    // Enter leads on unless another button has the focus.
    Keys.onReturnPressed: page.next()
    Keys.onEnterPressed: page.next()

    // The hint scrolls above the buttons, never under them; the illustration
    // gives way first, down to its least, before the hint has to scroll.
    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: column.implicitHeight + 2 * column.y
        interactive: contentHeight > height + 1
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ColumnLayout {
            id: column
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            y: 24
            spacing: 12
            readonly property real illustrationMost: Math.min(324, width) * 261 / 324
            // Small enough that, scrolled to its end in a low window, the hint above it still shows.
            readonly property real illustrationLeast: Math.min(48, illustrationMost)
            readonly property real illustrationHeight: Math.max(illustrationLeast, Math.min(illustrationMost,
                scroller.height - 2 * y - hintTitle.height - hintText.height - 2 * spacing - illustration.Layout.topMargin))
            Text {
                id: hintTitle
                objectName: "hintTitle"
                text: S.hint
                color: page.textColor
                font.pixelSize: 22
                font.weight: Font.DemiBold
            }
            Text {
                id: hintText
                objectName: "hintText"
                Layout.fillWidth: true
                text: S.ensureSameLocalNetwork
                color: page.mutedColor
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            // This computer beside the player, as the hint above says.
            Image {
                id: illustration
                objectName: "firstRunIllustration"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 32
                Layout.preferredHeight: column.illustrationHeight
                Layout.preferredWidth: Layout.preferredHeight * 324 / 261
                source: "qrc:/Vessany/assets/images/devices/connect_computer_illustration.svg"
                sourceSize: Qt.size(648, 522)
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    Row {
        id: buttons
        anchors { right: parent.right; bottom: parent.bottom; margins: 24; rightMargin: Math.max(24, page.trailingLane) }
        spacing: 12
        Button {
            objectName: "settingsButton"
            // The desktop's network settings, where it has a program for them.
            visible: SystemUi.canOpenAppSettings()
            text: S.settingsButton
            flat: true
            FocusRing {}
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: SystemUi.openAppSettings()
        }
        Button {
            id: nextButton
            objectName: "nextButton"
            text: S.nextStep
            highlighted: true
            focus: true
            FocusRing {}
            onClicked: page.next()
        }
    }
}
