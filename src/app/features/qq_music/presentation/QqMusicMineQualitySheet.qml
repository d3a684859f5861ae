import QtQuick
import QtQuick.Controls
import Vessany

// The mine tab's quality sheet: what the page's state holds; a tapped row
// closes it and switches the player's QQ Music quality as a whole.
AppBottomSheet {
    id: sheet
    objectName: "qq-mine-quality-sheet-popup"
    // The page's QqMusicHomeProvider.
    required property QtObject provider
    property real scale_: Math.max(0.8, Math.min(1.2, width / 402))

    QqMusicMineQualitySheetController {
        id: controller
        provider: sheet.provider
        onCloseRequested: sheet.close()
        onNoticeRequested: (key) => ToastUtils.show(S.message(key, [], S.localeName))
    }
    property alias controller: controller

    Text {
        objectName: "qq-mine-quality-sheet"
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
    Repeater {
        model: controller.rows
        QqMusicQualityOptionRow {
            required property var modelData
            option: modelData
            keyPrefix: "qq-mine-quality-"
            width: sheet.width
            scale_: sheet.scale_
            textColor: sheet.textColor
            secondaryTextColor: sheet.secondaryTextColor
            onClicked: controller.choose(modelData.key)
        }
    }
}
