import QtQuick
import QtQuick.Controls
import Vessany

// The shell's volume pill: a round button that opens leftward into the
// music mute (with the volume under it), minus, slider and plus.
Item {
    id: pill
    objectName: "home-volume-pill"
    readonly property alias controller: volume
    implicitHeight: 52

    HomeVolumePillController {
        id: volume
        source: DevicePlayerVolume
        onToastRequested: (message, isKey) => ToastUtils.show(isKey ? S.message(message, [], S.localeName) : message)
        muteActive: expanded && pill.visible && pill.enabled
                    && MdnsDeviceProvider.hasCurrentDevice && !MdnsDeviceProvider.isConnecting
                    && MdnsDeviceProvider.isReachable && MdnsDeviceProvider.isHttpMainOnline
                    && Qt.application.state !== Qt.ApplicationSuspended
                    && Qt.application.state !== Qt.ApplicationHidden
    }

    property real t: volume.expanded ? 1 : 0
    Behavior on t { NumberAnimation { duration: 260; easing.type: Easing.InOutCubic } }

    Rectangle {
        id: body
        anchors.right: parent.right
        width: 52 + (pill.width - 52) * pill.t
        height: 52
        radius: 30
        color: "#151515"
        border.color: "#343434"
        clip: true

        Row {
            id: expandedRow
            objectName: "home-volume-expanded-row"
            anchors.right: parent.right
            width: pill.width
            height: parent.height
            leftPadding: 13
            topPadding: 5
            bottomPadding: 5
            enabled: volume.expanded
            // Right-aligned, the row's plus button would show a sliver beside the closed button.
            visible: pill.t > 0
            spacing: 4
            AbstractButton {
                id: muteButton
                objectName: "home-music-mute-button"
                width: 48
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                enabled: volume.muteEnabled
                opacity: volume.muteDimmed ? 0.45 : 1
                focusPolicy: Qt.StrongFocus
                ToolTip.text: S.mute
                ToolTip.visible: hovered
                ToolTip.delay: 600
                Accessible.name: S.mute
                Accessible.role: Accessible.Button
                Accessible.checkable: true
                Accessible.checked: volume.musicMuted
                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        width: parent.width
                        Image {
                            objectName: volume.musicMuted ? "home-music-muted-icon" : "home-music-volume-icon"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 20
                            height: 20
                            sourceSize: Qt.size(40, 40)
                            source: volume.musicMuted ? "qrc:/Vessany/assets/images/svg/icon_dac_muted.svg"
                                                      : "qrc:/Vessany/assets/images/icon_volume_simple.svg"
                        }
                        Label {
                            objectName: "home-volume-label"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: volume.volumeKnown ? volume.label : S.deviceVolumeLoading
                            elide: Text.ElideRight
                            color: "white"
                            font.pixelSize: 12
                            lineHeight: 1.1666666666666667
                            maximumLineCount: 1
                        }
                    }
                }
                background: Rectangle { radius: 12; color: "white"; opacity: muteButton.pressed ? 0.14 : 0 }
                FocusRing { }
                onClicked: volume.toggleMute()
            }
            HorizontalVolumeControl {
                id: slider
                anchors.verticalCenter: parent.verticalCenter
                width: pill.width - 13 - 48 - 4 - 50
                minValue: volume.minimum
                maxValue: volume.limit
                scaleMaxValue: volume.scaleTop
                value: volume.value
                gradualEnabled: VolumeSliderSettingsProvider.enableGradualVolumeSliding
                canChangeVolume: function () { return volume.canAdjust() }
                onInteractionStarted: volume.beginInteraction()
                onChanged: v => volume.choose(v)

                VolumeStepButton {
                    objectName: "home-volume-minus"
                    anchors.left: parent.left
                    text: "\u2212"
                    tip: S.homeDecreaseVolume
                    onStep: volume.step(-1)
                    onHoldStart: volume.startRepeat(-1)
                    onHoldEnd: volume.stopRepeat()
                }
                VolumeStepButton {
                    objectName: "home-volume-plus"
                    anchors.right: parent.right
                    text: "+"
                    tip: S.homeIncreaseVolume
                    onStep: volume.step(1)
                    onHoldStart: { volume.beginInteraction(); slider.model.startHold(volume.limit) }
                    onHoldEnd: slider.model.stopHold()
                }
            }
        }
    }

    component VolumeStepButton: AbstractButton {
        id: stepButton
        property string tip
        signal step()
        signal holdStart()
        signal holdEnd()
        property bool held: false
        width: 40
        height: 32
        z: 5
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.StrongFocus
        ToolTip.text: tip
        ToolTip.visible: hovered
        ToolTip.delay: 600
        Accessible.name: tip
        contentItem: Text {
            text: stepButton.text
            color: "white"
            font.pixelSize: 22
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 16; color: "white"; opacity: stepButton.pressed ? 0.14 : 0 }
        onPressed: held = false
        onPressAndHold: { held = true; holdStart() }
        onReleased: if (held) { held = false; holdEnd() }
        onCanceled: if (held) { held = false; holdEnd() }
        onClicked: if (!held) step()
    }

    AbstractButton {
        id: toggle
        objectName: "home-volume-toggle"
        anchors.right: parent.right
        width: 52
        height: 52
        focusPolicy: Qt.StrongFocus
        ToolTip.text: volume.expanded ? S.lessMore : S.expand
        ToolTip.visible: hovered
        ToolTip.delay: 600
        Accessible.name: ToolTip.text
        contentItem: Item {
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 32
                radius: 16
                color: "white"
                Text {
                    anchors.centerIn: parent
                    text: volume.expanded ? "\u203A" : "\u2039"
                    font.pixelSize: 24
                    color: "#171719"
                }
            }
        }
        background: Item { }
        FocusRing { }
        onClicked: volume.expanded = !volume.expanded
    }
}
