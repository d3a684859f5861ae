import QtQuick
import QtQuick.Controls
import Vessany

// The lyrics page's settings sheet: the player's lyric sources and the static
// display of AI lyrics, each saved as it is switched, and the two buttons
// that clear the player's lyric caches. Every opening reads the player again.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    objectName: "lyrics-settings-sheet"
    // Followed: the back key closes it before the page under it.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    required property LyricsPageController page
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.max(0, Math.min(720, (parent ? parent.height : 0) * 0.86))
    modal: true
    interactive: true
    Overlay.modal: ModalVeil {}
    background: Rectangle {
        color: "#1C1F24"
        radius: 20
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
    }
    onAboutToShow: settings.open()

    LyricSettingsController {
        id: settings
        page: sheet.page
        onSaveFailed: ToastUtils.show(S.saveFailed)
        onCacheCleared: (all) => ToastUtils.show(all ? S.lyricsClearAllCacheDone : S.lyricsClearCurrentCacheDone)
        onCacheClearFailed: (message) => ToastUtils.show(message.length > 0 ? message : S.lyricsSearchFailedRetry)
    }

    component SettingSwitch: AbstractButton {
        id: toggle
        property bool on: false
        width: 39; height: 20
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: toggle.on ? "#52C8FF" : "#3A3F47"
            Rectangle {
                width: 16; height: 16; radius: 8
                y: 2
                x: toggle.on ? parent.width - width - 2 : 2
                color: "white"
            }
        }
    }
    component SettingRow: Item {
        id: row
        property string title
        property bool on
        property bool hint: false
        property int setting
        width: parent.width
        height: 24
        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - toggle.width - 12
            spacing: 6
            Text {
                width: Math.min(implicitWidth, parent.width - (row.hint ? 26 : 0))
                text: row.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 15
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AbstractButton {
                objectName: "lyrics-settings-hint-button"
                visible: row.hint
                width: 24; height: 24
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Image {
                    source: "qrc:/Vessany/assets/images/svg/icon_lyrics_hint.svg"
                    sourceSize: Qt.size(40, 40)
                    width: 20; height: 20
                    anchors.centerIn: parent
                }
                onClicked: hintBubble.openAt(this)
            }
        }
        SettingSwitch {
            id: toggle
            objectName: "lyrics-settings-switch-" + row.setting
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            on: row.on
            onClicked: settings.setValue(row.setting, !row.on)
        }
    }
    component Card: Rectangle {
        default property alias content: inner.data
        width: parent.width
        height: inner.height + 32
        radius: 14
        color: "#262A31"
        Column { id: inner; x: 16; y: 16; width: parent.width - 32; spacing: 20 }
    }

    Item {
        anchors.fill: parent
        Item {
            id: header
            width: parent.width
            height: 56
            Text {
                objectName: "lyrics-settings-title"
                anchors.centerIn: parent
                text: S.lyricsAiSettingsTitle
                color: "white"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            AbstractButton {
                objectName: "lyrics-settings-close"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 32; height: 32
                contentItem: Text {
                    text: "\u2715"
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 16
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: sheet.close()
            }
        }
        Flickable {
            anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: deepSearchButton.top; bottomMargin: 12 }
            contentHeight: cards.height + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: cards
                width: Math.min(parent.width - 32, 688)
                x: (parent.width - width) / 2
                spacing: 24
                Card {
                    SettingRow { title: S.lyricsSettingLocalLoad; on: settings.localEnabled; setting: LyricSettingsController.Local }
                    SettingRow { title: S.lyricsSettingNetworkLoad; on: settings.networkEnabled; setting: LyricSettingsController.Network }
                    SettingRow { title: S.lyricsSettingAiLoad; on: settings.aiEnabled; setting: LyricSettingsController.Ai }
                    SettingRow {
                        title: S.lyricsSettingAiStaticDisplay
                        on: settings.aiDisableAutoScroll
                        setting: LyricSettingsController.AiStatic
                        hint: true
                    }
                }
                Card {
                    Text {
                        width: parent.width
                        text: S.aiEncyclopediaForceWebSearch
                        color: "white"
                        font.pixelSize: 15
                    }
                    Text {
                        objectName: "lyrics-settings-deep-search-reason"
                        width: parent.width
                        text: S.lyricsSettingAiDeepSearchReason
                        color: "#A6ACB6"
                        font.pixelSize: 13
                        lineHeight: 1.3
                        wrapMode: Text.Wrap
                    }
                }
                Card {
                    AbstractButton {
                        objectName: "lyrics-settings-clear-current"
                        width: parent.width; height: 24
                        contentItem: Text { text: S.lyricsClearCurrentCache; color: "#A6ACB6"; font.pixelSize: 15; verticalAlignment: Text.AlignVCenter }
                        onClicked: { sheet.close(); settings.clearCurrentCache() }
                    }
                    Rectangle { width: parent.width; height: 1; color: "#3A3F47" }
                    AbstractButton {
                        objectName: "lyrics-settings-clear-all"
                        width: parent.width; height: 24
                        contentItem: Text { text: S.lyricsClearAllCache; color: "#FF5A5F"; font.pixelSize: 15; verticalAlignment: Text.AlignVCenter }
                        onClicked: { sheet.close(); settings.clearAllCache() }
                    }
                }
            }
        }
        // The player searches the web more deeply for this track, this once.
        AbstractButton {
            id: deepSearchButton
            objectName: "lyrics-settings-deep-search"
            x: (parent.width - width) / 2
            y: parent.height - height - 16
            width: Math.min(parent.width - 32, 688)
            height: 48
            text: S.aiEncyclopediaForceWebSearchAction
            onClicked: { sheet.close(); sheet.page.triggerAiDeepSearch() }
            background: Rectangle { radius: 24; color: deepSearchButton.down ? "#3FA6D6" : "#52C8FF" }
            contentItem: Text {
                text: deepSearchButton.text
                color: "#081721"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
            FocusRing { }
        }
    }

    // Opened while the sheet still slides in, or kept open while the window
    // changes size, the bubble stays on its icon.
    Connections {
        target: sheet
        enabled: hintBubble.visible
        function onPositionChanged() { hintBubble.place() }
        function onYChanged() { hintBubble.place() }
        function onHeightChanged() { hintBubble.place() }
        function onWidthChanged() { hintBubble.place() }
    }

    // The static display's explanation, above its icon; a press anywhere closes it.
    Popup {
        id: hintBubble
        objectName: "lyrics-settings-hint"
        Component.onCompleted: RootPopupRouteProvider.follow(hintBubble)
        property Item anchorItem
        parent: Overlay.overlay
        modal: false
        dim: false
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        width: Math.max(220, Math.min(420, (parent ? parent.width : 0) - 48))
        padding: 14
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 120 } }
        function place() {
            if (!anchorItem || !parent) return
            const p = anchorItem.mapToItem(parent, anchorItem.width / 2, 0)
            x = Math.max(8, Math.min(parent.width - width - 8, p.x - width / 2))
            y = p.y - 10 - implicitHeight
        }
        function openAt(item) {
            anchorItem = item
            place()
            open()
        }
        background: Rectangle { color: "#2A2E35"; border.color: "#6C7583"; border.width: 1; radius: 20 }
        contentItem: Text {
            objectName: "lyrics-settings-hint-text"
            text: S.lyricsAiStaticDisplayHint
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            lineHeight: 1.3
        }
    }
}
