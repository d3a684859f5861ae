import QtQuick
import QtQuick.Controls
import Vessany

// Where a screen opens the player's screen from: the manager holds the
// player's realtime session while the page is open, and this screen says so
// when there is no player to mirror.
Item {
    id: entry
    property Item host
    width: 0
    height: 0

    function open() { manager.startRemoteControl(entry.host) }

    RemoteControlManager {
        id: manager
        provider: RemoteControlProvider
        navigator: AppNavigator
        clock: AppClock
        onNotConnected: notConnected.open()
    }

    Dialog {
        id: notConnected
        objectName: "remote-control-not-connected"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 400)
        modal: true
        header: Row {
            spacing: 8
            padding: 20
            bottomPadding: 0
            Text {
                text: "⚠"
                color: "orange"
                font.pixelSize: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                text: S.remoteControlDeviceNotConnected
                font.pixelSize: 17
                font.weight: Font.DemiBold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        contentItem: Label {
            wrapMode: Text.Wrap
            text: S.remoteControlPleaseConnectFirst
        }
        footer: DialogButtonBox {
            Button {
                objectName: "remote-control-not-connected-confirm"
                text: S.confirm
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
    }
}
