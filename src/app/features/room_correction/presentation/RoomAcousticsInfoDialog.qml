import QtQuick
import QtQuick.Controls
import Vessany

// What room correction does, and the measurement behind the active profile.
// Only the close button closes it.
Popup {
    id: dialog
    objectName: "room-acoustics-info-dialog"
    Component.onCompleted: RootPopupRouteProvider.follow(dialog)
    property string summary: ""
    readonly property bool white: ThemeProvider.theme === ThemeProvider.White
    readonly property color textColor: white ? "black" : "white"
    readonly property color secondaryColor: white ? Qt.rgba(0, 0, 0, 0.54) : Qt.rgba(1, 1, 1, 0.7)

    parent: Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    width: parent ? Math.min(620, parent.width - 32) : 620
    readonly property real wantedHeight: header.height + 1 + scroller.contentHeight
    height: parent ? Math.min(wantedHeight, parent.height * 0.9, parent.height - 40) : wantedHeight
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 0
    Overlay.modal: ModalVeil {}
    background: Rectangle {
        radius: 20
        color: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
             : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"
    }

    contentItem: Column {
        Item {
            id: header
            width: parent.width
            height: titles.implicitHeight + 36
            Column {
                id: titles
                x: 22; y: 18
                width: parent.width - 44 - close.width
                spacing: 4
                Label {
                    width: parent.width
                    text: S.roomAcousticsInfoTitle; color: dialog.textColor
                    font.pixelSize: 19; font.weight: Font.DemiBold; wrapMode: Text.Wrap
                }
                Label {
                    width: parent.width
                    text: S.roomAcousticsInfoSubtitle; color: dialog.secondaryColor
                    font.pixelSize: 13; wrapMode: Text.Wrap
                }
            }
            ToolButton {
                id: close
                objectName: "room-acoustics-info-close"
                anchors { right: parent.right; top: parent.top; margins: 10 }
                width: 40; height: 40
                icon.source: "qrc:/Vessany/assets/images/svg/room_close.svg"
                icon.color: dialog.textColor
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: S.dialogClose
                Accessible.name: S.dialogClose
                FocusRing {}
                onClicked: dialog.close()
            }
        }
        Rectangle { width: parent.width; height: 1; color: dialog.white ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(1, 1, 1, 0.1) }
        Flickable {
            id: scroller
            objectName: "room-acoustics-info-body"
            width: parent.width
            height: dialog.height - header.height - 1
            contentHeight: bodyColumn.implicitHeight + 44
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar {}
            Column {
                id: bodyColumn
                x: 22; y: 20
                width: scroller.width - 44
                spacing: 20
                Rectangle {
                    width: parent.width
                    height: box.implicitHeight + 28
                    radius: 12
                    color: Qt.rgba(0.3, 0.6, 1, 0.1)
                    border.color: Qt.rgba(0.3, 0.6, 1, 0.45)
                    border.width: 1
                    Column {
                        id: box
                        x: 14; y: 14
                        width: parent.width - 28
                        spacing: 6
                        Label { text: S.roomAcousticsInfoCurrentMeasurement; color: "#5B9BFF"; font.pixelSize: 14; font.weight: Font.DemiBold }
                        Label {
                            objectName: "room-acoustics-info-summary"
                            width: parent.width
                            text: dialog.summary; textFormat: Text.PlainText
                            color: dialog.textColor; font.pixelSize: 14; lineHeight: 1.4; wrapMode: Text.Wrap
                        }
                    }
                }
                Repeater {
                    model: [
                        [S.roomAcousticsInfoWhatTitle, S.roomAcousticsInfoWhatBody],
                        [S.roomAcousticsInfoPeaksTitle, S.roomAcousticsInfoPeaksBody],
                        [S.roomAcousticsInfoReflectionsTitle, S.roomAcousticsInfoReflectionsBody],
                        [S.roomAcousticsInfoMicrophoneTitle, S.roomAcousticsInfoMicrophoneBody],
                        [S.roomAcousticsInfoReportTitle, S.roomAcousticsInfoReportBody],
                        [S.roomAcousticsInfoPlaybackTitle, S.roomAcousticsInfoPlaybackBody]
                    ]
                    delegate: Column {
                        required property var modelData
                        required property int index
                        objectName: "room-acoustics-info-section-" + index
                        width: bodyColumn.width
                        spacing: 6
                        Label { width: parent.width; text: modelData[0]; color: dialog.textColor; font.pixelSize: 15; font.weight: Font.DemiBold; wrapMode: Text.Wrap }
                        Label { width: parent.width; text: modelData[1]; color: dialog.secondaryColor; font.pixelSize: 14; lineHeight: 1.5; wrapMode: Text.Wrap }
                    }
                }
                Item {
                    width: parent.width
                    height: 28 + 1 + 14 + signature.implicitHeight
                    Rectangle { y: 8; width: parent.width; height: 1; color: dialog.white ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(1, 1, 1, 0.1) }
                    Label {
                        id: signature
                        anchors { right: parent.right; bottom: parent.bottom }
                        text: S.roomAcousticsInfoSignature
                        color: "#5B9BFF"; font.pixelSize: 12; font.weight: Font.DemiBold; font.letterSpacing: 0.8
                    }
                }
            }
        }
    }
}
