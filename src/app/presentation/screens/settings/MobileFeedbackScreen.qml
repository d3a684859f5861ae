import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// Problem feedback: a report with the diagnostic log attached, or the log
// alone. Each action counts down its own cooldown on its button.
DevicesPageFrame {
    id: page
    objectName: "mobileFeedbackScreen"
    property string screenName
    pageTitle: S.feedbackTitle
    readonly property alias controller: controller
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    readonly property color accent: "#52C8FF"
    onBackRequested: navigation.back()
    Material.accent: accent

    // A message piece {key, args}; an argument may itself be a piece.
    function textOf(piece) {
        const args = (piece.args || []).map(a => (a !== null && typeof a === "object" && a.key !== undefined) ? textOf(a) : a)
        return S.message(piece.key, args, S.localeName)
    }
    function labelOf(pieces) { return pieces.map(p => textOf(p)).join(" \u00B7 ") }

    MobileFeedbackController {
        id: controller
        source: MobileSupportSource
        onMessageRequested: (key, args) => ToastUtils.show(page.textOf({ key: key, args: args }))
        onSubmitted: { description.clear(); contact.clear() }
        onTicketDialogRequested: ticket => { ticketDialog.ticket = ticket; ticketDialog.open() }
    }
    Component.onCompleted: controller.start()

    component SupportCard: Rectangle {
        default property alias rows: cardColumn.data
        width: parent ? parent.width : 0
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 14
        color: page.cardColor
        Column { id: cardColumn; x: 16; y: 16; width: parent.width - 32; spacing: 8 }
    }
    component SectionLabel: Text {
        width: parent ? parent.width : 0
        color: page.mutedColor
        font.pixelSize: 14
        font.weight: Font.Medium
        wrapMode: Text.Wrap
    }
    component FieldFrame: Rectangle {
        property Item field
        radius: 10
        color: "transparent"
        border.width: field && field.activeFocus ? 2 : 1
        border.color: field && field.activeFocus ? page.accent : Qt.rgba(page.textColor.r, page.textColor.g, page.textColor.b, 0.3)
    }

    Flickable {
        id: scroller
        objectName: "feedbackScroller"
        anchors.fill: parent
        contentHeight: body.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // Scrolling puts the keyboard focus away, as a phone drops its keyboard.
        onMovementStarted: page.forceActiveFocus()

        Column {
            id: body
            x: (parent.width - width) / 2
            y: 16
            width: Math.min(page.width - 32, 720)
            spacing: 16

            SupportCard {
                SectionLabel { text: S.feedbackCategory }
                ComboBox {
                    id: category
                    objectName: "feedbackCategory"
                    width: parent.width
                    enabled: !controller.submitting
                    model: controller.problemTypeKeys.map(k => S.message(k, [], S.localeName))
                    currentIndex: controller.problemType
                    onActivated: index => controller.problemType = index
                }
                Item { width: 1; height: 4 }
                SectionLabel { text: S.feedbackDescription }
                FieldFrame {
                    field: description
                    width: parent.width
                    // Five lines to start with, growing to eight before it scrolls.
                    height: Math.min(Math.max(description.implicitHeight, 5 * 22 + 24), 8 * 22 + 24)
                    Flickable {
                        id: descriptionView
                        anchors.fill: parent
                        clip: true
                        // Until the report outgrows the frame the wheel scrolls the page, not the field.
                        interactive: contentHeight > height + 1
                        ScrollBar.vertical: ScrollBar {}
                        TextArea.flickable: TextArea {
                            id: description
                            objectName: "feedbackDescription"
                            placeholderText: S.feedbackDescriptionHint
                            wrapMode: TextEdit.Wrap
                            color: page.textColor
                            placeholderTextColor: page.mutedColor
                            font.pixelSize: 15
                            leftPadding: 12; rightPadding: 12
                            background: null
                            // Tab and Shift+Tab move on, as in every other field; a
                            // tab character has no place in a report.
                            KeyNavigation.priority: KeyNavigation.BeforeItem
                            KeyNavigation.tab: contact
                            KeyNavigation.backtab: category
                            // At most 2,000 characters, as the counter says.
                            onTextChanged: if (length > 2000) remove(2000, length)
                        }
                    }
                }
                Text {
                    objectName: "feedbackDescriptionCounter"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: description.length + "/2000"
                    color: page.mutedColor
                    font.pixelSize: 12
                }
                SectionLabel { text: S.feedbackContact }
                TextField {
                    id: contact
                    objectName: "feedbackContact"
                    width: parent.width
                    maximumLength: 255
                    placeholderText: S.feedbackContactHint
                    color: page.textColor
                    placeholderTextColor: page.mutedColor
                    leftPadding: 12; rightPadding: 12
                    background: FieldFrame { field: contact }
                    onAccepted: submitButton.clicked()
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: contact.length + "/255"
                    color: page.mutedColor
                    font.pixelSize: 12
                }
            }

            SupportCard {
                RowLayout {
                    width: parent.width
                    spacing: 12
                    Column {
                        Layout.fillWidth: true
                        spacing: 4
                        Text { width: parent.width; text: S.feedbackAttachLogs; color: page.textColor; font.pixelSize: 16; wrapMode: Text.Wrap }
                        Text { width: parent.width; text: S.feedbackAttachLogsDescription; color: page.mutedColor; font.pixelSize: 13; wrapMode: Text.Wrap }
                    }
                    Switch {
                        objectName: "feedbackAttachLogs"
                        enabled: !controller.submitting
                        checked: controller.attachLogs
                        onToggled: controller.attachLogs = checked
                        Accessible.name: S.feedbackAttachLogs
                    }
                }
            }

            Button {
                id: submitButton
                objectName: "feedbackSubmit"
                width: parent.width
                height: 52
                enabled: controller.submitEnabled
                text: page.labelOf(controller.submitLabel)
                contentItem: Text {
                    text: submitButton.text
                    color: "white"
                    opacity: submitButton.enabled ? 1 : 0.7
                    font.pixelSize: 16; font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle { radius: 26; color: page.accent; opacity: submitButton.enabled ? 1 : 0.45 }
                FocusRing {}
                onClicked: controller.submit(description.text, contact.text)
            }
            Button {
                id: logsButton
                objectName: "feedbackUploadLogs"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                enabled: controller.logsEnabled
                text: page.labelOf(controller.logsLabel)
                contentItem: Text {
                    text: logsButton.text
                    color: page.accent
                    opacity: logsButton.enabled ? 1 : 0.5
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                FocusRing {}
                onClicked: controller.uploadLogsOnly()
            }
        }
    }

    Popup {
        id: ticketDialog
        objectName: "feedbackTicketDialog"
        Component.onCompleted: RootPopupRouteProvider.follow(ticketDialog)
        property string ticket
        parent: Overlay.overlay
        modal: true
        dim: true
        Overlay.modal: ModalVeil {}
        Material.accent: page.accent
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        width: parent ? Math.min(360, parent.width - 72) : 360
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        padding: 24
        background: Rectangle { radius: 18; color: page.sheetColor }
        contentItem: Column {
            spacing: 16
            Text { width: parent.width; text: S.feedbackSubmittedTitle; color: page.textColor; font.pixelSize: 18; font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter }
            Text {
                objectName: "feedbackTicketText"
                width: parent.width
                text: S.message("feedbackSubmittedMessage", [ticketDialog.ticket], S.localeName)
                textFormat: Text.PlainText
                color: page.textColor
                font.pixelSize: 15
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Button {
                objectName: "feedbackTicketConfirm"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.confirm
                highlighted: true
                onClicked: ticketDialog.close()
            }
        }
    }
}
