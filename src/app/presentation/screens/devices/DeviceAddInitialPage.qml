import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// First-run add page: phone and player must share the network; Next leads on.
DevicesPageFrame {
    id: page
    objectName: "deviceAddInitialPage"
    property bool exitAppOnBack: false
    property Component homeComponent: null
    pageTitle: S.addDevice
    showBack: false

    DeviceAddInitialController { id: controller; services: DevicesServices }

    Component.onCompleted: SystemUi.enterEdgeToEdge()
    onBackRequested: leave()

    function leave() {
        if (page.exitAppOnBack) SystemUi.closeApp()
        else if (page.StackView.view) page.StackView.view.pop()
    }

    Keys.onBackPressed: (event) => { event.accepted = true; leave() }
    Keys.onEscapePressed: (event) => { event.accepted = true; leave() }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 120
        clip: true
        ColumnLayout {
            id: column
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            y: 24
            spacing: 12
            Text {
                objectName: "hintTitle"
                text: S.hint
                color: page.textColor
                font.pixelSize: 22
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                text: S.ensureSameLocalNetwork
                color: page.mutedColor
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }
            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 32
                Layout.preferredWidth: Math.min(324, column.width)
                Layout.preferredHeight: Layout.preferredWidth * 261 / 324
                source: "qrc:/Vessany/assets/images/devices/connect_illustration.svg"
                sourceSize: Qt.size(648, 522)
                fillMode: Image.PreserveAspectFit
            }
        }
    }

    Row {
        anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
        spacing: 12
        Button {
            objectName: "settingsButton"
            text: S.settingsButton
            flat: true
            onClicked: SystemUi.openAppSettings()
        }
        Button {
            objectName: "nextButton"
            text: S.nextStep
            highlighted: true
            onClicked: {
                controller.markSeen()
                if (page.StackView.view)
                    page.StackView.view.replace(page, Qt.resolvedUrl("DeviceModelSelectionPage.qml"), { homeComponent: page.homeComponent })
            }
        }
    }
}
