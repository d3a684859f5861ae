import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// A month grid between January 2007 and December 2037; OK reports the day.
AppDialog {
    id: dialog
    objectName: "settingsDatePicker"
    property int year: 2026
    property int month: 1  // 1..12
    property int day: 1
    signal picked(int year, int month, int day)
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "#14161A" : "#FFFFFF"
    anchors.centerIn: parent
    title: S.dateLabel
    standardButtons: Dialog.Ok | Dialog.Cancel
    onAccepted: picked(year, month, day)

    function setDate(y, m, d) { year = y; month = m; day = d }
    function shiftMonth(delta) {
        let m = month - 1 + delta, y = year
        while (m < 0) { m += 12; y-- }
        while (m > 11) { m -= 12; y++ }
        if (y < 2007 || y > 2037) return
        year = y; month = m + 1
        day = Math.min(day, new Date(y, m + 1, 0).getDate())
    }

    contentItem: ColumnLayout {
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            // The month before and after point back and on, mirrored in a right-to-left layout.
            ToolButton {
                objectName: "previousMonth"
                enabled: !(dialog.year === 2007 && dialog.month === 1)
                Accessible.name: S.previous
                ToolTip.visible: hovered || visualFocus; ToolTip.text: S.previous
                contentItem: Item {
                    implicitWidth: 22; implicitHeight: 22
                    BackChevron { anchors.centerIn: parent; width: 22; height: 22; tint: dialog.textColor }
                }
                FocusRing {}
                onClicked: dialog.shiftMonth(-1)
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.year + "-" + String(dialog.month).padStart(2, "0")
                color: dialog.textColor
                font.pixelSize: 16; font.weight: Font.DemiBold
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: !(dialog.year === 2037 && dialog.month === 12)
                Accessible.name: S.next
                ToolTip.visible: hovered || visualFocus; ToolTip.text: S.next
                contentItem: ForwardChevron { color: dialog.textColor; horizontalAlignment: Text.AlignHCenter }
                FocusRing {}
                onClicked: dialog.shiftMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            delegate: Text {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: dialog.light ? "#5E6470" : "#8D8E91"
                font.pixelSize: 12
            }
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            Layout.preferredWidth: 300
            year: dialog.year
            month: dialog.month - 1
            delegate: Rectangle {
                required property var model
                implicitWidth: 40; implicitHeight: 36
                radius: 18
                readonly property bool chosen: model.month === grid.month && model.day === dialog.day
                color: chosen ? "#2A73FF" : "transparent"
                opacity: model.month === grid.month ? 1 : 0.3
                Text {
                    anchors.centerIn: parent
                    text: parent.model.day
                    color: parent.chosen ? "#FFFFFF" : dialog.textColor
                    font.pixelSize: 14
                }
            }
            onClicked: date => {
                if (date.getMonth() !== grid.month) return
                dialog.day = date.getDate()
            }
        }
    }
}
