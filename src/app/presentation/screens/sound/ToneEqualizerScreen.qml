import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The player's ten-band tone EQ: a switch, the curve, ten sliders and the
// built-in presets. Every change goes to the player at once.
Item {
    id: page
    objectName: "tone-eq"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }
    readonly property color accent: "#2A73FF"
    Material.accent: accent

    ToneEqualizerController {
        id: controller
        sound: SoundProcessingProvider
        localeName: S.localeName
        onMessageRequested: key => ToastUtils.show(S.message(key))
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#0F2A48" }
            GradientStop { position: 0.5; color: "#081220" }
            GradientStop { position: 1.0; color: "#04070C" }
        }
    }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            id: back
            objectName: "tone-eq-back"
            anchors { left: parent.left; leftMargin: 6; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
                sourceSize: Qt.size(48, 48)
                fillMode: Image.PreserveAspectFit
                mirror: back.mirrored
            }
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: S.back
            Accessible.name: S.back
            FocusRing {}
            onClicked: page.handleBack()
        }
        Text {
            anchors.centerIn: parent
            text: S.toneEqualizer
            color: "white"
            font.pixelSize: 18; font.weight: Font.DemiBold
        }
    }

    component Panel: Rectangle {
        default property alias inner: box.data
        width: parent ? parent.width : 0
        height: box.childrenRect.height + 32
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.10)
        Item { id: box; x: 16; y: 16; width: parent.width - 32 }
    }

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: body.height + 32
        clip: true
        Column {
            id: body
            x: Math.max(16, (list.width - 720) / 2)
            width: Math.min(list.width - 32, 720)
            spacing: 14
            Panel {
                RowLayout {
                    width: parent.width
                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        // Both from the leading edge: the title's own width left it at the left in Arabic.
                        RowText { objectName: "tone-eq-switch-title"; width: parent.width; text: S.toneEqualizer; color: "white"; font.pixelSize: 16; font.weight: Font.DemiBold }
                        Text { objectName: "tone-eq-switch-hint"; width: parent.width; text: S.toneEqLayerHint; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 13; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignLeft; textFormat: Text.PlainText }
                    }
                    Switch {
                        objectName: "tone-eq-switch"
                        checked: controller.enabled
                        onToggled: controller.setSwitch(checked)
                    }
                }
            }
            Panel {
                Column {
                    width: parent.width
                    spacing: 10
                    ToneEqCurve {
                        objectName: "tone-eq-curve"
                        width: parent.width
                        height: 96
                        bands: controller.bands
                        lineColor: page.accent
                    }
                    Row {
                        width: parent.width
                        Repeater {
                            model: 10
                            Column {
                                id: band
                                required property int index
                                width: body.width > 0 ? (parent.width / 10) : 0
                                spacing: 4
                                Text {
                                    objectName: "tone-eq-value-" + band.index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: controller.valueLabels[band.index] || ""
                                    color: "white"; font.pixelSize: 12
                                }
                                Slider {
                                    objectName: "tone-eq-slider-" + band.index
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    orientation: Qt.Vertical
                                    height: 200
                                    from: -12; to: 12; stepSize: 1
                                    snapMode: Slider.SnapAlways
                                    enabled: controller.adjustmentsEnabled
                                    value: controller.bands[band.index] || 0
                                    onPressedChanged: pressed ? controller.beginDrag() : controller.endDrag()
                                    onMoved: controller.dragBand(band.index, value)
                                    ToolTip.visible: hovered
                                    ToolTip.delay: 600
                                    ToolTip.text: controller.valueLabels[band.index] || ""
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: controller.bandLabels[band.index]
                                    color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 11
                                }
                            }
                        }
                    }
                }
            }
            Flickable {
                id: presetRow
                objectName: "tone-eq-preset-list"
                width: parent.width
                height: 40
                contentWidth: chips.width
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: chips
                    // Chips that fit start at the leading edge: the right one in Arabic.
                    x: effectiveLayoutDirection === Qt.RightToLeft ? Math.max(0, presetRow.width - width) : 0
                    spacing: 8
                    Repeater {
                        model: controller.presets
                        Button {
                            required property var modelData
                            objectName: "tone-eq-preset-" + modelData.id
                            height: 40
                            text: modelData.label
                            flat: true
                            enabled: controller.adjustmentsEnabled
                            opacity: enabled ? 1 : 0.45
                            onClicked: controller.applyPreset(modelData.id)
                            background: Rectangle { radius: 16; color: Qt.rgba(1, 1, 1, 0.08); border.color: Qt.rgba(1, 1, 1, 0.14) }
                            contentItem: Text { text: parent.text; color: "white"; font.pixelSize: 13; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                            FocusRing {}
                        }
                    }
                }
                // Opens on the preset the bands equal, when the row can scroll;
                // the chips' layout may still grow until the user first moves it.
                property bool revealDone: false
                function reveal() {
                    if (revealDone) return
                    const f = controller.initialPresetScroll()
                    const max = contentWidth - width
                    // Right to left, the row's start is its far end.
                    const rtl = chips.effectiveLayoutDirection === Qt.RightToLeft
                    if (f < 0) {
                        if (rtl && max > 0) contentX = max
                        revealDone = true
                        return
                    }
                    if (max > 0) contentX = Math.max(0, Math.min(max, rtl ? max * (1 - f) : max * f))
                }
                onMovementStarted: revealDone = true
                onContentWidthChanged: Qt.callLater(reveal)
                onWidthChanged: Qt.callLater(reveal)
            }
        }
    }
    Keys.onEscapePressed: page.handleBack()
}
