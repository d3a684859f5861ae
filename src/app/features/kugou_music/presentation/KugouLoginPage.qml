import QtQuick
import QtQuick.Controls
import Vessany

// The Kugou SMS login: phone area, number, code with its countdown and the
// login. Pops true once signed in, false from its back button.
Item {
    id: page
    objectName: "kugouLoginPage"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color accent: "#E6B07A"
    readonly property alias controller: controller

    function uiText(text) { return ShellServices.uiText(text, S.localeName) }
    // Opened because the stored login stopped working: the page says so.
    property bool loginExpired: false
    function leave(result) { controller.leave(); navigation.back(result) }
    function handleBack() { leave(false) }
    function choosePhoneArea() {
        if (phoneBox.width <= 0 || !controller.beginPicking()) return
        phoneField.focus = false
        codeField.focus = false
        picker.openAt(phoneBox.mapToItem(null, 0, 0, phoneBox.width, phoneBox.height))
    }

    KugouLoginController {
        id: controller
        objectName: "kugouLoginController"
        links: KugouAccountLinks
        onToast: text => ToastUtils.show(page.uiText(text), 2000)
        onCodeCleared: codeField.text = ""
        onSucceeded: page.navigation.back(true)
    }
    Component.onCompleted: controller.start()
    Component.onDestruction: controller.leave()

    Rectangle { anchors.fill: parent; color: "#050505" }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0.42, 0.26, 0.13, 0.38) }
            GradientStop { position: 1; color: Qt.rgba(0.02, 0.02, 0.02, 0.92) }
        }
    }

    BackButton {
        tint: "white"
        objectName: "kugou-login-back"
        anchors { left: parent.left; top: parent.top; margins: 8 }
        onClicked: page.leave(false)
    }

    Flickable {
        anchors { fill: parent; topMargin: 60 }
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: Math.min(page.width - 48, 480)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18

            KugouLoginLogo { anchors.horizontalCenter: parent.horizontalCenter; width: 190 }
            Text {
                objectName: "kugou-login-expired"
                visible: page.loginExpired
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: S.message("kugouLoginExpired", [], S.localeName)
                color: page.accent
                font.pixelSize: 14
            }
            Item { width: 1; height: 12 }

            Rectangle {
                id: phoneBox
                objectName: "kugou-login-phone-box"
                width: parent.width
                height: 52
                radius: 26
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                AbstractButton {
                    id: areaButton
                    objectName: "kugou_phone_area_button"
                    anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                    height: parent.height
                    enabled: !controller.busy
                    onClicked: page.choosePhoneArea()
                    contentItem: Row {
                        spacing: 6
                        Text {
                            objectName: "kugou-login-area-code"
                            anchors.verticalCenter: parent.verticalCenter
                            // A dialling code reads left to right in every language: a
                            // right-to-left window drew "+86" as "86+".
                            text: "\u200E" + controller.areaCode
                            color: "white"
                            font.pixelSize: 16
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "\u25BE"
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 14
                        }
                    }
                    background: Item {}
                    Accessible.name: S.kugouPhoneRegionPickerTitle
                    FocusRing {}
                }
                Rectangle {
                    id: divider
                    anchors { left: areaButton.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 1; height: 20
                    color: Qt.rgba(1, 1, 1, 0.2)
                }
                TextMetrics { id: phoneFieldHint; font.family: phoneField.font.family; font.pixelSize: 16; text: phoneField.placeholderText }
                TextField {
                    id: phoneField
                    // The whole box's height, centred: Material's own padding sits for an underline this field lacks.
                    height: parent.height
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    // A long placeholder (English's) shrinks to stay whole in the field.
                    font.pixelSize: text.length > 0 ? 16 : KugouScreenRules.fittedPixelSize(16, 11, phoneFieldHint.advanceWidth, width - leftPadding - rightPadding)
                    objectName: "kugou_login_mobile"
                    anchors { left: divider.right; leftMargin: 12; right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                    enabled: !controller.busy
                    placeholderText: page.uiText("请输入手机号")
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    color: "white"
                    background: Item {}
                    onTextChanged: controller.phone = text
                }
            }

            AbstractButton {
                objectName: "kugou-login-area-hint"
                visible: controller.showAreaHint
                width: parent.width
                height: 24
                onClicked: page.choosePhoneArea()
                contentItem: Text {
                    text: S.message(controller.areaHintKey, [], S.localeName)
                    color: page.accent
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Item {}
            }

            Rectangle {
                width: parent.width
                height: 52
                radius: 26
                color: Qt.rgba(1, 1, 1, 0.08)
                border.color: Qt.rgba(1, 1, 1, 0.12)
                Text {
                    id: codeLabel
                    anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                    width: Math.min(implicitWidth, page.width * 0.3)
                    text: page.uiText("验证码")
                    color: "white"
                    font.pixelSize: 16
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }
                Rectangle {
                    id: codeDivider
                    anchors { left: codeLabel.right; leftMargin: 12; verticalCenter: parent.verticalCenter }
                    width: 1; height: 20
                    color: Qt.rgba(1, 1, 1, 0.2)
                }
                TextMetrics { id: codeFieldHint; font.family: codeField.font.family; font.pixelSize: 16; text: codeField.placeholderText }
                TextField {
                    id: codeField
                    // The whole box's height, centred: Material's own padding sits for an underline this field lacks.
                    height: parent.height
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    // A long placeholder (English's) shrinks to stay whole in the field.
                    font.pixelSize: text.length > 0 ? 16 : KugouScreenRules.fittedPixelSize(16, 11, codeFieldHint.advanceWidth, width - leftPadding - rightPadding)
                    objectName: "kugou_login_code"
                    anchors { left: codeDivider.right; leftMargin: 12; right: sendButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    enabled: !controller.busy
                    placeholderText: page.uiText("请输入验证码")
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
                    inputMethodHints: Qt.ImhDigitsOnly
                    color: "white"
                    background: Item {}
                    onTextChanged: controller.code = text
                    onAccepted: controller.login()
                }
                AbstractButton {
                    id: sendButton
                    objectName: "kugou-login-send-code"
                    anchors { right: parent.right; rightMargin: 18; verticalCenter: parent.verticalCenter }
                    width: Math.min(sendText.implicitWidth, page.width * 0.3)
                    height: parent.height
                    enabled: controller.sendEnabled
                    onClicked: controller.sendCode()
                    contentItem: Text {
                        id: sendText
                        objectName: "kugou-login-send-code-text"
                        text: controller.countdown > 0 ? controller.sendLabel : page.uiText(controller.sendLabel)
                        color: sendButton.enabled ? "#FF9A3C" : Qt.rgba(1, 1, 1, 0.4)
                        font.pixelSize: 15
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Item {}
                    FocusRing {}
                }
            }

            Item { width: 1; height: 8 }
            AbstractButton {
                id: loginButton
                objectName: "kugou-login-submit"
                width: parent.width
                height: 48
                opacity: controller.loginReady ? 1 : 0.45
                enabled: controller.loginReady && !controller.busy
                onClicked: controller.login()
                background: Rectangle {
                    radius: 24
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#F2C48D" }
                        GradientStop { position: 1; color: "#D69A5C" }
                    }
                }
                contentItem: Item {
                    Text {
                        anchors.centerIn: parent
                        visible: !controller.loggingIn
                        text: page.uiText("登录")
                        color: "#2A1A0C"
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                    }
                    KugouSpinner {
                        anchors.centerIn: parent
                        visible: controller.loggingIn
                        running: visible
                        width: 24; height: 24
                    }
                }
                FocusRing {}
            }
        }
    }

    KugouPhoneAreaPicker {
        id: picker
        controller: page.controller
        onFinished: index => controller.endPicking(index)
    }
}
