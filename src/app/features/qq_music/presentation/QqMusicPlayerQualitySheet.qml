import QtQuick
import QtQuick.Controls
import Vessany

// The now-playing page's QQ Music quality sheet: the qualities the player
// offers for the current song; a refusal keeps it open with a toast.
AppBottomSheet {
    id: sheet
    objectName: "qq-player-quality-sheet-popup"
    property real scale_: Math.max(0.8, Math.min(1.2, width / 402))

    onAboutToShow: controller.load()
    onClosed: controller.closed()

    QqMusicQualitySheetController {
        id: controller
        screens: QqMusicScreens
        onCloseRequested: sheet.close()
        onNoticeRequested: (key) => ToastUtils.show(S.message(key, [], S.localeName))
    }
    property alias controller: controller

    Text {
        objectName: "qq-player-quality-sheet"
        width: sheet.width
        height: 52 * sheet.scale_
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: S.qqMusicQualityTitle
        textFormat: Text.PlainText
        color: sheet.textColor
        font.pixelSize: 17 * sheet.scale_
        font.weight: Font.Medium
    }
    Item {
        width: sheet.width
        height: controller.state === "options" ? options.implicitHeight : 221 * sheet.scale_
        BusyIndicator {
            objectName: "qq-quality-loading"
            anchors.centerIn: parent
            visible: controller.state === "loading"
            running: visible && sheet.opened
            width: 24 * sheet.scale_
            height: 24 * sheet.scale_
        }
        Button {
            objectName: "qq-quality-load-failed"
            anchors.centerIn: parent
            visible: controller.state === "failed"
            flat: true
            text: S.loadFailed + " · " + S.retry
            font.pixelSize: 14 * sheet.scale_
            palette.buttonText: "#1ED47B"
            onClicked: controller.load()
        }
        Column {
            id: options
            objectName: "qq-quality-options"
            visible: controller.state === "options"
            width: parent.width
            spacing: 8 * sheet.scale_
            Repeater {
                model: controller.rows
                QqMusicQualityOptionRow {
                    required property var modelData
                    option: modelData
                    width: options.width
                    scale_: sheet.scale_
                    textColor: sheet.textColor
                    secondaryTextColor: sheet.secondaryTextColor
                    onClicked: controller.select(modelData.key)
                }
            }
        }
    }
}
