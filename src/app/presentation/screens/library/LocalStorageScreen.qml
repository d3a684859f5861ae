import QtQuick
import QtQuick.Controls
import Vessany

// Picking a folder of the player's own storage to scan: the storages, then
// folder by folder along a breadcrumb; one folder marked and added. Closes
// with {folderPath, folderName} once the player took the folder.
Item {
    id: page
    objectName: "scan-picker-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias picker: controller

    function close(result) {
        const route = navigation.route()
        if (route && route.navigator) AppNavigator.dismissRouteExactly(route.navigator, route, result)
        else navigation.back()
    }
    function handleBack() { if (!controller.goBack()) close(undefined) }

    ScanFolderPickerController {
        id: controller
        storage: StorageBrowseServices
        scan: ScanSourcesServices
        scanningText: S.scanStatusScanning
        onSnackRequested: (key, argument) => snack.show(S.message(key, argument !== "" ? [argument] : [], S.localeName), true)
        onToastRequested: (text, ms) => ToastUtils.show(ShellServices.uiText(text, S.localeName), ms)
        onAdded: result => page.close(result)
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.addFolderTitle
        backName: "scan-picker-back"
        onBack: page.handleBack()
    }

    StorageCrumbBar {
        id: crumbs
        objectName: "scan-picker-crumbs"
        namePrefix: "scan-picker"
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        height: 40
        model: controller.crumbs
        textColor: page.textColor
        labelOf: (step, index) => index === 0 ? S.rootDirectory
                                 : index === 1 ? S.localStorage
                                 : step.name === "internalSharedStorage" ? S.internalSharedStorage : step.name
        onCrumbTapped: index => { if (!controller.openCrumb(index)) page.close(undefined) }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }

        GifLoadingWidget {
            objectName: "scan-picker-loading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        ErrorStateView {
            objectName: "scan-picker-error"
            anchors.fill: parent
            visible: !controller.loading && controller.errorText !== ""
            message: controller.errorText
            onRetry: controller.retry()
        }
        Column {
            objectName: "scan-picker-empty"
            anchors.centerIn: parent
            visible: !controller.loading && controller.errorText === "" && controller.empty
            spacing: 8
            DacTintedIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64; height: 64
                source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                tint: ThemeProvider.secondaryTextColor
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.noFolders
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 15
            }
        }
        ListView {
            id: rows
            objectName: "scan-picker-rows"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && controller.errorText === ""
            clip: true
            bottomMargin: 96 + (controller.markedRow >= 0 ? 80 : 0)
            boundsBehavior: Flickable.DragOverBounds
            model: controller.model
            delegate: ItemDelegate {
                id: rowItem
                focusPolicy: Qt.TabFocus
                required property int index
                required property string name
                required property string path
                required property bool folder
                required property bool internal
                readonly property bool marked: controller.markedRow === index
                objectName: "scan-picker-row-" + index
                width: ListView.view.width
                height: folder ? 64 : 52
                padding: 0
                onClicked: controller.openRow(index)
                background: Rectangle {
                    color: rowItem.marked ? Qt.rgba(0.32, 0.78, 1, 0.12)
                                          : rowItem.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                    radius: 8
                }
                contentItem: Item {
                    DacTintedIcon {
                        id: rowIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        source: rowItem.folder ? "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                                               : "qrc:/Vessany/assets/images/svg/icon_file_unknown.svg"
                        tint: rowItem.folder ? "#F5B94A" : ThemeProvider.secondaryTextColor
                    }
                    Column {
                        anchors.left: rowIcon.right
                        anchors.leftMargin: 12
                        anchors.right: mark.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Label {
                            objectName: "scan-picker-row-title"
                            width: parent.width
                            text: rowItem.internal ? S.internalSharedStorage
                                : rowItem.name !== "" ? rowItem.name : (rowItem.folder ? S.unknownFolder : S.unknownFile)
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: page.textColor
                            font.pixelSize: 15
                        }
                        Label {
                            visible: rowItem.folder && rowItem.path !== ""
                            width: parent.width
                            text: rowItem.path
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: ThemeProvider.secondaryTextColor
                            font.pixelSize: 12
                        }
                    }
                    ToolButton {
                        id: mark
                        objectName: "scan-picker-mark"
                        visible: rowItem.folder
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44; height: 44
                        Accessible.name: S.add
                        onClicked: controller.toggleMark(rowItem.index)
                        Rectangle {
                            anchors.centerIn: parent
                            width: 22; height: 22
                            radius: 11
                            color: rowItem.marked ? "#52C8FF" : "transparent"
                            border.width: rowItem.marked ? 0 : 2
                            border.color: ThemeProvider.secondaryTextColor
                            Label {
                                anchors.centerIn: parent
                                visible: rowItem.marked
                                text: "\u2713"
                                color: "white"
                                font.pixelSize: 14
                                font.bold: true
                            }
                        }
                    }
                }
            }
            ScrollBar.vertical: ScrollBar {}
        }
    }

    Rectangle {
        id: addBar
        objectName: "scan-picker-add-bar"
        visible: controller.markedRow >= 0
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors.bottomMargin: 96
        height: 64
        color: "transparent"
        Button {
            objectName: "scan-picker-add"
            anchors.centerIn: parent
            width: Math.min(parent.width - 40, 360)
            height: 48
            enabled: !controller.adding
            text: S.add
            onClicked: controller.add()
            background: Rectangle { radius: 24; color: parent.enabled ? "#52C8FF" : Qt.rgba(0.32, 0.78, 1, 0.5) }
            contentItem: Label {
                text: parent.text
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 16
                font.weight: Font.Medium
            }
        }
    }

    ScanSnackBar {
        id: snack
        objectName: "scan-picker-snack"
        textName: "scan-picker-snack-text"
    }
    Keys.onEscapePressed: page.handleBack()
}
