import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The failed-connection sheet of `owner`, bound to the one host of the process.
Drawer {
    id: sheet
    readonly property SheetKeys keyboard: SheetKeys { popup: sheet }
    // Counted while open (the chrome hides under it) and closed first by the back key.
    Component.onCompleted: RootPopupRouteProvider.follow(sheet)
    objectName: "connectionDiagnosticSheet"
    required property QtObject owner
    edge: Qt.BottomEdge
    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight + 48, parent ? parent.height * 0.9 : 600)
    interactive: visible
    modal: true
    Overlay.modal: ModalVeil {}
    readonly property bool mine: ConnectionDiagnosticSheetHost.visible && ConnectionDiagnosticSheetHost.owner === owner
    readonly property int themeIndex: ThemeProvider.theme
    // A new sheet asked for while the old one is still sliding out (a Reconnect
    // that fails at once) opens when that one has gone, instead of being
    // closed by the old one's end.
    property bool _reopen: false
    onMineChanged: {
        if (mine && visible) _reopen = true
        else if (mine) open()
        else { _reopen = false; close() }
    }
    onClosed: {
        if (_reopen) { _reopen = false; open(); return }
        if (mine) ConnectionDiagnosticSheetHost.sheetClosed()
    }

    background: Rectangle {
        color: sheet.themeIndex === 2 ? "#17181A" : sheet.themeIndex === 1 ? "#F4F6FA" : "#15313D"
        radius: 16
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 16; color: parent.color }
    }
    readonly property color textColor: themeIndex === 1 ? "#14161A" : "#FFFFFF"

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: content.implicitHeight
        clip: true
        ColumnLayout {
            id: content
            width: Math.min(parent.width, 560)
            x: (parent.width - width) / 2
            spacing: 12
            Text {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.deviceShutdownOrServiceDisconnected
                color: sheet.textColor
                font.pixelSize: 18
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "sheetDescription"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: text.length > 0
                text: ConnectionDiagnosticSheetHost.description
                textFormat: Text.PlainText
                color: "#F2A33A"
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.deviceRestartInstruction
                color: sheet.textColor
                opacity: 0.75
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 260
                Layout.preferredHeight: 150
                source: "qrc:/Vessany/assets/images/devices/server_error.svg"
                sourceSize: Qt.size(520, 300)
                fillMode: Image.PreserveAspectFit
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: S.ensureDeviceSameNetwork
                color: sheet.textColor
                opacity: 0.75
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            Button {
                objectName: "reconnectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                highlighted: true
                text: S.reconnect
                enabled: !ConnectionDiagnosticSheetHost.actionInProgress
                onClicked: ConnectionDiagnosticSheetHost.reconnect()
            }
        }
    }
}
