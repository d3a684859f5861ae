import QtQuick
import QtQuick.Controls
import Vessany

// An editor of one home layout list: rows in order, a switch each (or
// "Always visible"), and a handle that a long press lifts to drag the row.
DevicesPageFrame {
    id: editor
    // HomeSectionsProvider or HomeShortcutsProvider.
    property var provider
    property string hint
    // "home-section" or "home-shortcut": the rows' key prefix.
    property string keyPrefix
    // Keys go by id (sections) or by position (shortcuts).
    property bool keysByPosition: false
    property var labelFor: function (id) { return id }
    // A refused switch: what to tell the user.
    signal refused(string id)
    onBackRequested: navigation.back()

    readonly property real rowHeight: 62
    property int dragFrom: -1
    property real dragY: 0

    function rowKey(kind, id, index) { return keyPrefix + kind + (keysByPosition ? String(index) : id) }
    // The keyboard's drag: the row one place up or down, its handle keeping the focus where it lands.
    function moveByKey(from, step) {
        const to = from + step
        if (to < 0 || to >= provider.items.length) return
        provider.reorder(from, to)
        Qt.callLater(() => {
            const moved = rows.itemAt(to)
            if (moved) moved.handle.forceActiveFocus(Qt.TabFocusReason)
        })
    }

    Flickable {
        id: scroll
        objectName: editor.keyPrefix + "-editor-scroll"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 20 + 184
        interactive: editor.dragFrom < 0
        clip: true
        Column {
            id: column
            x: 20
            y: 20
            width: scroll.width - 40
            spacing: 20
            Label {
                width: parent.width
                text: editor.hint
                wrapMode: Text.Wrap
                color: editor.mutedColor
                font.pixelSize: 14
            }
            Rectangle {
                id: card
                objectName: editor.keyPrefix + "-editor-list"
                width: parent.width
                height: editor.provider.items.length * editor.rowHeight
                radius: 18
                color: editor.cardColor
                border.color: Qt.rgba(1, 1, 1, 0.08)
                Repeater {
                    id: rows
                    model: editor.provider.items
                    Item {
                        id: row
                        readonly property alias handle: handle
                        required property var modelData
                        required property int index
                        readonly property bool lifted: editor.dragFrom === index
                        objectName: editor.keysByPosition ? editor.keyPrefix + "-editor-row-" + index
                                                          : editor.keyPrefix + "-row-" + modelData.id
                        width: card.width
                        height: editor.rowHeight
                        y: lifted ? editor.dragY : index * editor.rowHeight
                        z: lifted ? 10 : 0
                        scale: lifted ? 1.008 : 1
                        Rectangle {
                            anchors.fill: parent
                            radius: row.lifted ? 12 : 0
                            color: row.lifted ? editor.sheetColor : "transparent"
                            border.color: row.lifted ? Qt.rgba(1, 1, 1, 0.3) : "transparent"
                        }
                        Rectangle {
                            visible: row.index < editor.provider.items.length - 1 && !row.lifted
                            anchors.bottom: parent.bottom
                            x: 20
                            width: parent.width - 20
                            height: 1
                            color: Qt.rgba(1, 1, 1, 0.08)
                        }
                        Label {
                            anchors.left: parent.left
                            anchors.leftMargin: 20
                            anchors.right: trailing.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: editor.labelFor(row.modelData.id)
                            elide: Text.ElideRight
                            color: editor.textColor
                            font.pixelSize: 16
                        }
                        Row {
                            id: trailing
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Label {
                                objectName: "home-editor-always-visible"
                                visible: row.modelData.alwaysVisible
                                anchors.verticalCenter: parent.verticalCenter
                                text: S.homeSectionAlwaysVisible
                                color: "grey"
                                font.pixelSize: 14
                            }
                            AbstractButton {
                                id: toggle
                                objectName: editor.rowKey("-toggle-", row.modelData.id, row.index)
                                visible: !row.modelData.alwaysVisible
                                anchors.verticalCenter: parent.verticalCenter
                                width: 44
                                height: 26
                                checkable: false
                                focusPolicy: Qt.StrongFocus
                                Accessible.role: Accessible.CheckBox
                                Accessible.checked: row.modelData.visible
                                Accessible.name: editor.labelFor(row.modelData.id)
                                background: Rectangle {
                                    radius: 13
                                    color: row.modelData.visible ? "#0A84FF" : "#4A4B4F"
                                    Behavior on color { ColorAnimation { duration: 160 } }
                                    Rectangle {
                                        width: 22
                                        height: 22
                                        radius: 11
                                        y: 2
                                        x: row.modelData.visible ? parent.width - width - 2 : 2
                                        Behavior on x { NumberAnimation { duration: 160 } }
                                        color: "white"
                                    }
                                }
                                FocusRing { }
                                onClicked: {
                                    if (!editor.provider.setVisible(row.modelData.id, !row.modelData.visible))
                                        editor.refused(row.modelData.id)
                                }
                            }
                            // A Tab stop: the Up and Down keys move the row as a drag does.
                            AbstractButton {
                                id: handle
                                objectName: editor.rowKey("-drag-", row.modelData.id, row.index)
                                width: 44
                                height: 48
                                focusPolicy: Qt.TabFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: S.message("reorderItemSemantics", [editor.labelFor(row.modelData.id)], S.localeName)
                                Keys.onUpPressed: editor.moveByKey(row.index, -1)
                                Keys.onDownPressed: editor.moveByKey(row.index, 1)
                                background: Item { }
                                FocusRing { }
                                contentItem: Item { }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 4
                                    Repeater {
                                        model: 3
                                        Rectangle { width: 16; height: 2; radius: 1; color: editor.mutedColor }
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    cursorShape: Qt.SizeVerCursor
                                    preventStealing: true
                                    onPressAndHold: mouse => {
                                        editor.dragY = row.index * editor.rowHeight
                                        editor.dragFrom = row.index
                                    }
                                    onPositionChanged: mouse => {
                                        if (editor.dragFrom !== row.index) return
                                        const p = mapToItem(card, mouse.x, mouse.y)
                                        editor.dragY = Math.max(0, Math.min(card.height - editor.rowHeight, p.y - editor.rowHeight / 2))
                                    }
                                    onReleased: {
                                        if (editor.dragFrom !== row.index) return
                                        const to = Math.round(editor.dragY / editor.rowHeight)
                                        const from = editor.dragFrom
                                        editor.dragFrom = -1
                                        editor.provider.reorder(from, to)
                                    }
                                    onCanceled: editor.dragFrom = -1
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
