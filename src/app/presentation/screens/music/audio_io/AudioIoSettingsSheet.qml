import QtQuick
import QtQuick.Controls
import Vessany

// The player's audio inputs and outputs as tiles, then the card of the
// current output. Everything shown is the player's audio state.
Drawer {
    id: sheet
    objectName: "audio-io-settings-sheet"
    readonly property alias controller: io
    // Its cards and rows ringed in turn by Tab and the arrows, the first as it opens.
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    readonly property color surfaceColor: LibrarySheetRules.sheetColor(ThemeProvider.theme)
    readonly property color textColor: LibrarySheetRules.sheetTextColor(ThemeProvider.theme, false)
    readonly property color secondaryTextColor: LibrarySheetRules.sheetTextColor(ThemeProvider.theme, true)
    readonly property color accent: "#2F8CFF"

    function nameOf(n) { return n.key !== "" ? S.message(n.key, [], S.localeName) : n.text }
    function show() { io.refresh(); open() }

    edge: Qt.BottomEdge
    modal: true
    dim: true
    Overlay.modal: ModalVeil {}
    focus: true
    parent: Overlay.overlay
    width: parent ? parent.width : 400
    height: parent ? Math.min(Math.max(parent.height * 0.6, body.implicitHeight + 72), parent.height * 0.95) : 600
    padding: 0
    background: Rectangle {
        color: sheet.surfaceColor
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)

    AudioIoSheetController {
        id: io
        audio: DeviceAudioProvider
        onFeedback: (key) => ToastUtils.show(S.message(key, [], S.localeName))
    }

    Item {
        id: header
        width: parent.width
        height: 56
        Label {
            anchors { left: parent.left; leftMargin: 20; right: closeButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            text: S.audioInputOutputSettingsTitle
            color: sheet.textColor
            font.pixelSize: 18
            font.bold: true
        }
        AbstractButton {
            id: closeButton
            objectName: "audio-io-close"
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            Accessible.name: S.closeLabel
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/search/icon_close.svg"
                sourceSize: Qt.size(40, 40); width: 20; height: 20; fillMode: Image.PreserveAspectFit
            }
            onClicked: sheet.close()
        }
    }

    Flickable {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: body.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            // Mirrored by anchors: the sections start on the reading side, over their tiles.
            anchors { left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 20 }
            spacing: 12

            SectionLabel { text: S.inputSource }
            PortGrid { objectName: "audio_input_port_list"; owner: sheet; output: false; tiles: io.inputTiles }
            SectionLabel { text: S.outputPort }
            PortGrid { objectName: "audio_output_port_list"; owner: sheet; output: true; tiles: io.outputTiles }

            // The current output's card.
            Rectangle {
                objectName: "audio-output-card"
                visible: io.cardKind !== ""
                width: parent.width
                height: card.implicitHeight + 24
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.06)
                Column {
                    id: card
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 14; topMargin: 12 }
                    Label {
                        objectName: "audio-output-card-title"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        height: 34
                        verticalAlignment: Text.AlignVCenter
                        text: sheet.nameOf(io.cardTitle)
                        color: sheet.textColor; font.pixelSize: 16; font.bold: true
                    }
                    DetailRow {
                        objectName: "audio-digital-filter-row"
                        owner: sheet
                        shown: io.cardKind === "analog"
                        label: S.digitalFilter
                        value: io.filterNumber >= 0 ? S.message(io.filterKeys[io.filterNumber], [], S.localeName) : ""
                        chevron: true
                        onTapped: filterSheet.open()
                    }
                    Item {
                        visible: io.cardKind === "digital"
                        width: parent.width
                        height: 46
                        Label {
                            anchors { left: parent.left; right: dsdModes.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: S.dsdOutput; color: sheet.textColor; font.pixelSize: 14
                        }
                        Row {
                            id: dsdModes
                            objectName: "audio-dsd-modes"
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            Repeater {
                                model: io.dsdModes
                                AbstractButton {
                                    required property var modelData
                                    objectName: "audio-dsd-mode-" + modelData.label
                                    width: 60; height: 30
                                    enabled: !io.dsdLocked
                                    onClicked: io.chooseDsdMode(modelData.number)
                                    background: Rectangle {
                                        radius: 15
                                        color: modelData.selected ? (io.dsdLocked ? Qt.rgba(1, 1, 1, 0.15) : sheet.accent) : "transparent"
                                        border.color: Qt.rgba(1, 1, 1, 0.2)
                                    }
                                    contentItem: Label {
                                        text: modelData.label
                                        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                                        color: io.dsdLocked ? sheet.secondaryTextColor : sheet.textColor
                                        font.pixelSize: 13
                                    }
                                }
                            }
                        }
                    }
                    DetailRow { objectName: "audio-pcm-spec-row"; owner: sheet; label: S.pcmOutputSpecLabel; value: S.message(io.pcmSpecKey, [], S.localeName) }
                    DetailRow { objectName: "audio-dsd-spec-row"; owner: sheet; label: S.dsdSupportLabel; value: S.message(io.dsdSpecKey, [], S.localeName) }
                    Label {
                        objectName: "audio-dsd-hint"
                        visible: io.showDsdHint
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: S.dsdOutputHintMessage
                        color: sheet.secondaryTextColor; font.pixelSize: 12; wrapMode: Text.Wrap
                    }
                    OutputGainSlider {
                        visible: io.gainShown
                        width: parent.width
                        controller: io
                        accent: sheet.accent
                        textColor: sheet.textColor
                        secondaryTextColor: sheet.secondaryTextColor
                    }
                }
            }
        }
    }

    // A switch under way: the sheet takes no touches until the player confirms.
    MouseArea {
        objectName: "audio_route_switching_indicator"
        anchors.fill: parent
        visible: io.switching
        preventStealing: true
        Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.25); radius: 16 }
        GifLoadingWidget { anchors.centerIn: parent; width: 45; height: 45 }
    }

    component PortGrid: ListView {
        id: grid
        // Inline components do not see the file's ids: the sheet comes in here.
        property var owner
        property bool output
        property var tiles: []
        width: parent.width
        height: 94
        orientation: ListView.Horizontal
        spacing: 10
        model: tiles
        clip: true
        BusyIndicator { anchors.centerIn: parent; visible: grid.count === 0; running: visible && sheet.opened; height: 80 }
        delegate: Component { AbstractButton {
            required property var modelData
            required property int index
            readonly property string name: grid.owner.nameOf(modelData)
            objectName: (grid.output ? "output" : "input") + "_port_" + name
            width: 94; height: 94
            opacity: modelData.opacity
            enabled: modelData.tappable
            onClicked: grid.owner.controller.tapTile(grid.output, index)
            background: Rectangle {
                radius: 12
                color: modelData.selected ? Qt.rgba(0.18, 0.55, 1, 0.18) : Qt.rgba(1, 1, 1, 0.06)
                border.color: modelData.selected ? grid.owner.accent : "transparent"
                border.width: 1.5
            }
            contentItem: Column {
                topPadding: 18
                spacing: 8
                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    source: modelData.icon
                    sourceSize: Qt.size(64, 64)
                    width: 32; height: 32
                    fillMode: Image.PreserveAspectFit
                }
                Label {
                    width: 86
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: name
                    elide: Text.ElideRight
                    color: modelData.selected ? grid.owner.accent : "white"
                    font.pixelSize: 12
                }
            }
        } }
    }

    component SectionLabel: Label {
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignLeft
        color: sheet.secondaryTextColor
        font.pixelSize: 14
    }

    component DetailRow: AbstractButton {
        property var owner
        property string label
        property string value
        property bool chevron: false
        // Shown by its owner's state: its size follows that, not `visible`, which a hidden sheet reads false.
        property bool shown: true
        signal tapped()
        visible: shown
        width: parent ? parent.width : 0
        height: shown ? 46 : 0
        enabled: chevron
        onClicked: tapped()
        background: Item {}
        // The label at the start, the value and chevron at the end: anchors, so both mirror.
        contentItem: Item {
            Label {
                anchors { left: parent.left; right: valueLabel.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: label; color: owner.textColor; font.pixelSize: 14
            }
            Label {
                id: valueLabel
                anchors { right: chevronMark.visible ? chevronMark.left : parent.right; rightMargin: chevron ? 6 : 0; verticalCenter: parent.verticalCenter }
                width: Math.min(implicitWidth, parent.width / 2)
                horizontalAlignment: Text.AlignRight
                text: value; color: owner.secondaryTextColor; font.pixelSize: 13; elide: Text.ElideRight
            }
            ForwardChevron {
                id: chevronMark
                visible: chevron
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                color: owner.secondaryTextColor; font.pixelSize: 18
            }
        }
    }

    Drawer {
        id: filterSheet
        readonly property SheetKeys keyboard: SheetKeys { popup: filterSheet }
        objectName: "audio-digital-filter-sheet"
        Component.onCompleted: RootPopupRouteProvider.follow(filterSheet)
        edge: Qt.BottomEdge
        modal: true
        Overlay.modal: ModalVeil {}
        parent: Overlay.overlay
        width: parent ? parent.width : 400
        height: parent ? Math.min(parent.height * 0.65, 56 + 8 * 48 + 16) : 500
        background: Rectangle { color: sheet.surfaceColor; radius: 16 }
        Column {
            anchors.fill: parent
            Label {
                anchors { left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 20 }
                height: 56
                horizontalAlignment: Text.AlignLeft; verticalAlignment: Text.AlignVCenter
                text: S.digitalFilter; color: sheet.textColor; font.pixelSize: 17; font.bold: true
            }
            Rectangle { width: parent.width; height: 1; color: Qt.rgba(1, 1, 1, 0.1) }
            Repeater {
                model: io.filterKeys
                AbstractButton {
                    required property int index
                    required property string modelData
                    objectName: "audio-digital-filter-" + index
                    width: parent.width; height: 48
                    onClicked: { io.chooseFilter(index); filterSheet.close() }
                    contentItem: Item {
                        Label {
                            anchors { left: parent.left; right: parent.right; leftMargin: 20; rightMargin: 44; verticalCenter: parent.verticalCenter }
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: S.message(modelData, [], S.localeName); color: sheet.textColor; font.pixelSize: 14
                        }
                        Label {
                            visible: io.filterNumber === index
                            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                            text: "✓"; color: sheet.accent; font.pixelSize: 16
                        }
                    }
                }
            }
        }
    }
}
