import QtQuick
import Vessany

// The global connecting dialog: its line follows both device providers live.
ConnectingDialog {
    objectName: "deviceConnectingDialog"
    message: DeviceConnectingStatus.message
}
