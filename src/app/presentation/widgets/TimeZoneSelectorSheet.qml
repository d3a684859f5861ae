import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Vessany

// Lets the user pick the player's time zone from the zones the player offers.
// It only reports the choice through optionSelected; the caller sends it.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "timeZoneSelectorSheet"

    property string title: ""
    signal optionSelected(string value, string label, string zoneId)

    readonly property color highlightColor: "#2A73FF"
    readonly property color dialogColor: ThemeProvider.isLight ? "#F4F6FA"
        : (ThemeProvider.theme === ThemeProvider.Blue ? "#15313D" : "#17181A")
    readonly property real maxSheetHeight: (parent ? parent.height : 0) * 0.72
    readonly property real headerHeight: content.topPadding + titleLabel.height + content.spacing
        + (chipRow.visible ? chipRow.height + content.spacing : 0)

    function show(commonSettings, title) {
        sheet.title = title
        controller.open(commonSettings || {})
        open()
    }

    parent: Overlay.overlay
    edge: Qt.BottomEdge
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight, maxSheetHeight)
    modal: true
    padding: 0
    interactive: true

    Overlay.modal: ModalVeil {}
    // Only the top corners are rounded: a square strip hides the lower ones.
    background: Item {
        Rectangle { anchors.fill: parent; radius: 16; color: sheet.dialogColor }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                    height: Math.min(parent.height, 16); color: sheet.dialogColor }
    }

    TimeZoneSelectorController {
        id: controller
        objectName: "timeZoneSelectorController"
        localeName: S.localeName
        // The sheet is already closing when the caller hears the choice.
        onOptionChosen: (value, label, zoneId) => sheet.optionSelected(value, label, zoneId)
    }

    contentItem: Column {
        id: content
        topPadding: 20
        bottomPadding: 16
        spacing: 12

        Label {
            id: titleLabel
            x: 20
            width: sheet.width - 40
            text: ShellServices.uiText(sheet.title, S.localeName)
            textFormat: Text.PlainText
            color: ThemeProvider.primaryTextColor
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }

        ListView {
            id: chipRow
            objectName: "timeZoneGroupChips"
            visible: controller.showsChips
            width: sheet.width
            height: 42
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: 20
            rightMargin: 20
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: controller.groups

            delegate: Item {
                id: chipCell
                required property var modelData
                readonly property bool selected: modelData.key === controller.activeKey
                width: Math.min(chip.implicitWidth, 240)
                height: 42

                Rectangle {
                    id: chip
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 34
                    radius: 17
                    implicitWidth: chipLabel.implicitWidth + 28
                    color: chipCell.selected
                        ? (ThemeProvider.isLight ? Qt.rgba(0x2A / 255, 0x73 / 255, 1, 0.12) : "#33DBE5FF")
                        : Qt.rgba(ThemeProvider.primaryTextColor.r, ThemeProvider.primaryTextColor.g,
                                  ThemeProvider.primaryTextColor.b, 0.05)
                    border.width: 1
                    border.color: chipCell.selected
                        ? Qt.rgba(0x2A / 255, 0x73 / 255, 1, 0.55)
                        : Qt.rgba(ThemeProvider.primaryTextColor.r, ThemeProvider.primaryTextColor.g,
                                  ThemeProvider.primaryTextColor.b, 0.12)
                    Behavior on color { ColorAnimation { duration: 160 } }
                    Behavior on border.color { ColorAnimation { duration: 160 } }

                    Label {
                        id: chipLabel
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, chip.width - 28)
                        text: chipCell.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: chipCell.selected ? Font.DemiBold : Font.Normal
                        color: chipCell.selected ? sheet.highlightColor : ThemeProvider.secondaryTextColor
                        Behavior on color { ColorAnimation { duration: 160 } }
                    }
                }
                MouseArea {
                    anchors.fill: chip
                    cursorShape: Qt.PointingHandCursor
                    onClicked: controller.pickGroup(chipCell.modelData.key)
                }
            }
        }

        ListView {
            id: optionList
            objectName: "timeZoneOptions"
            visible: count > 0
            width: sheet.width
            height: Math.max(0, Math.min(contentHeight, sheet.maxSheetHeight - sheet.headerHeight - content.bottomPadding))
            implicitHeight: height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: controller.options
            ScrollIndicator.vertical: ScrollIndicator {}

            delegate: ItemDelegate {
                id: row
                required property var modelData
                required property int index
                width: optionList.width
                height: 52
                padding: 0

                contentItem: Item {
                    Label {
                        anchors { left: parent.left; leftMargin: 20; right: checkMark.left; rightMargin: 12
                                  verticalCenter: parent.verticalCenter }
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft  // the leading edge: right when mirrored
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 15
                        font.weight: row.modelData.isCurrent ? Font.DemiBold : Font.Normal
                        color: row.modelData.isCurrent ? sheet.highlightColor : ThemeProvider.primaryTextColor
                    }
                    Shape {
                        id: checkMark
                        anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                        width: 18
                        height: 18
                        visible: row.modelData.isCurrent
                        antialiasing: true
                        ShapePath {
                            strokeColor: sheet.highlightColor
                            strokeWidth: 2.2
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            joinStyle: ShapePath.RoundJoin
                            startX: 2; startY: 9.5
                            PathLine { x: 7; y: 14.5 }
                            PathLine { x: 16; y: 4 }
                        }
                    }
                }
                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        color: ThemeProvider.primaryTextColor
                        opacity: row.pressed ? 0.08 : (row.hovered ? 0.04 : 0)
                    }
                    Rectangle {
                        visible: row.index < optionList.count - 1
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                                  leftMargin: 20; rightMargin: 20 }
                        height: 1
                        color: ThemeProvider.dividerColor
                    }
                }
                onClicked: {
                    const chosen = row.index
                    sheet.close()
                    controller.choose(chosen)
                }
            }
        }
    }
}
