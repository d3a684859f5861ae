import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import Vessany

// What the player shows on its own screen: its pages, the style of its
// playback page and the style of its VU meter. Each choice goes to the
// device at once; the outcome shows as a toast.
AppBottomSheet {
    id: sheet
    objectName: "player-display-sheet"
    readonly property alias controller: choices
    readonly property color accent: "#52C8FF"

    function text(key) { return S.message(key, [], S.localeName) }
    function show() { choices.opened(); open() }
    onClosed: choices.closed()

    PlayerDisplaySheetController {
        id: choices
        display: DevicePlayerDisplay
        onFeedback: (key, argumentKey) => ToastUtils.show(
            argumentKey !== "" ? S.message(key, [sheet.text(argumentKey)], S.localeName) : sheet.text(key))
        onCloseRequested: sheet.close()
    }

    component SectionTitle: Column {
        property alias title: titleLabel.text
        property alias hint: hintLabel.text
        x: 20
        width: parent.width - 40
        topPadding: 12
        bottomPadding: 8
        spacing: 4
        Label { id: titleLabel; width: parent.width; color: sheet.textColor; font.pixelSize: 18; font.bold: true; elide: Text.ElideRight }
        Label { id: hintLabel; width: parent.width; color: sheet.secondaryTextColor; font.pixelSize: 13; wrapMode: Text.WordWrap }
    }

    component ChoiceRow: AbstractButton {
        id: row
        property string label
        property string iconSource: ""
        property bool busy: false
        x: 20
        width: parent.width - 40
        height: 44
        Accessible.name: label
        contentItem: Item {
            Item {
                id: iconBox
                objectName: row.objectName + "-icon"
                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                width: row.iconSource !== "" ? 20 : 0
                height: 20
                visible: row.iconSource !== ""
                opacity: row.enabled ? 1 : 0.45
                readonly property alias status: glyph.status
                readonly property alias source: glyph.source
                // Tinted with Qt's own precompiled shader: the Home tab builds this
                // sheet, and the compatibility effects would bring their run-time shader compiler.
                IconImage { id: glyph; anchors.fill: parent; source: row.iconSource; sourceSize: Qt.size(40, 40); color: sheet.textColor }
            }
            Label {
                anchors { left: iconBox.right; leftMargin: row.iconSource !== "" ? 12 : 0; right: ring.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.label
                color: sheet.textColor
                opacity: row.enabled ? 1 : 0.45
                font.pixelSize: 15
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            BusyIndicator {
                id: ring
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: 24; height: 24
                visible: row.busy
                running: visible && sheet.opened
            }
        }
        background: Rectangle {
            radius: 10
            color: row.pressed ? Qt.rgba(0.5, 0.5, 0.5, 0.18) : "transparent"
        }
    }

    // The device's pages.
    SectionTitle { title: S.playbackInfo; hint: S.sendCommandsToDevice }
    Repeater {
        model: choices.controlRows
        delegate: ChoiceRow {
            objectName: "player-display-page-" + index
            label: sheet.text(modelData.labelKey)
            iconSource: modelData.icon
            onClicked: choices.selectControl(index)
        }
    }

    // The playback page's style.
    SectionTitle { title: S.homeShortcutPlaybackDisplay; hint: S.playbackDisplayHint }
    Repeater {
        model: choices.styleRows
        delegate: ChoiceRow {
            objectName: "playback-display-style-" + index
            label: sheet.text(modelData.labelKey)
            busy: choices.pendingStyle === index
            enabled: choices.pendingStyle < 0
            onClicked: choices.selectStyle(index)
        }
    }

    // The VU meter's style: the previews of the styles the device offers.
    SectionTitle { title: S.vuDisplayTitle; hint: S.vuDisplayHint }
    Item {
        x: 20
        width: parent.width - 40
        height: 120
        visible: choices.vuLoading
        BusyIndicator { anchors.centerIn: parent; running: visible && sheet.opened }
    }
    Grid {
        id: vuGrid
        objectName: "vu-display-style-grid"
        readonly property real tileWidth: Math.max(1, (width - columnSpacing) / 2)
        x: 20
        width: parent.width - 40
        columns: 2
        columnSpacing: 10
        rowSpacing: 8
        visible: !choices.vuLoading && choices.vuStyles.length > 0
        Repeater {
            model: choices.vuStyles
            delegate: AbstractButton {
                id: tile
                objectName: "vu-display-style-" + modelData.id
                width: vuGrid.tileWidth
                height: width / 2.2564102564102564
                enabled: !choices.vuApplying
                Accessible.name: S.message("vuDisplayStyleLabel", [index + 1], S.localeName)
                Accessible.selected: modelData.selected
                contentItem: Image {
                    source: modelData.source
                    sourceSize.width: choices.previewWidth(vuGrid.tileWidth, Screen.devicePixelRatio)
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: modelData.selected ? 2 : 0
                    border.color: sheet.accent
                }
                onClicked: choices.selectVuStyle(index)
            }
        }
    }
    Column {
        x: 20
        width: parent.width - 40
        topPadding: 16
        spacing: 10
        visible: choices.vuMessageKey !== ""
        Label {
            objectName: "vu-display-message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: choices.vuMessageKey !== "" ? sheet.text(choices.vuMessageKey) : ""
            color: sheet.secondaryTextColor
            font.pixelSize: 14
        }
        Button {
            objectName: "vu-display-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: choices.vuRetryShown
            text: S.retry
            onClicked: choices.loadVuStyles()
        }
    }
}
