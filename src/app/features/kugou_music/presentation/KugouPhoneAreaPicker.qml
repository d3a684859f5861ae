import QtQuick
import QtQuick.Controls
import Vessany

// The phone area list over the phone box; tapping outside closes it with nothing.
AppPopup {
    id: picker
    objectName: "kugou-phone-area-picker"
    required property KugouLoginController controller
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    property int chosen: -1
    signal finished(int index)
    readonly property bool listShown: !controller.areasLoading && !controller.areasFailed && controller.areas.count > 0
    readonly property rect geometry: {
        const heights = []
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row) heights.push(row.height)
        }
        return picker.controller.pickerGeometry(anchorRect, parent ? parent.width : 0, parent ? parent.height : 0,
                                                   0, 0, 0, heights, listShown)
    }

    function openAt(rect) {
        anchorRect = rect
        chosen = -1
        open()
    }

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: geometry.x
    y: geometry.y
    width: geometry.width
    height: geometry.height
    padding: 0
    Overlay.modal: ModalVeil { darkness: 0.65 }
    background: Rectangle { color: "#1C1A18"; radius: 16; border.color: Qt.rgba(1, 1, 1, 0.08) }
    onClosed: finished(chosen)

    contentItem: Item {
        Accessible.role: Accessible.List
        Accessible.name: S.kugouPhoneRegionPickerTitle
        KugouSpinner {
            anchors.centerIn: parent
            visible: picker.controller.areasLoading
            running: visible && picker.opened
            width: 28; height: 28
        }
        Column {
            anchors.centerIn: parent
            spacing: 12
            visible: !picker.controller.areasLoading && !picker.listShown
            Text {
                width: picker.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: S.message(picker.controller.areaHintKey, [], S.localeName)
                color: "white"
                font.pixelSize: 14
            }
            Button {
                objectName: "kugou-phone-area-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ShellServices.uiText("重试", S.localeName)
                onClicked: picker.controller.retryAreas()
            }
        }
        Flickable {
            anchors { fill: parent; topMargin: 8; bottomMargin: 8 }
            visible: picker.listShown
            contentHeight: list.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: list
                width: parent.width
                Repeater {
                    id: rows
                    model: picker.listShown ? picker.controller.areas : []
                    delegate: AbstractButton {
                        id: row
                        required property string rowId
                        required property string title
                        required property var record
                        required property int index
                        objectName: record.key
                        width: list.width
                        height: picker.controller.pickerRowHeight(nameText.implicitHeight, 1)
                        onClicked: { picker.chosen = index; picker.close() }
                        background: Rectangle { color: row.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
                        contentItem: Item {
                            // Anchored from the leading edge: an x is not mirrored with the row.
                            Text {
                                anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
                                width: 64
                                horizontalAlignment: Text.AlignLeft
                                text: "\u200E" + row.rowId  // left to right, as it is dialled
                                color: Qt.rgba(1, 1, 1, 0.55)
                                font.pixelSize: 16
                            }
                            Text {
                                id: nameText
                                anchors.left: parent.left
                                anchors.leftMargin: 84
                                horizontalAlignment: Text.AlignLeft
                                // Of the panel's width, which does not wait for the rows' heights.
                                width: Math.max(1, picker.controller.pickerWidth(picker.anchorRect.width, picker.parent ? picker.parent.width : 0) - 136)
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.record.nameKey !== "" ? S.message(row.record.nameKey, [], S.localeName) : row.title
                                color: "white"
                                font.pixelSize: 16
                                lineHeight: 1.3
                                wrapMode: Text.Wrap
                            }
                            Text {
                                anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                                visible: row.record.selected
                                text: "\u2713"
                                color: "#E6B07A"
                                font.pixelSize: 18
                            }
                        }
                        FocusRing {}
                    }
                }
            }
        }
    }
}
