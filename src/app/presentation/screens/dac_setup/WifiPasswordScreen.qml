import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// Last page of a DAC's set-up: the passphrase of the chosen network, then the
// join, the hand-over to the LAN and the connection, ending on the Device tab.
DevicesPageFrame {
    id: page
    objectName: "wifiPasswordScreen"
    property string screenName
    property QtObject flow: null
    property string ssid
    property QtObject controller: null
    readonly property bool connecting: controller !== null && controller.connecting
    pageTitle: S.enterPassword
    showBack: true
    onBackRequested: if (!connecting) navigation.back()

    Component.onCompleted: if (flow) controller = flow.openPassword(ssid)
    // The field holds the keys once the page stands in front: the first keystrokes are the passphrase.
    KeyboardOnArrival { page: page; target: passwordField }
    Component.onDestruction: if (flow && controller && flow.password === controller) flow.closePassword()

    Connections {
        target: page.controller
        function onPassphraseRequired() { ToastUtils.show(S.pleaseEnterWifiPassword) }
        function onFailed(message) {
            errorDialog.message = page.flow.gate(message)
            errorDialog.open()
        }
        function onSucceeded(address) {
            successDialog.address = address
            successDialog.open()
        }
    }

    // A dialog's button, flat: the style's shadow layer is drawn a pixel off in
    // pieces when the centred dialog lands between pixels.
    component DialogButton: Button {
        id: dialogButton
        // The dialog this button answers first, focused as it opens.
        property Popup answersFirst: null
        Layout.fillWidth: true
        background: Rectangle {
            implicitHeight: 36
            radius: 2
            color: dialogButton.down ? Qt.darker(dialogButton.Material.accentColor, 1.2) : dialogButton.Material.accentColor
        }
        contentItem: Text {
            text: dialogButton.text
            font: dialogButton.font
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        FocusRing { answersFirst: dialogButton.answersFirst }
    }

    function connectWifi() { if (controller && !connecting) controller.connectWifi(passwordField.text) }

    // The form scrolls above the buttons in a low window, never under them.
    Flickable {
        id: scroller
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: form.implicitHeight + 2 * form.y
        interactive: contentHeight > height + 1
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // The field holds the keys from the start: in a low window the form scrolls until it is seen
        // whole. As the page is laid out it is placed afresh from the top; a focus taken later moves it
        // no further than it must.
        function revealField(afresh) {
            if (height <= 0 || !passwordField.activeFocus) return
            if (!interactive) {
                contentY = 0
                return
            }
            const top = fieldCard.mapToItem(form, 0, 0).y + form.y
            // Just its foot shown (what is below it stays to scroll to), and its top where the view is lower than the field.
            const y = Math.min(Math.max(afresh ? 0 : contentY, top + fieldCard.height + 2 - height), top)
            contentY = Math.max(0, Math.min(y, contentHeight - height))
        }
        onHeightChanged: revealField(true)
        onContentHeightChanged: revealField(true)
        ColumnLayout {
            id: form
            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(page.width - 32, 480)
            spacing: 14
            DacSetupPicture { Layout.alignment: Qt.AlignHCenter }
            Text {
                objectName: "passwordDeviceTitle"
                Layout.alignment: Qt.AlignHCenter
                text: page.flow ? page.flow.deviceTitle : ""
                color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; textFormat: Text.PlainText
            }
            Text {
                objectName: "passwordPrompt"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.message("enterPasswordFor", [page.ssid], S.localeName)
                color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap; textFormat: Text.PlainText
            }
            Rectangle {
                id: fieldCard
                Layout.fillWidth: true
                height: 56
                radius: 12
                color: page.cardColor
                RowLayout {
                    anchors { fill: parent; leftMargin: 14; rightMargin: 6 }
                    spacing: 10
                    Text { text: S.password; color: page.textColor; font.pixelSize: 15 }
                    TextField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        enabled: !page.connecting
                        placeholderText: S.pleaseEnterWifiPassword
                        echoMode: eyeButton.checked ? TextInput.Normal : TextInput.Password
                        passwordCharacter: "\u2022"
                        color: page.textColor
                        background: null
                        focus: true
                        onActiveFocusChanged: scroller.revealField(false)
                        onAccepted: page.connectWifi()
                    }
                    ToolButton {
                        id: eyeButton
                        objectName: "passwordEye"
                        checkable: true
                        contentItem: Item {
                            implicitWidth: 28; implicitHeight: 28
                            EyeMark { anchors.centerIn: parent; crossed: !eyeButton.checked }
                        }
                        ToolTip.visible: hovered
                        ToolTip.text: S.password
                        FocusRing {}
                    }
                }
            }
            RowLayout {
                objectName: "passwordProgress"
                visible: page.connecting
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                BusyIndicator { running: visible; implicitWidth: 28; implicitHeight: 28 }
                Text { text: S.connectingToWifi; color: page.textColor; font.pixelSize: 14 }
            }
        }
    }

    RowLayout {
        id: buttons
        anchors { bottom: parent.bottom; bottomMargin: 24; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 480)
        spacing: 12
        Button {
            objectName: "passwordCancel"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: S.cancel
            enabled: !page.connecting
            onClicked: page.navigation.back()
            FocusRing {}
        }
        Button {
            objectName: "passwordConnect"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            text: S.connectButton
            highlighted: true
            enabled: !page.connecting
            onClicked: page.connectWifi()
            FocusRing {}
        }
    }

    AppPopup {
        id: successDialog
        objectName: "setupSuccessDialog"
        property string address
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 380)
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 22
        background: Rectangle { radius: 16; color: page.sheetColor }
        contentItem: ColumnLayout {
            spacing: 12
            Text {
                Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter
                text: S.networkConfigSuccess
                color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter
                text: S.deviceConnectedToWifi
                color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap
            }
            Text {
                objectName: "setupSuccessAddress"
                Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter
                text: S.message("deviceIpAddress", [successDialog.address], S.localeName)
                color: page.textColor; font.pixelSize: 14; textFormat: Text.PlainText
            }
            DialogButton {
                objectName: "setupSuccessDone"
                text: S.done
                answersFirst: successDialog
                onClicked: { successDialog.close(); Qt.callLater(AppRootState.openDeviceTab) }
            }
        }
    }

    AppPopup {
        id: errorDialog
        objectName: "setupErrorDialog"
        property string message
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 380)
        modal: true
        padding: 22
        background: Rectangle { radius: 16; color: page.sheetColor }
        contentItem: ColumnLayout {
            spacing: 12
            Text {
                Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter
                text: S.networkConfigFailed
                color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; wrapMode: Text.Wrap
            }
            Text {
                objectName: "setupErrorMessage"
                Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter
                text: errorDialog.message
                color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap; textFormat: Text.PlainText
            }
            DialogButton {
                objectName: "setupErrorConfirm"
                text: S.confirm
                answersFirst: errorDialog
                onClicked: errorDialog.close()
            }
        }
    }
}
