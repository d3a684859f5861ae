import QtQuick
import QtQuick.Controls
import Vessany

// The DAC the DAC service is connected to: name, model, status and its volume row.
Item {
    id: card
    required property DacCardController dac
    property bool light: false
    signal moreTapped()
    signal settingsTapped()
    readonly property color contentColor: light ? "black" : "white"
    implicitHeight: frame.height  // the list's 16 px spacing sits below it

    Rectangle {
        id: frame
        width: parent.width
        height: body.implicitHeight + 32
        radius: 24
        color: card.light ? "#0D000000" : "#2B2724"
        border.width: 1
        border.color: card.light ? "#1F000000" : "#26FFFFFF"

        Column {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            spacing: 4
            Item {
                width: parent.width
                height: 30
                DacCardPicture { source: card.dac.imageSource }
                Row {
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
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
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "dacCardName"
                width: parent.width
                text: card.dac.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.contentColor
                font.pixelSize: 16; font.weight: Font.Medium
            }
            Text {
                objectName: "dacCardModel"
                visible: card.dac.modelName !== ""
                width: parent.width
                text: card.dac.modelName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "grey"
                font.pixelSize: 13
            }
            Text {
                objectName: "dacCardStatus"
                text: S.connected
                color: "#34C759"
                font.pixelSize: 12
            }
            Item { width: 1; height: 12 }
            Row {
                objectName: "dacVolumeRow"
                width: parent.width
                height: 32
                spacing: 8
                AbstractButton {
                    objectName: "dacMuteButton"
                    width: 32; height: 32
                    enabled: !card.dac.connecting
                    opacity: enabled ? 1 : 0.4
                    contentItem: Item {
                        DacTintedIcon {
                            anchors.centerIn: parent
                            source: card.dac.muted ? "qrc:/Vessany/assets/images/svg/icon_dac_muted.svg"
                                                   : "qrc:/Vessany/assets/images/svg/icon_dac_speaker.svg"
                            tint: card.contentColor
                        }
                    }
                    background: Item {}
                    onClicked: card.dac.toggleMute()
                }
                Slider {
                    id: slider
                    objectName: "dacVolumeSlider"
                    width: parent.width - 32 - 56 - 16
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0; to: 100; stepSize: 1
                    snapMode: Slider.SnapAlways
                    enabled: !card.dac.connecting
                    value: card.dac.volume
                    // The wheel moves it a step at a time, each step sent like a short drag.
                    wheelEnabled: true
                    onPressedChanged: pressed ? card.dac.beginVolumeDrag(value) : card.dac.endVolumeDrag(value)
                    onMoved: {
                        if (pressed) {
                            card.dac.updateVolumeDrag(value)
                        } else {
                            card.dac.beginVolumeDrag(value)
                            card.dac.endVolumeDrag(value)
                        }
                    }
                    background: Item {
                        x: slider.leftPadding
                        y: slider.topPadding + slider.availableHeight / 2 - 1
                        width: slider.availableWidth
                        height: 2
                        Rectangle { anchors.fill: parent; radius: 1; color: "#66808080" }
                        Rectangle {
                            width: slider.visualPosition * parent.width
                            height: parent.height; radius: 1
                            color: card.contentColor
                        }
                    }
                    handle: Rectangle {
                        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                        y: slider.topPadding + slider.availableHeight / 2 - height / 2
                        width: 12; height: 12; radius: 6
                        color: card.contentColor
                    }
                }
                Text {
                    objectName: "dacVolumeLabel"
                    width: 56
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: card.dac.volumeLabel
                    color: "grey"
                    font.pixelSize: 12
                }
            }
        }
    }
}
