import QtQuick
import QtQuick.Controls
import Vessany

// The playing Kugou track's qualities, the body of the now-playing page's sheet:
// a tap switches the track on the player and closes the sheet once it took.
Item {
    id: sheet
    objectName: "kugou-music-player-quality-sheet"
    property string screenName
    signal closeRequested()
    readonly property real f: controller.sizeFactor(width > 0 ? width : 402)
    readonly property color sheetColor: "#161412"
    readonly property real sheetHeight: body.implicitHeight + Math.max(34 * f, 0)
    implicitHeight: sheetHeight

    function uiText(text) { return ShellServices.uiText(text, S.localeName) }

    KugouPlayerQualityController {
        id: controller
        objectName: "kugouPlayerQualityController"
        links: KugouAccountLinks
        onCloseRequested: sheet.closeRequested()
        onToast: text => ToastUtils.show(sheet.uiText(text), 2000)
        onToastKey: key => ToastUtils.show(S.message(key, [], S.localeName), 2000)
    }
    Component.onCompleted: controller.load()
    Component.onDestruction: controller.close()

    Column {
        id: body
        width: parent.width
        topPadding: 10 * sheet.f
        spacing: 0
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36 * sheet.f; height: 4 * sheet.f; radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.25)
        }
        Text {
            x: 24 * sheet.f
            topPadding: 16 * sheet.f
            bottomPadding: 16 * sheet.f
            text: S.message(controller.titleKey, [], S.localeName)
            color: "white"
            font.pixelSize: 18 * sheet.f
            font.weight: Font.DemiBold
        }
        Item {
            width: parent.width
            height: controller.loading || controller.failed || controller.empty ? 96 * sheet.f : rowColumn.implicitHeight
            Behavior on opacity { NumberAnimation { duration: 180 } }
            KugouSpinner {
                anchors.centerIn: parent
                visible: controller.loading
                running: visible && EnclosingPopup.opened
                width: 28 * sheet.f; height: width
            }
            AbstractButton {
                objectName: "kugou-quality-retry"
                anchors.centerIn: parent
                visible: !controller.loading && controller.failed
                onClicked: controller.load()
                contentItem: Text {
                    text: S.loadFailed + " · " + S.retry
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 15 * sheet.f
                }
                background: Item {}
                FocusRing {}
            }
            Text {
                // The player offers none of the sheet's qualities for this song.
                objectName: "kugou-quality-empty"
                anchors.centerIn: parent
                width: parent.width
                visible: controller.empty
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: S.message("kugouQualityNoneOffered", [], S.localeName)
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 15 * sheet.f
            }
            Column {
                id: rowColumn
                width: parent.width
                visible: !controller.loading && !controller.failed
                spacing: 16 * sheet.f
                Repeater {
                    model: controller.rows
                    delegate: AbstractButton {
                        id: row
                        required property string rowId
                        required property string title
                        required property string subtitle
                        required property var record
                        objectName: "kugou-quality-" + rowId
                        x: 24 * sheet.f
                        width: rowColumn.width - 48 * sheet.f
                        height: Math.max(44 * sheet.f, rowText.implicitHeight)
                        checkable: false
                        Accessible.role: Accessible.Button
                        Accessible.name: titleText.text
                        Accessible.checked: record.selected
                        onClicked: if (controller.switchingKey === "") controller.select(rowId)
                        background: Item {}
                        contentItem: Item {
                            Column {
                                id: rowText
                                anchors { left: parent.left; right: mark.left; verticalCenter: parent.verticalCenter }
                                spacing: 2 * sheet.f
                                Text {
                                    id: titleText
                                    width: parent.width
                                    text: sheet.uiText(row.title)
                                    color: row.record.selected ? "#F4BC84" : "white"
                                    font.pixelSize: 16 * sheet.f
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    visible: row.subtitle !== ""
                                    text: sheet.uiText(row.subtitle)
                                    color: Qt.rgba(1, 1, 1, 0.5)
                                    font.pixelSize: 12 * sheet.f
                                    elide: Text.ElideRight
                                }
                            }
                            Item {
                                id: mark
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                width: 22 * sheet.f; height: width
                                KugouSpinner {
                                    anchors.fill: parent
                                    visible: row.record.switching
                                    running: visible && EnclosingPopup.opened
                                }
                                Image {
                                    anchors.fill: parent
                                    visible: !row.record.switching && row.record.selected
                                    source: "qrc:/Vessany/assets/images/svg/kugou_quality_selected.svg"
                                    sourceSize: Qt.size(44, 44)
                                }
                            }
                        }
                        FocusRing {}
                    }
                }
            }
        }
        Item { width: 1; height: 16 * sheet.f }
    }
}
