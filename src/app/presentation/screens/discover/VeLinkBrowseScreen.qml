import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The storage-link browser: the player's own storage and cloud drives,
// browsed page by page; a file row plays on the player.
FocusScope {
    id: screen
    objectName: "veLinkBrowseScreen"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: screen }
    readonly property color textColor: ThemeProvider.primaryTextColor
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#1FFFFFFF"
    readonly property real sidePadding: width > 700 ? 32 : 16

    VeLinkBrowserController {
        id: controller
        source: VeLinkBrowserSource
        onPlayFailed: code => ToastUtils.show(S.message(controller.playErrorKey(code), [], S.localeName))
    }
    Component.onCompleted: controller.startLoadingStorages()
    Component.onDestruction: controller.dispose()

    // Inside a storage, back climbs towards its root first.
    function handleBack() {
        if (controller.hasCurrentStorage) controller.back()
        else navigation.back()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: screen.sidePadding
            Layout.topMargin: 8
            ToolButton {
                objectName: "veLinkBack"
                contentItem: Text {
                    text: screen.LayoutMirroring.enabled ? "\u203A" : "\u2039"
                    color: screen.textColor
                    font.pixelSize: 34
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: S.back
                Accessible.name: S.back
                FocusRing {}
                onClicked: screen.handleBack()
            }
            Label {
                objectName: "veLinkTitle"
                Layout.fillWidth: true
                text: controller.hasCurrentStorage ? controller.currentStorageName : "Ve-Link"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: screen.textColor
                font.pixelSize: 20
                font.bold: true
            }
        }

        Label {
            objectName: "veLinkPath"
            visible: controller.hasCurrentStorage
            Layout.fillWidth: true
            Layout.leftMargin: screen.sidePadding
            Layout.rightMargin: screen.sidePadding
            text: controller.path
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 13
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8

            // The storages.
            ListView {
                id: storageList
                objectName: "veLinkStorages"
                anchors.fill: parent
                visible: !controller.hasCurrentStorage
                clip: true
                spacing: 10
                leftMargin: screen.sidePadding
                rightMargin: screen.sidePadding
                model: controller.storages
                delegate: EntryRow {
                    required property var modelData
                    required property int index
                    objectName: "veLinkStorage-" + modelData.id
                    width: storageList.width - storageList.leftMargin - storageList.rightMargin
                    title: modelData.name
                    iconSource: modelData.kind === "local" ? "qrc:/Vessany/assets/images/svg/icon_folder.svg" : "qrc:/Vessany/assets/images/svg/icon_music_library_source.svg"
                    subtitle: modelData.available ? "" : S.velinkStorageUnavailable
                    onClicked: controller.selectStorage(index)
                }
            }
            StateText {
                visible: !controller.hasCurrentStorage && !controller.loadingStorages && storageList.count === 0
                objectName: "veLinkStoragesState"
                errorCode: controller.storagesError
                emptyText: S.velinkNoStorages
                retryWhenEmpty: true
                onRetry: controller.startLoadingStorages()
            }

            // One directory.
            ListView {
                id: fileList
                objectName: "veLinkFiles"
                anchors.fill: parent
                visible: controller.hasCurrentStorage
                clip: true
                spacing: 8
                leftMargin: screen.sidePadding
                rightMargin: screen.sidePadding
                bottomMargin: 24
                model: controller.items
                ScrollBar.vertical: ScrollBar {}
                delegate: EntryRow {
                    required property var row
                    required property int index
                    readonly property var modelData: row
                    objectName: "veLinkItem-" + modelData.name
                    width: fileList.width - fileList.leftMargin - fileList.rightMargin
                    title: modelData.name
                    iconSource: "qrc:/Vessany/assets/images/svg/" + (modelData.isDirectory ? "icon_folder.svg" : "icon_music_library_song.svg")
                    busy: modelData.playing
                    dimmed: !modelData.isDirectory && !modelData.playable
                    onClicked: modelData.isDirectory ? controller.openFolder(modelData.path) : controller.playItem(index)
                }
                footer: Item {
                    width: fileList.width - fileList.leftMargin - fileList.rightMargin
                    height: controller.directoryHasMore ? 56 : 0
                    Button {
                        objectName: "veLinkLoadMore"
                        anchors.centerIn: parent
                        visible: controller.directoryHasMore && !controller.directoryLoading
                        text: S.velinkLoadMore
                        onClicked: controller.loadMore()
                    }
                }
            }
            StateText {
                visible: controller.hasCurrentStorage && !controller.directoryLoading && fileList.count === 0
                objectName: "veLinkDirectoryState"
                errorCode: controller.directoryError
                emptyText: S.favoriteFolderEmpty
                onRetry: controller.retryDirectory()
            }

            GifLoadingWidget {
                anchors.centerIn: parent
                visible: controller.hasCurrentStorage ? controller.directoryLoading : controller.loadingStorages
                size: 45
            }
        }
    }

    component EntryRow: ItemDelegate {
        id: row
        property string title
        property string iconSource
        property bool busy: false
        property bool dimmed: false
        property string subtitle
        height: 60
        focusPolicy: Qt.StrongFocus
        Accessible.name: title
        background: Rectangle { radius: 12; color: screen.cardColor }
        contentItem: RowLayout {
            spacing: 12
            Image {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                source: row.iconSource
                sourceSize: Qt.size(64, 64)
                fillMode: Image.PreserveAspectFit
                opacity: row.dimmed ? 0.5 : 1
            }
            Column {
                Layout.fillWidth: true
                Label {
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: screen.textColor
                    opacity: row.dimmed ? 0.5 : 1
                    font.pixelSize: 16
                }
                Label {
                    width: parent.width
                    visible: text !== ""
                    text: row.busy ? S.velinkPreparing : row.subtitle
                    elide: Text.ElideRight
                    color: row.busy ? "#52C8FF" : ThemeProvider.secondaryTextColor
                    font.pixelSize: 12
                }
            }
            GifLoadingWidget { visible: row.busy; size: 20; color: screen.textColor }
        }
        FocusRing {}
    }

    component StateText: Column {
        id: state
        property string errorCode
        property string emptyText
        property bool retryWhenEmpty: false
        signal retry()
        anchors.centerIn: parent
        spacing: 12
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: state.objectName + "-text"
            text: state.errorCode !== "" ? S.message(controller.loadErrorKey(state.errorCode), [], S.localeName) : state.emptyText
            color: ThemeProvider.secondaryTextColor
            font.pixelSize: 15
        }
        Button {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: state.errorCode !== "" || state.retryWhenEmpty
            text: S.retry
            onClicked: state.retry()
        }
    }
}
