import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The playlist size in steps of 500 within 500..5000; each step or submit
// reports once, typing alone sends nothing.
SettingsSheetFrame {
    id: sheet
    objectName: "playlistCountSheet"
    title: S.playlistCount
    property int count: 1000
    signal stepRequested(int direction)
    signal submitted(string text)
    onCountChanged: field.text = count
    onOpened: field.text = count

    RowLayout {
        width: parent.width
        spacing: 12
        component StepButton: RoundButton {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 10
            opacity: enabled ? 1 : 0.35
            font.pixelSize: 20
        }
        Item { Layout.fillWidth: true }
        StepButton {
            objectName: "playlistMinus"
            text: "\u2212"
            enabled: sheet.count > 500
            ToolTip.visible: hovered; ToolTip.text: "-500"
            onClicked: sheet.stepRequested(-1)
        }
        TextField {
            id: field
            objectName: "playlist-count-input"
            Layout.preferredWidth: 120
            horizontalAlignment: Text.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            color: sheet.textColor
            onAccepted: sheet.submitted(text)
        }
        StepButton {
            objectName: "playlistPlus"
            text: "+"
            enabled: sheet.count < 5000
            ToolTip.visible: hovered; ToolTip.text: "+500"
            onClicked: sheet.stepRequested(1)
        }
        Item { Layout.fillWidth: true }
    }
}
