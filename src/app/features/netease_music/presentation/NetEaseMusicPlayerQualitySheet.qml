import QtQuick
import QtQuick.Controls
import Vessany

// The quality sheet of the playing NetEase song: the spatial and quality
// sections read from the player, a tap switches, the sheet closes only when
// the player confirms exactly that quality.
Item {
    id: host
    signal closed()
    function open() { sheet.open() }
    function close() { sheet.close() }

    NetEaseQualitySheetController {
        id: controller
        screens: NetEaseSheetScreens
        localeName: LocaleProvider.localeName
        onCloseRequested: sheet.close()
        onToastRequested: (text) => ToastUtils.show(text)
    }

AppBottomSheet {
    id: sheet
    objectName: "netease-quality-sheet"
    readonly property real s: Math.max(0.8, Math.min(1.2, (parent ? parent.width : 402) / 402))
    readonly property color highlight: "#FF3A3A"
    Overlay.modal: ModalVeil { darkness: 0.7 }
    onAboutToShow: controller.load()
    onClosed: {
        controller.closed()
        host.closed()
    }

    Column {
        id: frame
        width: parent ? parent.width : 0
        leftPadding: 20
        rightPadding: 20
        topPadding: 12
        bottomPadding: 34 * sheet.s
        readonly property real inner: width - leftPadding - rightPadding
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36 * sheet.s; height: 5 * sheet.s; radius: height / 2
            color: Qt.rgba(sheet.secondaryTextColor.r, sheet.secondaryTextColor.g, sheet.secondaryTextColor.b, 0.3)
        }
        Item { width: 1; height: 24 * sheet.s }
        Text {
            objectName: "netease-quality-title"
            width: frame.inner
            text: controller.title
            textFormat: Text.PlainText
            color: sheet.textColor
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Item { width: 1; height: 24 * sheet.s }
        Item {
            width: frame.inner
            height: controller.loading || controller.loadFailed ? 352 * sheet.s : options.implicitHeight
            AccentSpinner {
                objectName: "netease-quality-loading"
                anchors.centerIn: parent
                width: 24 * sheet.s; height: 24 * sheet.s
                visible: controller.loading
                running: visible && sheet.opened
                accent: sheet.highlight
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
            }
            Button {
                objectName: "netease-quality-load-failed"
                anchors.centerIn: parent
                visible: !controller.loading && controller.loadFailed
                flat: true
                text: controller.retryText
                palette.buttonText: sheet.highlight
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    color: sheet.highlight
                    font.pixelSize: 15
                }
                onClicked: controller.load()
            }
            Column {
                id: options
                objectName: "netease-quality-options"
                width: parent.width
                visible: !controller.loading && !controller.loadFailed
                opacity: visible ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                spacing: 0
                // A section without rows draws no heading either.
                Text {
                    objectName: "netease-quality-spatial-title"
                    visible: spatialRows.count > 0
                    text: controller.spatialTitle
                    textFormat: Text.PlainText
                    color: sheet.secondaryTextColor
                    font.pixelSize: 12
                }
                Item { visible: spatialRows.count > 0; width: 1; height: 16 * sheet.s }
                Column {
                    width: parent.width
                    spacing: 16 * sheet.s
                    Repeater {
                        id: spatialRows
                        model: controller.spatialOptions
                        delegate: NetEaseQualityOptionRow {
                            required property string rowId
                            required property var record
                            width: options.width
                            option: record
                            sizeScale: sheet.s
                            textColor: sheet.textColor
                            secondaryTextColor: sheet.secondaryTextColor
                            onTapped: controller.select(rowId)
                        }
                    }
                }
                Item { visible: spatialRows.count > 0 && qualityRows.count > 0; width: 1; height: 16 * sheet.s }
                Text {
                    objectName: "netease-quality-section-title"
                    visible: qualityRows.count > 0
                    text: controller.qualityTitle
                    textFormat: Text.PlainText
                    color: sheet.secondaryTextColor
                    font.pixelSize: 12
                }
                Item { visible: qualityRows.count > 0; width: 1; height: 16 * sheet.s }
                Column {
                    width: parent.width
                    spacing: 16 * sheet.s
                    Repeater {
                        id: qualityRows
                        model: controller.qualityOptions
                        delegate: NetEaseQualityOptionRow {
                            required property string rowId
                            required property var record
                            width: options.width
                            option: record
                            sizeScale: sheet.s
                            textColor: sheet.textColor
                            secondaryTextColor: sheet.secondaryTextColor
                            onTapped: controller.select(rowId)
                        }
                    }
                }
            }
        }
    }
}
}
