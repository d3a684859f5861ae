import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// One measurement report: the response and gain charts of the chosen
// channel, the legend, three figures and the recording input.
Rectangle {
    id: panel
    objectName: "room-report-panel"
    property var report: ({})
    readonly property alias panelController: controller
    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    readonly property color labelColor: light ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)
    readonly property color gridColor: light ? "#19000000" : "#19FFFFFF"

    RoomReportPanelController {
        id: controller
        report: panel.report
        localeName: S.localeName
    }

    radius: 16
    // The pages that hold the panel stay black, so on the light theme the
    // card itself must be light for its dark text to read.
    color: light ? "#F3F5F9" : Qt.rgba(1, 1, 1, 0.05)
    implicitHeight: body.implicitHeight + 32

    ColumnLayout {
        id: body
        x: 16; y: 16
        width: panel.width - 32
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.preferredWidth: 36; Layout.preferredHeight: 36; radius: 10
                color: Qt.rgba(0.3, 0.6, 1, 0.16)
                Image { anchors.centerIn: parent; source: "qrc:/Vessany/assets/images/svg/room_activity.svg"; sourceSize: Qt.size(20, 20) }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label { text: S.roomAcousticReport; color: panel.textColor; font.pixelSize: 16; font.weight: Font.DemiBold }
                Label {
                    objectName: "room-report-subtitle"
                    Layout.fillWidth: true
                    text: controller.subtitle; color: panel.labelColor; font.pixelSize: 12; elide: Text.ElideRight
                }
            }
            Image {
                id: stored
                source: "qrc:/Vessany/assets/images/svg/room_check_circle.svg"
                sourceSize: Qt.size(20, 20)
                HoverHandler { id: storedHover }
                ToolTip.visible: storedHover.hovered
                ToolTip.text: S.roomReportStoredOnDevice
            }
        }

        // Average, left, right: one choice at a time.
        Rectangle {
            Layout.fillWidth: true
            height: 36; radius: 10
            color: panel.light ? Qt.rgba(0, 0, 0, 0.05) : Qt.rgba(1, 1, 1, 0.06)
            Row {
                anchors.fill: parent
                anchors.margins: 3
                Repeater {
                    model: [S.roomCurveAverage, S.roomCurveLeft, S.roomCurveRight]
                    delegate: AbstractButton {
                        id: segment
                        required property int index
                        required property string modelData
                        objectName: "room-report-channel-" + index
                        width: parent.width / 3; height: parent.height
                        checked: controller.channel === index
                        onClicked: controller.channel = index
                        background: Rectangle {
                            radius: 8
                            color: segment.checked ? (panel.light ? "white" : Qt.rgba(1, 1, 1, 0.14)) : "transparent"
                        }
                        contentItem: Label {
                            text: segment.modelData
                            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                            color: segment.checked ? panel.textColor : panel.labelColor
                            font.pixelSize: 13; font.weight: segment.checked ? Font.DemiBold : Font.Normal
                        }
                        FocusRing {}
                    }
                }
            }
        }

        Label { text: S.roomCurveAxisLabel; color: panel.labelColor; font.pixelSize: 12 }
        RoomReportChart {
            objectName: "room-report-response-chart"
            Layout.fillWidth: true
            Layout.preferredHeight: 218
            curves: controller.curves
            gridColor: panel.gridColor
            labelColor: panel.labelColor
        }

        Flow {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: [
                    { label: S.roomCurveBefore, color: "#9AA3B2", kind: "line" },
                    { label: S.roomCurvePredicted, color: "#4D98FF", kind: "dashed" },
                    { label: S.roomCurveVariation, color: "#339AA3B2", kind: "filled" }
                ]
                delegate: Row {
                    id: legend
                    required property var modelData
                    readonly property color swatch: modelData.color
                    spacing: 6
                    Item {
                        width: 20; height: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle {
                            visible: modelData.kind === "filled"
                            anchors { fill: parent; topMargin: 1; bottomMargin: 1 }
                            radius: 2; color: modelData.color
                        }
                        Rectangle {
                            visible: modelData.kind === "line"
                            width: 20; height: 2; y: 3; color: modelData.color
                        }
                        Row {
                            visible: modelData.kind === "dashed"
                            y: 3; spacing: 3
                            Repeater { model: 4; delegate: Rectangle { width: 3; height: 2; color: legend.swatch } }
                        }
                    }
                    Label { text: modelData.label; color: panel.labelColor; font.pixelSize: 12 }
                }
            }
        }

        Label { Layout.topMargin: 6; text: S.roomFirGainTitle; color: panel.textColor; font.pixelSize: 14; font.weight: Font.DemiBold }
        Label { text: S.roomFirGainAxisLabel; color: panel.labelColor; font.pixelSize: 12 }
        RoomReportChart {
            objectName: "room-report-gain-chart"
            Layout.fillWidth: true
            Layout.preferredHeight: 132
            gain: true
            curves: controller.curves
            gridColor: panel.gridColor
            labelColor: panel.labelColor
        }
        Label {
            Layout.fillWidth: true
            text: S.roomFirGainHint; color: panel.labelColor; font.pixelSize: 12; wrapMode: Text.Wrap
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: panel.gridColor }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: [
                    { name: "room-report-quality", label: S.roomReportQuality, value: controller.qualityText },
                    { name: "room-report-peaks", label: S.roomReportCorrection, value: controller.peaksText },
                    { name: "room-report-safety", label: S.roomReportSafety, value: controller.safetyText }
                ]
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    Label {
                        Layout.fillWidth: true
                        text: modelData.label; color: panel.labelColor; font.pixelSize: 11; elide: Text.ElideRight; maximumLineCount: 1
                    }
                    Label {
                        objectName: modelData.name
                        Layout.fillWidth: true
                        text: modelData.value; color: panel.textColor; font.pixelSize: 13; font.weight: Font.DemiBold
                        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // The glyph is drawn white; on the light theme it takes the label colour.
            TintedIcon {
                objectName: "room-report-input-glyph"
                Layout.preferredWidth: 18; Layout.preferredHeight: 18
                iconSource: controller.inputCalibrated ? "qrc:/Vessany/assets/images/svg/prototype_usb_c.svg"
                                                       : "qrc:/Vessany/assets/images/svg/icon_laptop.svg"
                sourceSize: Qt.size(36, 36)
                tint: panel.labelColor
            }
            Label {
                objectName: "room-report-input"
                Layout.fillWidth: true
                text: controller.inputText; textFormat: Text.PlainText
                color: panel.labelColor; font.pixelSize: 12; wrapMode: Text.Wrap
            }
        }
        Label {
            Layout.fillWidth: true
            text: S.roomReportPredictedDisclaimer; color: panel.labelColor; font.pixelSize: 11; wrapMode: Text.Wrap
        }
    }
}
