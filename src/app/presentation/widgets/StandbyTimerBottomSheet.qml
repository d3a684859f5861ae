import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Five standby-timer durations and "off"; the marked tile is the current one.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Followed: counted for the chrome, and the first to close on Escape or back.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "standbyTimerSheet"
    // A preset name ("minutes15" ... "none"), or "" to mark nothing.
    property string selectedPreset: ""
    signal chosen(string preset)
    readonly property var presets: [
        { preset: "minutes15", label: S.time15Minutes }, { preset: "minutes30", label: S.time30Minutes },
        { preset: "hour1", label: S.time1Hour }, { preset: "minutes90", label: S.time1Hour30Minutes },
        { preset: "hours2", label: S.time2Hours }, { preset: "none", label: S.scheduledStandbyNone }
    ]
    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? Math.min(parent.width, 720) : 0
    x: parent ? (parent.width - width) / 2 : 0
    height: frame.implicitHeight
    modal: true
    Overlay.modal: ModalVeil {}
    background: DeviceControlSheetFrame {}
    Column {
        id: frame
        width: parent.width
        topPadding: 10
        bottomPadding: 20
        spacing: 12
        Rectangle { width: 28; height: 4; radius: 2; color: "#5C5D61"; anchors.horizontalCenter: parent.horizontalCenter }
        Text { x: 20; text: S.scheduledStandbyTitle; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
        GridLayout {
            x: 20
            width: parent.width - 40
            columns: 2
            rowSpacing: 10
            columnSpacing: 10
            Repeater {
                model: sheet.presets
                Button {
                    required property var modelData
                    objectName: "standby-timer-" + modelData.preset
                    readonly property bool marked: modelData.preset === sheet.selectedPreset
                    Layout.fillWidth: true
                    Layout.preferredHeight: 48
                    Layout.preferredWidth: 1
                    text: modelData.label
                    background: Rectangle { radius: 10; color: parent.marked ? "#3478F6" : "#3A3B3E"; border.width: parent.visualFocus ? 2 : 0; border.color: "white" }
                    contentItem: Text { text: parent.text; color: "white"; font.pixelSize: 15; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: {
                        const preset = modelData.preset
                        sheet.close()
                        sheet.chosen(preset)
                    }
                }
            }
        }
    }
}
