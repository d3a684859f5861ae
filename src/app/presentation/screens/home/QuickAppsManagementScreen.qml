import QtQuick
import QtQuick.Controls
import Vessany

// Picks the quick apps of Home from the apps the current player has; each
// switch is stored at once.
DevicesPageFrame {
    id: page
    objectName: "quick-apps-management"
    property string screenName
    pageTitle: S.manageQuickApps
    onBackRequested: navigation.back()

    readonly property bool appsPresent: QuickAppsProvider.streamingApps.length > 0 || QuickAppsProvider.apps.length > 0
                                        || QuickAppsProvider.cloudApps.length > 0
    // The page's languages for the apps' names.
    readonly property string languageCode: S.localeName
    Component.onCompleted: Qt.callLater(QuickAppsProvider.refreshInstalledApps)
    // A refresh started by a pull shows its indicator until it ends; one the page
    // started by itself keeps the lists on screen without a spinner.
    property bool pulled: false
    Connections {
        target: QuickAppsProvider
        function onChanged() { if (!QuickAppsProvider.isLoading) page.pulled = false }
    }

    BusyIndicator {
        objectName: "quick-apps-loading"
        anchors.centerIn: parent
        visible: QuickAppsProvider.isLoading && !page.appsPresent
        running: visible
    }
    Column {
        objectName: "quick-apps-failure"
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 16
        visible: !QuickAppsProvider.isLoading && QuickAppsProvider.errorMessage !== "" && !page.appsPresent
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: S.getStreamingLibraryFailed
            color: page.textColor
        }
        Button {
            objectName: "quick-apps-retry-button"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: S.retry
            palette.buttonText: "#52C8FF"
            onClicked: QuickAppsProvider.refreshInstalledApps()
        }
    }
    Label {
        objectName: "quick-apps-empty"
        anchors.centerIn: parent
        visible: !QuickAppsProvider.isLoading && QuickAppsProvider.errorMessage === "" && !page.appsPresent
        text: S.noInstalledQuickApps
        color: page.mutedColor
    }

    Flickable {
        id: scroll
        objectName: "quick-apps-list"
        anchors.fill: parent
        visible: page.appsPresent
        // Always pullable, however short the lists.
        flickableDirection: Flickable.VerticalFlick
        contentWidth: width
        contentHeight: column.implicitHeight + 7 + 132
        clip: true
        Column {
            id: column
            anchors { left: parent.left; leftMargin: 22; right: parent.right; rightMargin: 18; top: parent.top; topMargin: 7 }
            spacing: 13
            Repeater {
                model: [
                    { title: S.streamingApps, list: QuickAppsProvider.streamingApps },
                    { title: S.apps, list: QuickAppsProvider.apps },
                    { title: S.cloudStorage, list: QuickAppsProvider.cloudApps }
                ]
                Column {
                    id: section
                    required property var modelData
                    visible: modelData.list.length > 0
                    width: column.width
                    // Aligned to the leading edge by name: a set alignment mirrors, a text's own direction does not.
                    Label { width: parent.width; horizontalAlignment: Text.AlignLeft; text: section.modelData.title; color: page.mutedColor; font.pixelSize: 14 }
                    Item { width: 1; height: 8 }
                    Rectangle { width: parent.width; height: 1; color: Qt.rgba(0.5, 0.5, 0.5, 0.25) }
                    Item { width: 1; height: 4 }
                    Repeater {
                        model: section.modelData.list
                        Item {
                            id: row
                            required property var modelData
                            readonly property string name: QuickAppsProvider.displayName(modelData.id, page.languageCode)
                            width: section.width
                            height: 65
                            QuickAppIcon {
                                id: picture
                                // Anchored, not placed at x 0: it mirrors with the label and the switch.
                                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                size: 48
                                radius: 10
                                asset: row.modelData.icon
                                darkTile: row.modelData.darkTile === true
                            }
                            Label {
                                anchors { left: picture.right; leftMargin: 16; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                                text: row.name
                                textFormat: Text.PlainText
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: page.textColor
                                font.pixelSize: 15
                            }
                            SettingsItemSwitch {
                                id: toggle
                                objectName: "quick-app-toggle-" + row.modelData.id
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                label: row.name
                                value: QuickAppsProvider.selectedIds.indexOf(row.modelData.id) >= 0
                                onChangeRequested: requested => {
                                    const failure = QuickAppsProvider.setSelected(row.modelData.id, requested)
                                    if (failure !== "") ToastUtils.show(failure)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    PullToRefresh {
        target: scroll
        visible: scroll.visible && (refreshing || progress > 0)
        refreshing: page.pulled && QuickAppsProvider.isLoading
        onRefreshRequested: {
            QuickAppsProvider.refreshInstalledApps()
            page.pulled = QuickAppsProvider.isLoading
        }
    }
}
