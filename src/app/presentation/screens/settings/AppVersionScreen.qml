import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The installed version and the update state; a tap on the update row checks
// now and offers the update dialog when something newer is published.
DevicesPageFrame {
    id: page
    objectName: "appVersionScreen"
    property string screenName
    pageTitle: S.appVersionTitle
    readonly property alias controller: controller

    AppVersionPageController {
        id: controller
        versionSource: AppVersionSource
        onToastRequested: (key, argument) => ToastUtils.show(S.message(key, argument !== "" ? [argument] : [], S.localeName))
        onUpdateDialogRequested: (data, forced) => {
            updateDialog.versionData = data
            updateDialog.forced = forced
            updateDialog.open()
        }
    }
    Component.onCompleted: controller.start()
    onBackRequested: navigation.back()

    UpdateDialog {
        id: updateDialog
        onFinished: controller.updateDialogClosed()
    }

    component InfoRow: ItemDelegate {
        id: row
        property string title
        property string value
        property bool loading: false
        property bool arrow: false
        property bool redDot: false
        width: parent ? parent.width : 0
        height: 56
        enabled: !loading
        hoverEnabled: arrow
        focusPolicy: arrow ? Qt.StrongFocus : Qt.NoFocus
        background: Item {}
        contentItem: RowLayout {
            spacing: 8
            Text { Layout.fillWidth: true; text: row.title; color: page.textColor; font.pixelSize: 16; elide: Text.ElideRight }
            BusyIndicator {
                visible: row.loading
                running: visible
                Layout.preferredWidth: 20; Layout.preferredHeight: 20
                padding: 0
            }
            Text {
                objectName: row.objectName + "-value"
                visible: !row.loading
                text: row.value
                color: page.mutedColor
                font.pixelSize: 14
                Rectangle {
                    objectName: row.objectName + "-dot"
                    visible: row.redDot
                    width: 8; height: 8; radius: 4
                    color: "#FF3B30"
                    x: page.LayoutMirroring.enabled ? -4 : parent.width - 4
                    y: -2
                }
            }
            ForwardChevron {
                visible: row.arrow && !row.loading
                color: page.mutedColor
                font.pixelSize: 24
            }
        }
        FocusRing {}
    }

    Column {
        anchors { top: parent.top; topMargin: 24; horizontalCenter: parent.horizontalCenter }
        width: Math.min(page.width - 32, 720)
        spacing: 28

        // The app's mark, drawn: a rounded tile with a play symbol.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80; height: 80; radius: 18
            color: "#4A7BFF"
            Text { anchors.centerIn: parent; anchors.horizontalCenterOffset: 3; text: "\u25B6"; color: "white"; font.pixelSize: 36 }
        }

        Rectangle {
            width: parent.width
            height: rows.implicitHeight + 8
            radius: 14
            color: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
            Column {
                id: rows
                x: 16; y: 4
                width: parent.width - 32
                InfoRow {
                    objectName: "appVersionCurrent"
                    title: S.appVersionCurrentLabel
                    value: controller.versionUnknown ? S.appVersionUnknown
                         : controller.versionText !== "" ? controller.versionText : S.appVersionLoading
                }
                InfoRow {
                    objectName: "appVersionUpdate"
                    title: S.appVersionUpdate
                    value: controller.statusKey !== "" ? S.message(controller.statusKey, [], S.localeName) : ""
                    loading: controller.checking
                    arrow: true
                    redDot: controller.newVersionAvailable
                    onClicked: controller.checkForUpdate(S.appVersionServerError)
                }
            }
        }
    }
}
