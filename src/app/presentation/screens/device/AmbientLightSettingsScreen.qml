import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The player's ambient light: on/off, mode, colour strip and brightness.
// The page keeps its own values after the first read; each change goes to
// the player, colour and brightness once the pointer rests.
DevicesPageFrame {
    id: page
    objectName: "ambientLightSettingsScreen"
    property string screenName
    pageTitle: S.ambientLightSettings
    readonly property alias controller: controller
    readonly property color cyan: "#52C8FF"

    AmbientLightSettingsController {
        id: controller
        settings: DeviceSettingsProvider
        onSaveFailed: ToastUtils.show(S.ambientLightSaveFailed)
    }
    Component.onCompleted: controller.start()
    onBackRequested: navigation.back()

    BusyIndicator {
        objectName: "ambientLightLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        anchors.fill: parent
        visible: !controller.loading
        contentHeight: card.height + 32
        boundsBehavior: Flickable.StopAtBounds

        Rectangle {
            id: card
            objectName: "ambientLightCard"
            x: (parent.width - width) / 2
            y: 16
            width: Math.min(page.width - 32, 720)
            height: cardColumn.implicitHeight + 32
            radius: 12
            color: page.cardColor
            opacity: controller.updating ? 0.75 : 1
            Behavior on opacity { NumberAnimation { duration: 150 } }

            Column {
                id: cardColumn
                x: 16; y: 16
                width: parent.width - 32
                spacing: 24

                RowLayout {
                    width: parent.width
                    Text { Layout.fillWidth: true; text: S.ambientLightPower; color: page.textColor; font.pixelSize: 16 }
                    SettingsItemSwitch {
                        objectName: "ambientLightPowerSwitch"
                        value: controller.enabled
                        label: S.ambientLightPower
                        enabled: !controller.updating
                        onChangeRequested: requested => controller.setEnabled(requested)
                    }
                }

                Column {
                    id: group
                    width: parent.width
                    spacing: 24
                    enabled: controller.enabled && !controller.updating
                    opacity: controller.enabled ? 1 : 0.4
                    Behavior on opacity { NumberAnimation { duration: 150 } }

                    Column {
                        width: parent.width
                        spacing: 12
                        Text { text: S.ambientLightMode; color: page.textColor; font.pixelSize: 15 }
                        RowLayout {
                            width: parent.width
                            spacing: 10
                            Repeater {
                                model: [{ mode: 0, key: "ambientLightModeDefault" }, { mode: 2, key: "ambientLightModeBreath" },
                                        { mode: 1, key: "ambientLightModeRotate" }]
                                delegate: AbstractButton {
                                    id: modeButton
                                    required property var modelData
                                    readonly property bool selected: controller.lightMode === modelData.mode
                                    objectName: "ambientLightMode-" + modelData.mode
                                    Layout.fillWidth: true
                                    implicitHeight: 40
                                    focusPolicy: Qt.StrongFocus
                                    onClicked: controller.setMode(modelData.mode)
                                    background: Rectangle {
                                        radius: 10
                                        color: modeButton.selected ? Qt.rgba(0.32, 0.78, 1, 0.22) : "transparent"
                                        border.width: 1
                                        border.color: modeButton.selected ? page.cyan : Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.25)
                                    }
                                    contentItem: Text {
                                        text: S.message(modeButton.modelData.key, [], S.localeName)
                                        color: page.textColor
                                        font.pixelSize: 14
                                        font.weight: modeButton.selected ? Font.Medium : Font.Normal
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                    }
                                    FocusRing {}
                                }
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 12
                        Text { text: S.ambientLightColorSettings; color: page.textColor; font.pixelSize: 15 }
                        // A Tab stop with the shared ring: the arrow keys turn the hue as a drag does.
                        Control {
                            id: strip
                            objectName: "ambientLightColorStrip"
                            width: parent.width
                            height: 22
                            focusPolicy: Qt.TabFocus
                            Accessible.role: Accessible.Slider
                            Accessible.name: S.ambientLightColorSettings
                            // The hue runs left to right whatever the language.
                            LayoutMirroring.enabled: false
                            LayoutMirroring.childrenInherit: true
                            function stepBy(units) { controller.updateColor((controller.hue + 5 * units) / 360 * width, width) }
                            Keys.onPressed: event => {
                                const step = SliderKeys.step(event.key, event.modifiers, false)
                                if (step === 0) return
                                event.accepted = true
                                strip.stepBy(step)
                            }
                            // The colour is kept once the key is let go, as once a drag ends.
                            Keys.onReleased: event => {
                                if (event.isAutoRepeat || SliderKeys.step(event.key, event.modifiers, false) === 0) return
                                event.accepted = true
                                controller.sendColor(true)
                            }
                            background: Rectangle {
                                radius: 11
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0 / 6; color: "#FF0000" }
                                    GradientStop { position: 1 / 6; color: "#FFFF00" }
                                    GradientStop { position: 2 / 6; color: "#00FF00" }
                                    GradientStop { position: 3 / 6; color: "#00FFFF" }
                                    GradientStop { position: 4 / 6; color: "#0000FF" }
                                    GradientStop { position: 5 / 6; color: "#FF00FF" }
                                    GradientStop { position: 6 / 6; color: "#FF0000" }
                                }
                            }
                            Rectangle {
                                objectName: "ambientLightThumb"
                                width: 22; height: 22; radius: 11
                                x: Math.max(0, Math.min(strip.width - width, controller.hue / 360 * (strip.width - width)))
                                color: controller.selectedColor
                                border.width: 2
                                border.color: "white"
                            }
                            MouseArea {
                                anchors.fill: parent
                                preventStealing: true
                                onPressed: mouse => controller.updateColor(mouse.x, width)
                                onPositionChanged: mouse => { if (pressed) controller.updateColor(mouse.x, width) }
                                onReleased: controller.sendColor(true)
                                onCanceled: controller.sendColor(true)
                            }
                            FocusRing { }
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8
                        RowLayout {
                            width: parent.width
                            Text { Layout.fillWidth: true; text: S.ambientLightBrightnessSettings; color: page.textColor; font.pixelSize: 15 }
                            Text { objectName: "ambientLightBrightnessPercent"; text: controller.brightnessPercent + "%"; color: page.mutedColor; font.pixelSize: 14 }
                        }
                        RowLayout {
                            width: parent.width
                            spacing: 8
                            Text { text: "\u263C"; color: page.mutedColor; font.pixelSize: 18 }
                            Slider {
                                id: brightnessSlider
                                objectName: "ambientLightBrightnessSlider"
                                Layout.fillWidth: true
                                from: 0; to: 255; stepSize: 1
                                wheelEnabled: true
                                Material.accent: page.cyan
                                value: controller.brightness
                                onMoved: controller.setBrightness(value)
                                onPressedChanged: if (!pressed) controller.sendColor(true)
                            }
                            Text { text: "\u2600"; color: page.textColor; font.pixelSize: 22 }
                        }
                    }
                }
            }
        }
    }
}
