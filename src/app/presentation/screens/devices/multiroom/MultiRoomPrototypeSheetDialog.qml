import QtQuick
import QtQuick.Controls
import Vessany

// The grouping sheet over a darkened scrim: the current player as the locked
// primary, the linkable players as choices, and the confirm (and in edit mode
// unlink) buttons. Opens while `sheet` is set; every rule is in the controller.
Popup {
    id: dialog
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    objectName: "multi_room_sheet_dialog"
    property MultiRoomPrototypeSheetController sheet: null
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    readonly property color secondaryColor: light ? "#6B7280" : "#A3AAB8"
    readonly property color accent: "#2F7BF6"
    readonly property color panelColor: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
                                       : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"
    parent: Overlay.overlay
    x: 0; y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    focus: true
    Overlay.modal: Item {}
    // The scrim and back decide themselves: neither closes the sheet while an action runs.
    closePolicy: Popup.NoAutoClose
    background: Item {}

    onSheetChanged: sheet ? open() : close()
    onOpened: if (sheet) sheet.start()
    enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 } }
    exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }

    function dismiss() { if (sheet) sheet.requestClose() }
    // The window's back key asks the sheet too.
    function handleBack() { dismiss() }

    contentItem: Item {
        Keys.onEscapePressed: dialog.dismiss()
        Keys.onBackPressed: dialog.dismiss()

        Rectangle {
            objectName: "multi_room_scrim"
            anchors.fill: parent
            color: "#99000000"
            Accessible.name: S.multiRoomBarrierClose
            MouseArea { anchors.fill: parent; onClicked: dialog.dismiss() }
        }

        Rectangle {
            id: panel
            objectName: "multi_room_sheet"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.height * 0.66
            radius: 18
            color: dialog.panelColor
            MouseArea { anchors.fill: parent }  // taps on the panel stay on it
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 18; color: parent.color }

            Column {
                id: header
                anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 10; leftMargin: 20; rightMargin: 20 }
                spacing: 6
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 4; radius: 2; color: dialog.secondaryColor; opacity: 0.5 }
                Text {
                    objectName: "multi_room_sheet_title"
                    topPadding: 6
                    text: dialog.sheet && dialog.sheet.editMode ? S.multiRoomEditTitle : S.multiRoomTitle
                    color: dialog.textColor
                    font.pixelSize: 19; font.bold: true
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: S.multiRoomSubtitle
                    color: dialog.secondaryColor
                    font.pixelSize: 13
                }
            }

            Flickable {
                id: scroller
                anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: footer.top; topMargin: 14; leftMargin: 20; rightMargin: 20; bottomMargin: 10 }
                contentHeight: content.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: content
                    width: scroller.width
                    spacing: 8
                    Text { text: S.multiRoomSectionCurrentDevice; color: dialog.secondaryColor; font.pixelSize: 12; font.weight: Font.Medium }
                    MultiRoomSheetRow {
                        objectName: "multi_room_primary_row"
                        width: parent.width
                        title: dialog.sheet ? dialog.sheet.currentName : ""
                        subtitle: dialog.sheet ? dialog.sheet.currentSubtitle : ""
                        primary: true
                        chosen: true
                        textColor: dialog.textColor
                        secondaryColor: dialog.secondaryColor
                        accent: dialog.accent
                        light: dialog.light
                    }
                    Item { width: 1; height: 6 }
                    Text { text: S.multiRoomSectionAvailableDevices; color: dialog.secondaryColor; font.pixelSize: 12; font.weight: Font.Medium }

                    Rectangle {
                        objectName: "multi_room_discovery_status"
                        visible: dialog.sheet && (dialog.sheet.discovering || dialog.sheet.discoveryMessage !== "")
                        width: parent.width
                        height: statusColumn.implicitHeight + 28
                        radius: 12
                        color: dialog.light ? "#0D000000" : "#14FFFFFF"
                        Column {
                            id: statusColumn
                            anchors.centerIn: parent
                            width: parent.width - 32
                            spacing: 10
                            Row {
                                anchors.horizontalCenter: parent.horizontalCenter
                                spacing: 8
                                MultiRoomSpinningReload {
                                    visible: dialog.sheet !== null && dialog.sheet.discovering
                                    anchors.verticalCenter: parent.verticalCenter
                                    tint: dialog.accent
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, statusColumn.width - 30)
                                    wrapMode: Text.Wrap
                                    horizontalAlignment: Text.AlignHCenter
                                    text: dialog.sheet ? (dialog.sheet.discovering ? S.multiRoomSearching : dialog.sheet.discoveryMessage) : ""
                                    color: dialog.textColor
                                    font.pixelSize: 14
                                }
                            }
                            Button {
                                objectName: "multi_room_retry_button"
                                visible: dialog.sheet !== null && !dialog.sheet.discovering
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: S.retry
                                flat: true
                                onClicked: dialog.sheet.retry()
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        visible: dialog.sheet && !dialog.sheet.discovering && dialog.sheet.discoveryMessage === ""
                        spacing: 0
                        Repeater {
                            model: dialog.sheet ? dialog.sheet.candidates : []
                            Column {
                                id: candidate
                                required property var modelData
                                required property int index
                                width: parent.width
                                Rectangle {
                                    visible: candidate.index > 0 && dialog.sheet && !dialog.sheet.editMode
                                    width: parent.width; height: 1
                                    color: dialog.light ? "#14000000" : "#1AFFFFFF"
                                }
                                MultiRoomSheetRow {
                                    objectName: "multi_room_candidate_" + candidate.modelData.id
                                    width: parent.width
                                    title: candidate.modelData.name
                                    subtitle: candidate.modelData.subtitle
                                    chosen: candidate.modelData.chosen
                                    enabled: dialog.sheet && !dialog.sheet.busy
                                    textColor: dialog.textColor
                                    secondaryColor: dialog.secondaryColor
                                    accent: dialog.accent
                                    light: dialog.light
                                    onTapped: dialog.sheet.toggle(candidate.modelData.id)
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "multi_room_empty_devices"
                        visible: dialog.sheet && !dialog.sheet.discovering && dialog.sheet.discoveryMessage === ""
                                 && dialog.sheet.candidates.length === 0
                        width: parent.width; height: 64; radius: 12
                        color: dialog.light ? "#0D000000" : "#14FFFFFF"
                        Text {
                            anchors.centerIn: parent
                            text: S.multiRoomNoDevices
                            color: dialog.secondaryColor
                            font.pixelSize: 14
                        }
                    }
                }
            }

            Row {
                id: footer
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: 20; bottomMargin: 20 }
                height: 48
                spacing: 12
                readonly property bool edit: dialog.sheet !== null && dialog.sheet.editMode
                AbstractButton {
                    id: unlinkButton
                    objectName: "multi_room_unlink_button"
                    visible: footer.edit
                    width: footer.edit ? (footer.width - footer.spacing) * 0.4 : 0
                    height: parent.height
                    enabled: dialog.sheet !== null && dialog.sheet.unlinkEnabled
                    opacity: enabled || (dialog.sheet && dialog.sheet.unlinking) ? 1 : 0.45
                    Accessible.role: Accessible.Button
                    Accessible.name: S.multiRoomUnlink
                    background: Rectangle { radius: 24; color: "transparent"; border.color: "#E5484D"; border.width: 1.5 }
                    contentItem: Item {
                        Row {
                            spacing: 6
                            anchors.centerIn: parent
                            MultiRoomSpinningReload {
                                visible: dialog.sheet !== null && dialog.sheet.unlinking
                                anchors.verticalCenter: parent.verticalCenter
                                tint: "#E5484D"
                            }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: S.multiRoomUnlink; color: "#E5484D"; font.pixelSize: 15; font.weight: Font.Medium }
                        }
                    }
                    onClicked: dialog.sheet.unlinkAll()
                }
                AbstractButton {
                    id: confirmButton
                    objectName: "multi_room_confirm_button"
                    width: footer.width - (footer.edit ? unlinkButton.width + footer.spacing : 0)
                    height: parent.height
                    enabled: dialog.sheet !== null && dialog.sheet.confirmEnabled
                    opacity: dialog.sheet && dialog.sheet.confirmFaded ? 0.45 : 1
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    text: dialog.sheet ? dialog.sheet.confirmLabel : ""
                    background: Rectangle { radius: 24; color: dialog.accent }
                    contentItem: Item {
                        Row {
                            anchors.centerIn: parent
                            spacing: 8
                            MultiRoomSpinningReload {
                                visible: dialog.sheet !== null && dialog.sheet.confirmRunning
                                anchors.verticalCenter: parent.verticalCenter
                                tint: "white"
                            }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: confirmButton.text; color: "white"; font.pixelSize: 15; font.weight: Font.Medium }
                        }
                    }
                    onClicked: dialog.sheet.confirm()
                }
            }
        }
    }

    Connections {
        target: dialog.sheet
        function onClosed() { dialog.close() }
    }
}
