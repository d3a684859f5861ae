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

    readonly property alias manager: manager

    function open() { manager.startRemoteControl(entry.host, false) }
    // The player has launched the app to mirror.
    function openAfterLaunch() { manager.startRemoteControl(entry.host, true) }

    RemoteControlManager {
        id: manager
        provider: RemoteControlProvider
        navigator: AppNavigator
        onNotConnected: entry.show(notConnected)
        onConfigurationError: entry.show(configurationError)
        onFailed: (key, args) => ToastUtils.show(S.message(key, args, S.localeName), 2000)
    }

    // The dialogs are made when they are needed: every screen that can open the
    // player's screen holds one of these entries.
    function show(dialog) {
        const made = dialog.createObject(Overlay.overlay)
        made.closed.connect(() => made.destroy())
        made.open()
    }

    Component {
        id: configurationError
        AppDialog {
            objectName: "remote-control-config-error"
            anchors.centerIn: parent
            width: Math.min(parent ? parent.width - 48 : 360, 400)
            title: S.remoteControlConfigError
            contentItem: Label {
                objectName: "remote-control-config-error-text"
                wrapMode: Text.Wrap
                text: S.remoteControlProviderNotRegistered
            }
            footer: DialogButtonBox {
                Button {
                    objectName: "remote-control-config-error-confirm"
                    text: S.confirm
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                }
            }
        }
    }

    Component {
        id: notConnected
        AppDialog {
            objectName: "remote-control-not-connected"
            anchors.centerIn: parent
            width: Math.min(parent ? parent.width - 48 : 360, 400)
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
}
