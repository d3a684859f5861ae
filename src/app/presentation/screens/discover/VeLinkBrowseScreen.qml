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
    // Run once, after the browser closed, when the player's storage link must be updated.
    property var updateRequiredHandler: null
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: screen }
    readonly property color textColor: ThemeProvider.primaryTextColor
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#1FFFFFFF"
    readonly property real sidePadding: width > 700 ? 32 : 16
    readonly property real trailingLane: ShellServices.bottomChromeScopeOf(screen, screen.parent).trailingLane

    VeLinkBrowserController {
        id: controller
        source: VeLinkBrowserSource
        onPlayFailed: code => {
            if (!controller.deviceChanged) ToastUtils.show(S.message(controller.playErrorKey(code), [], S.localeName))
        }
        // The player's storage-link service is too old: the browser closes and
        // its opener shows the player's own screen, where the user updates it.
        onUpdatePromptDue: {
            const handler = screen.updateRequiredHandler
            navigation.back()
            if (typeof handler === "function") handler()
        }
    }
    Component.onCompleted: controller.startLoadingStorages()
    // Which list a running load was pulled on: only that one shows the pull's
    // spinner, and a pulled folder starts again at its top.
    property bool storagesPulled: false
    property bool filesPulled: false
    Connections {
        target: controller
        function onChanged() {
            if (!controller.loadingStorages) screen.storagesPulled = false
            if (screen.filesPulled && !controller.directoryLoading) {
                screen.filesPulled = false
                fileList.positionViewAtBeginning()
            }
        }
    }
    Component.onDestruction: controller.dispose()

    // Inside a storage, back climbs towards its root first; with another
    // player current it leaves at once.
    function handleBack() {
        if (controller.backLeavesPage()) navigation.back()
        else controller.back()
    }
    // The page's body: 0 another player, 1 not connected, 2 storages, 3 a folder.
    readonly property int body: controller.deviceChanged ? 0 : !controller.connected ? 1
                                : controller.hasCurrentStorage ? 3 : 2

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: screen.sidePadding
            Layout.topMargin: 8
            BackButton {
                objectName: "veLinkBack"
                tint: screen.textColor
                onClicked: screen.handleBack()
            }
            Label {
                objectName: "veLinkTitle"
                Layout.fillWidth: true
                text: "Ve-Link"
                textFormat: Text.PlainText
                // Beside the back button in every language, though the name is Latin.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                color: screen.textColor
                font.pixelSize: 20
                font.bold: true
            }
        }

        // The trail of the open folder; the storage switch at its end.
        RowLayout {
            visible: screen.body === 3
            Layout.fillWidth: true
            Layout.leftMargin: screen.sidePadding
            Layout.rightMargin: screen.sidePadding - 8
            ListView {
                id: crumbs
                objectName: "veLinkBreadcrumb"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                orientation: ListView.Horizontal
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: controller.breadcrumbs
                // A new folder scrolls its own crumb into view.
                onCountChanged: Qt.callLater(() => crumbs.positionViewAtEnd())
                delegate: Row {
                    id: crumb
                    required property var modelData
                    required property int index
                    readonly property bool last: index === crumbs.count - 1
                    height: crumbs.height
                    spacing: 2
                    ForwardChevron {
                        visible: crumb.index > 0
                        height: crumbs.height
                        color: ThemeProvider.secondaryTextColor
                        font.pixelSize: 18
                    }
                    ToolButton {
                        objectName: "veLinkCrumb-" + crumb.index
                        height: crumbs.height
                        topPadding: 0
                        bottomPadding: 0
                        enabled: !crumb.last
                        contentItem: Text {
                            verticalAlignment: Text.AlignVCenter
                            text: crumb.modelData.label
                            textFormat: Text.PlainText
                            color: crumb.last ? "#52C8FF" : ThemeProvider.secondaryTextColor
                            font.pixelSize: 14
                            elide: Text.ElideMiddle
                            width: Math.min(implicitWidth, 220)
                        }
                        hoverEnabled: true
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: crumb.modelData.label
                        onClicked: controller.openFolder(crumb.modelData.path)
                    }
                }
            }
            ToolButton {
                objectName: "veLinkSwitchStorage"
                Layout.preferredHeight: crumbs.height
                Layout.alignment: Qt.AlignVCenter
                contentItem: Text {
                    text: "\u25BE"
                    color: screen.textColor
                    font.pixelSize: 18
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
                ToolTip.text: S.velinkSwitchStorage
                Accessible.name: S.velinkSwitchStorage
                FocusRing {}
                onClicked: picker.open()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8

            // The storages.
            // Another player, or none that answers: only a message.
            Label {
                objectName: "veLinkBlocked"
                visible: screen.body < 2
                anchors.centerIn: parent
                width: parent.width - 2 * screen.sidePadding
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.body === 0 ? S.velinkDeviceChanged : S.deviceNotConnectedError
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 15
            }

            ListView {
                id: storageList
                objectName: "veLinkStorages"
                anchors.fill: parent
                visible: screen.body === 2
                clip: true
                // Always pullable, however few the storages.
                flickableDirection: Flickable.VerticalFlick
                spacing: 10
                leftMargin: screen.sidePadding
                rightMargin: screen.sidePadding
                model: controller.storages
                // No room for the heading while there is nothing under it.
                header: Item {
                    width: storageList.width - storageList.leftMargin - storageList.rightMargin
                    height: storageList.count > 0 ? allStorages.implicitHeight + 10 : 0
                    Label {
                        id: allStorages
                        width: parent.width
                        visible: storageList.count > 0
                        text: S.velinkAllStorages
                        color: ThemeProvider.secondaryTextColor
                        font.pixelSize: 13
                    }
                }
                delegate: StorageTile {
                    width: storageList.width - storageList.leftMargin - storageList.rightMargin
                    onClicked: controller.selectStorage(index)
                }
            }
            PullToRefresh {
                target: storageList
                visible: storageList.visible && (refreshing || progress > 0)
                refreshing: screen.storagesPulled && controller.loadingStorages
                onRefreshRequested: {
                    controller.startLoadingStorages()
                    screen.storagesPulled = controller.loadingStorages
                }
            }
            StateText {
                visible: screen.body === 2 && !controller.loadingStorages && storageList.count === 0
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
                visible: screen.body === 3
                clip: true
                flickableDirection: Flickable.VerticalFlick
                spacing: 8
                leftMargin: screen.sidePadding
                rightMargin: screen.sidePadding
                // Above the tab shell the page's own bar takes the bottom.
                bottomMargin: !ownMiniPlayer.suppressed ? 96 : 24
                model: controller.items
                ScrollBar.vertical: ScrollBar {}
                delegate: EntryRow {
                    required property var row
                    required property int index
                    readonly property var modelData: row
                    objectName: "veLinkItem-" + modelData.name
                    width: fileList.width - fileList.leftMargin - fileList.rightMargin
                    title: modelData.name
                    iconSource: "qrc:/Vessany/assets/images/svg/" + modelData.icon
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
            PullToRefresh {
                target: fileList
                visible: fileList.visible && (refreshing || progress > 0)
                refreshing: screen.filesPulled && controller.directoryLoading
                onRefreshRequested: {
                    controller.refreshDirectory()
                    screen.filesPulled = controller.directoryLoading
                }
            }
            StateText {
                visible: screen.body === 3 && !controller.directoryLoading && fileList.count === 0
                objectName: "veLinkDirectoryState"
                errorCode: controller.directoryError
                emptyText: S.favoriteFolderEmpty
                onRetry: controller.retryDirectory()
            }

            // A pulled load shows the pull's own spinner instead.
            GifLoadingWidget {
                anchors.centerIn: parent
                visible: screen.body === 3 ? controller.directoryLoading && !screen.filesPulled
                                           : screen.body === 2 && controller.loadingStorages && !screen.storagesPulled
                size: 45
            }
        }
    }

    StorageMiniPlayer {
        id: ownMiniPlayer
        objectName: "veLinkMiniPlayer"
    }

    // The storage picker: every storage, the open one marked; picking one opens it.
    AppBottomSheet {
        id: picker
        objectName: "veLinkPicker"
        onResolved: value => { if (value !== undefined && value !== null) controller.selectStorageById(value) }
        Column {
            width: parent ? parent.width : 0
            spacing: 8
            Label {
                width: parent.width
                padding: 16
                text: S.velinkSwitchStorage
                color: picker.textColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Repeater {
                model: controller.storages
                StorageTile {
                    objectName: "veLinkPick-" + modelData.id
                    x: 16
                    width: parent.width - 32
                    showSelection: true
                    onClicked: picker.resolveWith(modelData.id)
                }
            }
        }
    }

    // One storage: its picture, its name as shown, and whether it is reachable.
    component StorageTile: EntryRow {
        required property var modelData
        required property int index
        property bool showSelection: false
        objectName: "veLinkStorage-" + modelData.id
        title: modelData.name
        iconSource: "qrc:/Vessany/assets/images/svg/" + (modelData.kind === "local" ? "icon_folder.svg" : "icon_music_library_source.svg")
        subtitle: modelData.available ? "" : S.velinkStorageUnavailable
        trailing: showSelection && modelData.selected ? "\u2713" : ""
        leadsOn: true
    }

    component EntryRow: ItemDelegate {
        id: row
        property string title
        property string iconSource
        property bool busy: false
        property bool dimmed: false
        property string subtitle
        property string trailing
        // A chevron at the trailing end when it marks nothing else.
        property bool leadsOn: false
        height: 60
        focusPolicy: Qt.StrongFocus
        // The trailing mark keeps clear of the floating volume button's lane as the rows scroll beneath it.
        readonly property real lane: Math.max(16, screen.trailingLane - screen.sidePadding)
        leftPadding: mirrored ? lane : 16
        rightPadding: mirrored ? 16 : lane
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
                // From the leading edge whatever the script: a Latin name in Arabic stands over its Arabic note.
                Label {
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: screen.textColor
                    opacity: row.dimmed ? 0.5 : 1
                    font.pixelSize: 16
                }
                Label {
                    width: parent.width
                    visible: text !== ""
                    text: row.busy ? S.velinkPreparing : row.subtitle
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    color: row.busy ? "#52C8FF" : ThemeProvider.secondaryTextColor
                    font.pixelSize: 12
                }
            }
            GifLoadingWidget { visible: row.busy; size: 20; color: screen.textColor }
            Text {
                visible: row.trailing !== "" && !row.busy
                text: row.trailing
                color: "#52C8FF"
                font.pixelSize: 18
            }
            ForwardChevron {
                visible: row.leadsOn && row.trailing === "" && !row.busy
                color: ThemeProvider.secondaryTextColor
                font.pixelSize: 18
            }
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
