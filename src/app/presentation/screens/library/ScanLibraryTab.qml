import QtQuick
import QtQuick.Controls
import Vessany

// The library's scan-sources tab: the folders the player scans, each with its
// status and a live progress strip, their options sheet, and adding a folder.
Item {
    id: tab
    property string deviceSn
    property int refreshCounter: 0
    property var knownSourceCount: null
    // The tab is selected and its page on top.
    property bool active: false
    // Loads once first shown.
    property bool shown: true
    readonly property alias sources: controller
    signal refreshAll()
    signal sourceCountChanged(int count)

    ScanSourcesTabController {
        id: controller
        services: ScanSourcesServices
        deviceSn: tab.deviceSn
        refreshCounter: tab.refreshCounter
        knownSourceCount: tab.knownSourceCount
        active: tab.active
        onRefreshAllRequested: tab.refreshAll()
        onSourceCountChanged: count => tab.sourceCountChanged(count)
        onSnackRequested: (key, argument, error) => snack.show(
            ShellServices.uiText(S.message(key, argument !== "" ? [argument] : [], S.localeName), S.localeName), error)
    }
    Component.onCompleted: if (shown) controller.start()
    onShownChanged: if (shown) controller.start()

    function addFolder() {
        const opened = AppNavigator.push(tab, "AddFolderScreen", { bottomBarBehavior: BottomBarBehavior.MiniPlayerOnly })
        if (opened) opened.finished.connect(result => controller.folderAdded(result))
    }
    function openFolder(folder) {
        const verdict = controller.tapResult(folder.folderPath)
        if (verdict === "open")
            AppNavigator.push(tab, "FolderMusicListScreen", {
                bottomBarBehavior: BottomBarBehavior.HideOnScroll,
                properties: { folderPath: folder.folderPath, folderName: folder.folderName }
            })
        else if (verdict !== "")
            ToastUtils.show(S.message(verdict, [], S.localeName))
    }

    Column {
        objectName: "scan-sources-loading"
        visible: controller.contentState === ScanSourcesTabController.Loading
        anchors.centerIn: parent
        spacing: 10
        BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; running: visible }
        Label { text: S.loadingScanFolders; color: ThemeProvider.secondaryTextColor; font.pixelSize: 14 }
    }
    ErrorStateView {
        objectName: "scan-sources-error"
        anchors.fill: parent
        visible: controller.contentState === ScanSourcesTabController.Error
        title: S.loadFailed
        onRetry: controller.refresh()
    }
    Flickable {
        id: emptyView
        objectName: "scan-sources-empty"
        visible: controller.contentState === ScanSourcesTabController.Empty
        anchors.fill: parent
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        EmptyStateView {
            width: parent.width
            height: emptyView.height * 0.55
            preset: "scanLibrary"
        }
    }

    ListView {
        id: list
        objectName: "scan-sources-list"
        visible: controller.contentState === ScanSourcesTabController.List
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        topMargin: 8
        bottomMargin: 96
        spacing: 10
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        model: controller.folders
        delegate: ScanFolderCardWidget {
            required property int index
            required property var modelData
            objectName: "scan-folder-" + index
            width: ListView.view.width
            folder: modelData
            progress: modelData.progress
            onClicked: tab.openFolder(modelData)
            onOptionsTapped: options.show(modelData)
        }
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded; width: 4 }
    }
    PullToRefresh {
        target: list.visible ? list : emptyView
        refreshing: false
        onRefreshRequested: controller.refresh()
    }

    ScanFolderOptionsBottomSheet {
        id: options
        objectName: "scan-folder-options"
        onOptionSelected: (key, folder) => controller.chooseOption(key, folder.folderPath)
    }

    ScanSnackBar {
        id: snack
        objectName: "scan-sources-snack"
        textName: "scan-sources-snack-text"
    }
}
