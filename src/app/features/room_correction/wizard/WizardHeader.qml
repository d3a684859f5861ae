import QtQuick
import QtQuick.Controls
import Vessany

// The wizard's title line with its back control, and the step progress.
Column {
    id: header
    property string title
    property int currentStep: 0
    property real overallProgress: 0
    property bool showBack: true
    property bool backEnabled: true
    property string backKey: ""
    signal back()

    Item {
        width: header.width; height: 56
        Label {
            anchors.centerIn: parent
            width: parent.width - 120
            horizontalAlignment: Text.AlignHCenter
            text: header.title
            color: "white"; font.pixelSize: 18; font.weight: Font.Medium
            elide: Text.ElideRight
        }
        ToolButton {
            id: backButton
            objectName: header.backKey
            visible: header.showBack
            enabled: header.backEnabled
            // At the reading side's start, where its mirrored chevron points back.
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            opacity: enabled ? 1 : 0.4
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
                sourceSize: Qt.size(40, 40)
                fillMode: Image.PreserveAspectFit
                mirror: backButton.mirrored
            }
            background: Rectangle { radius: 22; color: Qt.rgba(1, 1, 1, backButton.hovered ? 0.14 : 0) }
            ToolTip.visible: hovered || visualFocus
            ToolTip.delay: 600
            ToolTip.text: S.back
            Accessible.name: S.back
            FocusRing {}
            onClicked: header.back()
        }
    }
    WizardStepProgress {
        x: 30; width: header.width - 60
        currentStep: header.currentStep
        overallProgress: header.overallProgress
    }
}
