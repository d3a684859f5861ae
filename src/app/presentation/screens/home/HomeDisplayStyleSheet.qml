import QtQuick
import QtQuick.Controls
import Vessany

// One of the display rail's style sheets: the playback page's styles
// (kind "playback") or the VU meter's styles the player offers (kind "vu").
// A VU sheet whose player keeps no style list closes asking for the older VU page.
AppBottomSheet {
    id: sheet
    property string kind: "playback"
    readonly property bool vu: kind === "vu"
    readonly property alias controller: choices
    // Set when the sheet closes because the player has no VU style list.
    property bool wantsOlderPage: false
    signal finished(bool openOlderPage)

    function text(key) { return S.message(key, [], S.localeName) }
    function show() {
        wantsOlderPage = false
        if (vu) choices.opened()
        open()
    }
    onClosed: {
        choices.closed()
        finished(wantsOlderPage)
    }

    PlayerDisplaySheetController {
        id: choices
        display: DevicePlayerDisplay
        onFeedback: (key, argumentKey) => ToastUtils.show(
            argumentKey !== "" ? S.message(key, [sheet.text(argumentKey)], S.localeName) : sheet.text(key))
        onCloseRequested: sheet.close()
        onChanged: {
            if (sheet.vu && sheet.opened && vuMessageKey === "deviceFirmwareTooOldForFeature") {
                sheet.wantsOlderPage = true
                sheet.close()
            }
        }
    }

    Column {
        objectName: "home-" + sheet.kind + "-styles-header"
        x: 20
        width: parent.width - 40
        topPadding: 12
        bottomPadding: 8
        spacing: 4
        Label {
            width: parent.width
            text: sheet.vu ? S.vuDisplayTitle : S.homeShortcutPlaybackDisplay
            color: sheet.textColor
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            width: parent.width
            text: sheet.vu ? S.vuDisplayHint : S.playbackDisplayHint
            color: sheet.secondaryTextColor
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
    }

    // The playback page's styles.
    Repeater {
        model: sheet.vu ? [] : choices.styleRows
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "playback-display-style-" + index
            x: 20
            width: sheet.width - 40
            height: 48
            enabled: choices.pendingStyle < 0
            Accessible.name: text
            text: sheet.text(modelData.labelKey)
            contentItem: Item {
                Label {
                    anchors { left: parent.left; right: ring.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: row.text
                    color: sheet.textColor
                    opacity: row.enabled ? 1 : 0.45
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                BusyIndicator {
                    id: ring
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    width: 24
                    height: 24
                    visible: choices.pendingStyle === row.index
                    running: visible && sheet.opened
                }
            }
            background: Rectangle { radius: 10; color: row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.18) : "transparent" }
            onClicked: choices.selectStyle(index)
        }
    }

    // The VU meter's styles, as previews.
    BusyIndicator {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: sheet.vu && choices.vuLoading
        running: visible && sheet.opened
        height: (sheet.vu && choices.vuLoading) ? 120 : 0
    }
    Grid {
        id: vuGrid
        objectName: "home-vu-style-grid"
        // At most 640 wide: the home warm-up decodes the previews at this tile width.
        readonly property real tileWidth: Math.max(1, (width - columnSpacing) / 2)
        x: (parent.width - width) / 2
        width: Math.min(Math.max(parent.width, 1), 640) - 40
        columns: 2
        columnSpacing: 10
        rowSpacing: 8
        visible: sheet.vu && !choices.vuLoading && choices.vuStyles.length > 0
        Repeater {
            model: vuGrid.visible ? choices.vuStyles : []
            delegate: AbstractButton {
                id: tile
                required property var modelData
                required property int index
                objectName: "vu-display-style-" + modelData.id
                width: vuGrid.tileWidth
                height: width / 2.2564102564102564
                enabled: !choices.vuApplying
                Accessible.name: S.message("vuDisplayStyleLabel", [index + 1], S.localeName)
                Accessible.selected: modelData.selected
                contentItem: Image {
                    source: tile.modelData.source
                    sourceSize.width: choices.previewWidth(vuGrid.tileWidth, Screen.devicePixelRatio)
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                background: Rectangle {
                    radius: 8
                    color: "transparent"
                    border.width: tile.modelData.selected ? 2 : 0
                    border.color: "#52C8FF"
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
        visible: sheet.vu && choices.vuMessageKey !== ""
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: choices.vuMessageKey !== "" ? sheet.text(choices.vuMessageKey) : ""
            color: sheet.secondaryTextColor
            font.pixelSize: 14
        }
        Button {
            objectName: "home-vu-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: choices.vuRetryShown
            text: S.retry
            onClicked: choices.loadVuStyles()
        }
    }
}
