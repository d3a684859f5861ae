import QtQuick
import QtQuick.Controls
import Vessany

// The signed-in Kugou account: nickname, avatar and the player's default quality.
Item {
    id: page
    objectName: "kugouMineAccountPage"
    property string screenName
    property string userName
    property string avatarUrl
    property string userId
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property alias controller: controller

    function uiText(text) { return ShellServices.uiText(text, S.localeName) }
    // The player's own words pass the text gate too: they are often Chinese whatever the UI's language.
    function optionTitle(titleKey, title) { return titleKey ? S.message(titleKey, [], S.localeName) : uiText(title) }
    function optionSubtitle(subtitleKey, subtitle) { return subtitleKey ? S.message(subtitleKey, [], S.localeName) : uiText(subtitle) }
    function handleBack() { controller.leave(); navigation.back() }

    KugouMineAccountController {
        id: controller
        objectName: "kugouMineAccountController"
        links: KugouAccountLinks
        userName: page.userName
        avatarUrl: page.avatarUrl
        userId: page.userId
        onToast: text => ToastUtils.show(page.uiText(text), 2000)
        onQualitySheetRequested: qualitySheet.open()
    }
    Component.onCompleted: controller.start()
    Component.onDestruction: controller.leave()

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2A1C12" }
            GradientStop { position: 0.5; color: "#0A0807" }
            GradientStop { position: 1; color: "#000000" }
        }
    }
    BackButton {
        tint: "white"
        id: backButton
        objectName: "kugou-account-back"
        anchors { left: parent.left; top: parent.top; margins: 8 }
        onClicked: page.handleBack()
    }
    Text {
        objectName: "kugou-account-title"
        anchors { verticalCenter: backButton.verticalCenter; horizontalCenter: parent.horizontalCenter }
        width: Math.min(implicitWidth, parent.width - 2 * (backButton.width + 16))
        text: S.kugouAccountTitle
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "white"
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    // The rows end above the shell's chrome; a window too low for them scrolls.
    ChromeClearBody {
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 64; bottom: parent.bottom }
        contentHeight: rows.implicitHeight
        Column {
            id: rows
            anchors { left: parent.left; right: parent.right; top: parent.top }
            KugouAccountRow {
                objectName: "kugou-account-name"
                title: page.uiText("用户名")
                onClicked: if (!controller.nameUpdating) nameDialog.show(controller.userName.trim())
                Text {
                    objectName: "kugou-account-name-value"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    visible: !controller.nameUpdating
                    width: Math.min(implicitWidth, parent.width)
                    text: controller.displayUserName
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignRight
                }
                KugouSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    visible: controller.nameUpdating
                    running: visible
                    width: 20; height: 20
                }
            }
            KugouAccountRow {
                objectName: "kugou-account-avatar"
                title: page.uiText("头像")
                onClicked: if (!controller.avatarUploading) controller.pickAvatar()
                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    width: 32; height: 32
                    KugouRoundImage {
                        objectName: "kugou-account-avatar-image"
                        anchors.fill: parent
                        source: controller.avatarSource
                        fallback: controller.placeholderAvatar
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 16
                        visible: controller.avatarUploading
                        color: Qt.rgba(0, 0, 0, 0.42)
                        KugouSpinner { anchors.centerIn: parent; running: visible; width: 20; height: 20 }
                    }
                }
            }
            KugouAccountRow {
                objectName: "kugou-account-quality"
                title: page.uiText("默认音质")
                onClicked: controller.openQualitySheet()
                Text {
                    objectName: "kugou-account-quality-value"
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.right: parent.right
                    text: controller.selectedOption.valid ? page.optionTitle(controller.selectedOption.record.titleKey, controller.selectedOption.title) : ""
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 15
                }
            }
        }
    }

    KugouNameDialog {
        id: nameDialog
        onSubmitted: typed => { if (controller.submitName(typed)) nameDialog.close() }
    }

    AppBottomSheet {
        id: qualitySheet
        objectName: "kugou-account-quality-sheet"
        topPadding: 0
        background: Rectangle { color: "#171513"; radius: 16 }
        Column {
            id: sheetColumn
            width: parent.width
            topPadding: 12
            Repeater {
                model: qualitySheet.visible ? controller.qualityOptions : []
                delegate: AbstractButton {
                    id: option
                    required property string rowId
                    required property string title
                    required property string subtitle
                    required property var record
                    objectName: "kugou-account-quality-" + rowId
                    width: sheetColumn.width
                    height: 64
                    onClicked: { qualitySheet.close(); controller.selectQuality(rowId) }
                    background: Rectangle { color: option.hovered ? Qt.rgba(1, 1, 1, 0.04) : "transparent" }
                    contentItem: Item {
                        Column {
                            anchors { left: parent.left; leftMargin: 24; right: check.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                            spacing: 3
                            Text {
                                width: parent.width
                                text: page.optionTitle(option.record.titleKey, option.title)
                                color: option.record.selected ? "#F4BC84" : "white"
                                font.pixelSize: 16
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                visible: text !== ""
                                text: page.optionSubtitle(option.record.subtitleKey, option.subtitle)
                                color: Qt.rgba(1, 1, 1, 0.5)
                                font.pixelSize: 12
                                elide: Text.ElideRight
                            }
                        }
                        Image {
                            id: check
                            anchors { right: parent.right; rightMargin: 24; verticalCenter: parent.verticalCenter }
                            width: 20; height: 20
                            visible: option.record.selected
                            source: "qrc:/Vessany/assets/images/svg/kugou_quality_selected.svg"
                            sourceSize: Qt.size(40, 40)
                        }
                    }
                    FocusRing {}
                }
            }
        }
    }
}
