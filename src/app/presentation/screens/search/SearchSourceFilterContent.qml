import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The filter sheet's content: a tile per source and Cancel / Confirm. It
// decides nothing: Confirm hands out the working selection, Cancel nothing.
Rectangle {
    id: content
    objectName: "searchSourceFilterContent"
    property var initialSources: []
    // The tiles' sources (SearchResultsController.sourceTiles).
    property var sources: []
    property real bottomInset: 0
    readonly property alias controller: controller
    signal confirmed(var sources)
    signal cancelled()

    readonly property bool light: ThemeProvider.isLight
    readonly property color textColor: light ? "black" : "white"
    color: ThemeProvider.isLight ? "#F4F6FA" : ThemeProvider.theme === ThemeProvider.Blue ? "#15313D" : "#17181A"
    radius: 16
    implicitHeight: column.implicitHeight + 12 + 20 + bottomInset

    // Only the top corners are rounded: the bottom ones are squared off.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: content.radius
        color: content.color
    }

    SearchSourceFilterController {
        id: controller
        initialSources: content.initialSources
        sources: content.sources
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 12
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36; height: 5; radius: 15
            color: content.light ? "#33000000" : "#33FFFFFF"
        }
        Label {
            objectName: "searchSourceFilterTitle"
            Layout.topMargin: 20
            text: S.filter + " · " + S.musicSourcesTab
            textFormat: Text.PlainText
            color: content.textColor
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        GridLayout {
            Layout.topMargin: 20
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: controller.tiles
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    objectName: "searchSourceTile" + modelData.value
                    readonly property string label: modelData.label.length > 0 ? modelData.label
                        : modelData.labelKey.length > 0 ? S.message(modelData.labelKey, [], S.localeName) : S.localMusic
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 52
                    radius: 8
                    color: content.light ? "#14000000" : "#26FFFFFF"
                    border.width: tileArea.activeFocus ? 2 : 0
                    border.color: "#52C8FF"
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 0
                        SearchSourceIcon { objectName: "searchSourceBadge" + tile.modelData.value; icon: tile.modelData.icon; size: 24 }
                        Label {
                            objectName: "searchSourceLabel" + tile.modelData.value
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 6
                            text: tile.label
                            textFormat: Text.PlainText
                            color: content.textColor
                            font.pixelSize: 14
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Image {
                            objectName: "searchSourceChecked" + tile.modelData.value
                            visible: tile.modelData.selected
                            Layout.preferredWidth: 20; Layout.preferredHeight: 20
                            source: "qrc:/Vessany/assets/images/search/icon_check_on.svg"
                            sourceSize: Qt.size(40, 40)
                        }
                        DacTintedIcon {
                            visible: !tile.modelData.selected
                            width: 20; height: 20
                            source: "qrc:/Vessany/assets/images/search/icon_check_off.svg"
                            tint: content.light ? "#8A000000" : "#8AFFFFFF"
                        }
                    }
                    MouseArea {
                        id: tileArea
                        anchors.fill: parent
                        activeFocusOnTab: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: controller.toggle(tile.modelData.value)
                        Keys.onSpacePressed: controller.toggle(tile.modelData.value)
                    }
                }
            }
        }
        RowLayout {
            Layout.topMargin: 24
            Layout.fillWidth: true
            spacing: 12
            Button {
                objectName: "searchSourceCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 44
                text: S.cancel
                onClicked: content.cancelled()
                contentItem: Label {
                    text: S.cancel
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: content.light ? "#8A000000" : "#B3FFFFFF"
                }
                background: Rectangle {
                    radius: 22
                    color: "transparent"
                    border.width: parent.activeFocus ? 2 : 1
                    border.color: parent.activeFocus ? "#52C8FF" : (content.light ? "#19000000" : "#19FFFFFF")
                }
            }
            Button {
                objectName: "searchSourceConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.preferredHeight: 44
                text: S.confirm
                onClicked: content.confirmed(controller.confirmed())
                contentItem: Label {
                    text: S.confirm
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: "white"
                }
                background: Rectangle {
                    radius: 22
                    color: "#52C8FF"
                    border.width: parent.activeFocus ? 2 : 0
                    border.color: "white"
                }
            }
        }
    }
}
