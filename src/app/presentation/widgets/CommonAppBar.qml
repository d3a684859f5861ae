import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The home header: the player in use, an edit action and the user manual.
Item {
    id: bar
    // Until the DAC state lands these stay at "no DAC".
    property bool dacConnected: false
    property string dacName
    property bool dacHasConfiguredDevices: false
    signal edit()

    // Read once: a later change shows only in a new bar.
    readonly property string savedName: _savedName
    property string _savedName
    Component.onCompleted: _savedName = ShellServices.savedDeviceName()

    readonly property color contentColor: ThemeProvider.isLight ? "black" : "white"
    readonly property string title: ShellServices.appBarTitle(ShellServices.deviceReady,
                                                              MdnsDeviceProvider.currentDeviceName,
                                                              dacConnected, dacName, dacHasConfiguredDevices, savedName)

    implicitHeight: 40

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "commonAppBarTitle"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft  // a device name reads from the leading edge in either direction
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 20
            font.weight: Font.Bold
            color: bar.contentColor
            // Taps on the title do nothing.
            MouseArea { anchors.fill: parent }
        }
        CircleActionButton {
            objectName: "commonAppBarEdit"
            text: S.edit
            iconSource: "qrc:/Vessany/assets/images/home_v14/header_edit.svg"
            iconSize: 17
            iconColor: bar.contentColor
            onClicked: bar.edit()
        }
        Item { implicitWidth: 12 }
        CircleActionButton {
            objectName: "commonAppBarManual"
            text: S.linkUserManual
            iconSource: "qrc:/Vessany/assets/images/svg/icon_home_manual.svg"
            iconSize: 20
            iconColor: bar.contentColor
            // A manual no browser opens is offered to copy by the shell.
            onClicked: ShellServices.openUserManual()
        }
    }
}
