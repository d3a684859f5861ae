import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The player's shared EQ editor for one mode: the response graph, the band
// grid, the selected band's controls and the preamp. Edits reach the player
// 100 ms after the last one; back waits until they have.
Item {
    id: page
    objectName: "peq-editor"
    property string screenName
    // 0 parametric, 1 graphic; fixed for the page's life.
    property int mode: 0
    property real textScale: 1.0
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color accent: "#4BC7F4"
    readonly property color panel: "#151D26"
    readonly property color dim: Qt.rgba(1, 1, 1, 0.55)
    property bool leaving: false
    // Set once the last edit has reached the player: only then may the page pop.
    property bool allowPop: false
    function mayPop() { return allowPop }
    function handleBack() {
        if (leaving) return
        leaving = true
        controller.flushThenLeave()
    }
    Material.theme: Material.Dark
    Material.accent: accent

    ParametricEqualizerController {
        id: controller
        sound: SoundProcessingProvider
        mode: page.mode
        onMessageRequested: key => ToastUtils.show(S.message(key))
        onLeaveReady: {
            page.allowPop = true
            page.navigation.back()
        }
    }
    Component.onCompleted: Qt.callLater(controller.start)

    Rectangle { anchors.fill: parent; color: "#0B1117" }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            id: back
            objectName: "peq-back"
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
            text: controller.graphic ? S.graphicEqualizer : S.parametricEqualizer
            color: "white"
            font.pixelSize: 18; font.weight: Font.DemiBold
        }
        Switch {
            objectName: "eq_enabled"
            anchors { right: menuButton.left; rightMargin: 2; verticalCenter: parent.verticalCenter }
            checked: controller.eqEnabled
            enabled: controller.switchAvailable
            onToggled: controller.setEqEnabled(checked)
        }
        ToolButton {
            id: menuButton
            objectName: "eq_editor_menu"
            anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            icon.source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
            icon.color: "white"
            icon.width: 22; icon.height: 22
            ToolTip.visible: (hovered || visualFocus) && !editorMenu.visible
            ToolTip.delay: 600
            ToolTip.text: S.more
            Accessible.name: S.more
            FocusRing {}
            onClicked: editorMenu.open()
            Menu {
                id: editorMenu
                objectName: "eq-editor-menu"
                Component.onCompleted: RootPopupRouteProvider.follow(editorMenu)
                y: menuButton.height
                x: menuButton.width - width
                Material.theme: Material.Dark
                MenuItem {
                    objectName: "eq_menu_refresh"
                    height: 48
                    text: S.eqEditorRefresh
                    onTriggered: controller.reload()
                }
                MenuItem {
                    objectName: "eq_menu_undo"
                    height: 48
                    text: S.eqUndo
                    enabled: controller.canUndo
                    onTriggered: controller.undo()
                }
                MenuItem {
                    objectName: "eq_menu_reset"
                    height: 48
                    text: S.eqReset
                    enabled: controller.canEdit
                    onTriggered: controller.reset()
                }
                MenuItem {
                    objectName: "eq_menu_ab"
                    height: 48
                    text: S.eqAb
                    enabled: controller.canEdit
                    onTriggered: controller.toggleAb()
                }
                MenuItem {
                    objectName: "eq_menu_delete"
                    height: 48
                    text: S.eqDeleteDevicePreset
                    enabled: controller.canDeletePreset
                    onTriggered: deleteDialog.open()
                }
            }
        }
    }

    EqTextEntryDialog { id: textEntry; objectName: "eq-text-entry" }
    AppConfirmationDialog {
        id: deleteDialog
        objectName: "eq-delete-preset-dialog"
        title: S.eqDeletePresetTitle
        message: S.message("eqDeletePresetDescription", [controller.selectedPresetLabel], S.localeName)
        confirmLabel: S.eqPresetDelete
        confirmationKind: AppConfirmationDialog.Destructive
        irreversible: true
        onAnswered: confirmed => { if (confirmed) controller.deleteSelectedPreset() }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.loading && !controller.hasSnapshot
        running: visible
    }
    Text {
        objectName: "peq-unsupported"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !controller.loading && !controller.supported || controller.hasSnapshot && !controller.supported
        text: S.eqUnsupported
        color: page.dim
        font.pixelSize: 15
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    component Section: Rectangle {
        id: section
        default property alias inner: box.data
        property bool filled: true
        width: parent ? parent.width : 0
        height: box.childrenRect.height + (filled ? 28 : 8)
        radius: 12
        color: filled ? "#151D26" : "transparent"
        Item { id: box; x: section.filled ? 14 : 0; y: section.filled ? 14 : 4; width: section.width - 2 * x }
    }

    // Inline components see no ids of the page: the controller comes in.
    component NumericBox: Rectangle {
        id: numeric
        required property ParametricEqualizerController editor
        property string control
        property string label
        property string valueText
        height: 78
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: numeric.editor.focusedControl === control ? 2 : 1
        border.color: numeric.editor.focusedControl === control ? "#4BC7F4" : Qt.rgba(1, 1, 1, 0.12)
        Column {
            anchors { fill: parent; margins: 8 }
            spacing: 2
            Text { text: numeric.label; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
            Text {
                objectName: "eq_value_" + numeric.control
                text: numeric.valueText
                color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold
                TapHandler { onTapped: numeric.editor.focusedControl = numeric.control }
            }
            Row {
                spacing: 6
                Repeater {
                    model: [false, true]
                    RoundButton {
                        required property bool modelData
                        objectName: "eq_step_" + numeric.control + "_" + (modelData ? "up" : "down")
                        width: 30; height: 30
                        text: modelData ? "+" : "\u2212"
                        enabled: numeric.editor.version >= 0 && numeric.editor.canStep(numeric.control, modelData)
                        onClicked: numeric.editor.step(numeric.control, modelData)
                    }
                }
            }
        }
    }

    Flickable {
        id: list
        objectName: "peq-body"
        visible: controller.supported
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: body.height + 32
        clip: true
        Column {
            id: body
            x: Math.max(16, (list.width - 760) / 2)
            width: Math.min(list.width - 32, 760)
            spacing: 12
            Section {
                filled: false
                RowLayout {
                    width: parent.width
                    spacing: 10
                    ComboBox {
                        id: presetMenu
                        objectName: "peq-preset-menu"
                        Layout.fillWidth: true
                        enabled: controller.canEdit
                        model: controller.presets
                        textRole: "label"
                        valueRole: "name"
                        currentIndex: controller.selectedPresetIndex
                        displayText: currentIndex >= 0 ? currentText : S.eqCurrentUnsaved
                        onActivated: index => {
                            controller.choosePreset(controller.presets[index].name)
                            // The shown entry is always the controller's, whatever the press did.
                            currentIndex = Qt.binding(() => controller.selectedPresetIndex)
                        }
                        // Followed, so the desktop back closes the list before the page.
                        Component.onCompleted: RootPopupRouteProvider.follow(presetMenu.popup)
                        contentItem: Text {
                            objectName: "peq-preset-name"
                            leftPadding: 12
                            rightPadding: presetMenu.indicator.width + 4
                            text: presetMenu.displayText
                            textFormat: Text.PlainText
                            color: presetMenu.currentIndex >= 0 ? "white" : page.dim
                            font.pixelSize: 16; font.weight: Font.DemiBold
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                        }
                    }
                    Button {
                        objectName: "eq_save_preset"
                        text: S.eqPresetSave
                        enabled: controller.canEdit
                        font.capitalization: Font.MixedCase
                        onClicked: textEntry.ask(S.saveEqPreset, controller.saveDialogText, S.eqPresetName, false,
                                                 answer => controller.savePreset(answer))
                    }
                }
            }
            Text {
                objectName: "peq-notice"
                visible: controller.noticeKey !== ""
                text: controller.noticeKey !== "" ? S.message(controller.noticeKey, [], S.localeName) : ""
                color: "#F2B544"; font.pixelSize: 12
            }
            // The response graph's place in the body; the graph itself is
            // pinned under the bar once the body scrolls past it.
            Item { id: responseSlot; width: parent.width; height: response.height }
            Grid {
                id: grid
                objectName: "peq-band-grid"
                width: parent.width
                // The cards follow the graph above them, whose frequencies run left to right in every language.
                LayoutMirroring.enabled: false
                columns: controller.gridColumnsFor(page.textScale)
                spacing: 7
                Repeater {
                    model: controller.bands
                    Rectangle {
                        id: tile
                        required property var modelData
                        objectName: "eq_band_tile_" + modelData.index
                        width: (grid.width - (grid.columns - 1) * grid.spacing) / grid.columns
                        height: 90 * Math.max(1, page.textScale)
                        radius: 10
                        color: page.panel
                        readonly property bool isSelected: controller.selectedBand === modelData.index
                        border.width: isSelected ? 2 : 1
                        border.color: isSelected ? modelData.colour : Qt.rgba(1, 1, 1, 0.10)
                        Behavior on border.width { NumberAnimation { duration: 140 } }
                        Accessible.role: Accessible.Button
                        Accessible.name: S.message("eqBand", [modelData.index + 1], S.localeName)
                        Accessible.selected: isSelected
                        TapHandler { onTapped: controller.selectBand(tile.modelData.index) }
                        Column {
                            anchors { fill: parent; margins: 8 }
                            spacing: 2
                            Row {
                                spacing: 6
                                Rectangle { width: 8; height: 8; radius: 4; color: tile.modelData.colour; anchors.verticalCenter: parent.verticalCenter }
                                Text { text: tile.modelData.index + 1; color: "white"; font.bold: true; font.pixelSize: 13 }
                            }
                            Text { text: tile.modelData.frequencyText; color: page.dim; font.pixelSize: 12 }
                            Text {
                                text: tile.modelData.gainText
                                color: tile.modelData.dimmed ? Qt.rgba(1, 1, 1, 0.35) : "white"
                                font.pixelSize: 13
                            }
                        }
                        Switch {
                            objectName: "eq_band_enabled_" + tile.modelData.index
                            visible: !controller.graphic
                            anchors { right: parent.right; bottom: parent.bottom }
                            scale: 0.7
                            checked: tile.modelData.enabled
                            enabled: controller.canEdit
                            onToggled: controller.setBandEnabled(tile.modelData.index, checked)
                        }
                    }
                }
            }
            Section {
                Column {
                    width: parent.width
                    spacing: 10
                    RowLayout {
                        width: parent.width
                        Rectangle {
                            width: 26; height: 26; radius: 13
                            color: controller.selected.colour
                            Text { anchors.centerIn: parent; text: controller.selected.index + 1; color: "#081119"; font.bold: true }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: S.message("eqBand", [controller.selected.index + 1], S.localeName)
                            color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold
                        }
                        Switch {
                            objectName: "eq_selected_band_enabled"
                            visible: !controller.graphic
                            checked: controller.selected.enabled
                            enabled: controller.canEdit
                            onToggled: controller.setBandEnabled(controller.selectedBand, checked)
                            ToolTip.visible: hovered
                            ToolTip.delay: 600
                            ToolTip.text: S.eqBandEnabled
                        }
                    }
                    Text {
                        visible: controller.graphic
                        text: S.message("eqGraphicBandFixed", [controller.selected.index + 1, controller.selected.fixedFrequency], S.localeName)
                        color: page.dim; font.pixelSize: 13
                    }
                    ComboBox {
                        objectName: "eq_filter_type"
                        visible: !controller.graphic
                        width: Math.min(parent.width, 260)
                        enabled: controller.canEdit
                        model: controller.filterTypes.map(t => S.message(t.key, [], S.localeName))
                        currentIndex: controller.selected.typeIndex
                        // The names in another language are a new model, which puts the box on
                        // its first entry: it shows the band's type again.
                        onModelChanged: currentIndex = Qt.binding(() => controller.selected.typeIndex)
                        onActivated: index => controller.setBandType(controller.filterTypes[index].type)
                    }
                    Flow {
                        id: values
                        width: parent.width
                        spacing: 8
                        readonly property int count: (controller.selected.showFrequency ? 1 : 0) + (controller.selected.showGain ? 1 : 0) + (controller.selected.showQ ? 1 : 0)
                        readonly property bool sideBySide: width >= 260 && 14 * page.textScale <= 18
                        readonly property real boxWidth: sideBySide ? (width - (count - 1) * spacing) / Math.max(1, count) : width
                        NumericBox {
                            visible: controller.selected.showFrequency
                            width: values.boxWidth
                            editor: controller
                            control: "frequency"; label: S.eqFrequency; valueText: controller.selected.frequencyText
                        }
                        NumericBox {
                            visible: controller.selected.showGain
                            width: values.boxWidth
                            editor: controller
                            control: "gain"; label: S.eqGain; valueText: controller.selected.gainText
                        }
                        NumericBox {
                            visible: controller.selected.showQ
                            width: values.boxWidth
                            editor: controller
                            control: "q"; label: S.eqQ; valueText: controller.selected.qText
                        }
                    }
                    Slider {
                        objectName: "eq_slider_band"
                        width: parent.width
                        visible: controller.focusedControl !== "preamp" && controller.version >= 0 && controller.sliderShown()
                        enabled: controller.canEdit
                        from: 0; to: 1
                        value: controller.version >= 0 ? controller.sliderPosition() : 0
                        onMoved: controller.moveSlider(value)
                    }
                }
            }
            Section {
                Column {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        width: parent.width
                        Text { Layout.fillWidth: true; text: S.eqPreamp; color: "white"; font.pixelSize: 15 }
                        Button {
                            objectName: "eq_value_preamp"
                            text: controller.preampText
                            font.capitalization: Font.MixedCase
                            flat: true
                            enabled: controller.canEdit
                            onClicked: controller.focusedControl = "preamp"
                        }
                        Button {
                            objectName: "eq_auto_preamp"
                            text: S.eqAutoPreamp
                            enabled: controller.canEdit
                            onClicked: controller.autoPreamp()
                        }
                    }
                    Text {
                        objectName: "eq_headroom"
                        text: S.message("eqHeadroomReserved", [controller.headroomText], S.localeName)
                        color: controller.headroomDb >= 0 ? "#F2B544" : "#F0605D"
                        font.pixelSize: 13
                    }
                    Slider {
                        objectName: "eq_slider_preamp"
                        width: parent.width
                        visible: controller.focusedControl === "preamp"
                        enabled: controller.canEdit
                        from: 0; to: 1
                        value: controller.version >= 0 ? controller.sliderPosition() : 0
                        onMoved: controller.moveSlider(value)
                    }
                }
            }
        }
        // The graph and its caption stay in view while the bands and preamp
        // below them are edited: on a short or narrow window the body scrolls
        // under the graph instead of taking it away.
        Rectangle {
            id: response
            objectName: "peq-response"
            readonly property real naturalY: body.y + responseSlot.y
            readonly property bool pinned: list.contentY > naturalY
            parent: list.contentItem
            x: body.x
            y: Math.max(naturalY, list.contentY)
            z: 2
            width: body.width
            height: responseSection.height
            color: "#0B1117"
                Section {
                    id: responseSection
                    filled: false
                    Column {
                        width: parent.width
                        spacing: 6
                        RowLayout {
                            width: parent.width
                            Text { objectName: "peq-graph-caption"; Layout.fillWidth: true; text: S.eqResponse; color: "white"; font.pixelSize: 14; elide: Text.ElideRight }
                            Text {
                                text: controller.sampleRateHz < 1 ? S.eqUnknownRateReference
                                                                  : S.message("eqProcessingRate", [controller.sampleRateHz], S.localeName)
                                color: page.dim; font.pixelSize: 11
                            }
                        }
                        PeqResponseGraph {
                            id: graph
                            objectName: "peq-response-canvas"
                            width: parent.width
                            height: page.height >= 800 ? 154 : 140
                            content: controller.graphContent
                            editable: controller.canEdit
                            onBandPressed: index => controller.selectBand(index)
                            onBandDragged: (index, f, g) => controller.dragBand(index, f, g)
                        }
                    }
                }
            // Rows scrolled under the pinned graph fade out under a divider.
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: parent.bottom }
                anchors.leftMargin: -body.x
                anchors.rightMargin: -body.x
                height: 18
                visible: response.pinned
                gradient: Gradient {
                    GradientStop { position: 0; color: "#0B1117" }
                    GradientStop { position: 1; color: Qt.rgba(0.043, 0.067, 0.090, 0) }
                }
                Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.10) }
            }
            // Presses on the caption's strip do not reach the rows below it.
            MouseArea { anchors.fill: parent; z: -1 }
        }
    }
    // Content scrolled under the bar fades out under a divider instead of
    // being sliced through a line of text.
    Rectangle {
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        height: 18
        // Until the graph pins itself there; then its own divider takes over.
        visible: list.visible && list.contentY > 0 && response.naturalY - list.contentY >= height
        gradient: Gradient {
            GradientStop { position: 0; color: "#0B1117" }
            GradientStop { position: 1; color: Qt.rgba(0.043, 0.067, 0.090, 0) }
        }
        Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.10) }
    }
    Keys.onEscapePressed: page.handleBack()
}
