import QtQuick
import QtQuick.Controls
import Vessany

// A DAC entry that is not shown as connected: picture, name, status and model.
AbstractButton {
    id: card
    required property DacCardController dac
    property bool light: false
    signal tapped()
    signal moreTapped()
    signal settingsTapped()
    readonly property color contentColor: light ? "black" : "white"
    implicitHeight: 104  // the list's 16 px spacing sits below it
    onClicked: tapped()

    background: Item {
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 104
            radius: 24
            color: card.light ? "#0F000000" : "#1AFFFFFF"
        }
    }
    contentItem: Item {
        Item {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 104
            DacCardPicture {
                anchors { left: parent.left; top: parent.top; leftMargin: 16; topMargin: 14 }
                source: card.dac.imageSource
            }
            Row {
                anchors { right: parent.right; top: parent.top; rightMargin: 14; topMargin: 16 }
                spacing: 16
                AbstractButton {
                    objectName: "dacSettingsButton"
                    visible: card.dac.connected
                    width: 24; height: 24
                    contentItem: DacTintedIcon { source: "qrc:/Vessany/assets/images/svg/icon_device_settings.svg"; tint: card.contentColor }
                    background: Item {}
                    onClicked: card.settingsTapped()
                }
                DeviceMoreButton { tint: card.contentColor; onClicked: card.moreTapped() }
            }
            Column {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 14 }
                spacing: 2
                Row {
                    width: parent.width
                    spacing: 12
                    Text {
                        objectName: "dacCardName"
                        width: Math.min(implicitWidth, parent.width - status.implicitWidth - 12)
                        text: card.dac.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: card.dac.online ? card.contentColor : "grey"
                        font.pixelSize: 15; font.weight: Font.Medium
                    }
                    Text {
                        id: status
                        objectName: "dacCardStatus"
                        anchors.baseline: parent.children[0].baseline
                        text: card.dac.status === "configured" ? S.uiNetworkConfigured
                              : card.dac.status === "online" ? S.deviceStatusOnline : S.deviceStatusOffline
                        color: card.dac.statusColor
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "dacCardModel"
                    visible: card.dac.showModelOnIdle
                    width: parent.width
                    text: card.dac.modelName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: card.dac.online ? "#9E9E9E" : "#616161"
                    font.pixelSize: 11
                }
            }
        }
    }

    // Drawn while Tab has put the focus here.
    FocusRing {}
}
