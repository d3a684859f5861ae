import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The Discover tab: what the current player can run, in three tabs. A row
// launches its app on the player or opens the page that browses it.
FocusScope {
    id: screen
    objectName: "discoverScreen"
    property string screenName
    readonly property alias controller: controller
    readonly property color textColor: ThemeProvider.primaryTextColor
    readonly property color mutedColor: ThemeProvider.secondaryTextColor
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#1FFFFFFF"
    readonly property real sidePadding: width > 700 ? 32 : 16
    readonly property real trailingLane: ShellServices.bottomChromeScopeOf(screen, screen.parent).trailingLane
    property int selectedTab: 0
    // Outlives the DAC page: Spotify shows again the next time only a DAC is around.
    property bool showSpotify: false

    DiscoverScreenController {
        id: controller
        source: DiscoverAppSource
        languageCode: S.localeName
        host: screen
        onToastRequested: (key, args, ms) => ToastUtils.show(key === "" ? args[0] : S.message(key, args, S.localeName), ms)
        onRemoteScreenRequested: remoteEntry.openAfterLaunch()
        onFullscreenPlayerRequested: PlayerNavigator.openFullscreenPlayer(screen)
        onOpenRouteRequested: (name, properties) => {
            const storageLink = name === "VeLinkBrowseScreen"
            if (storageLink) properties = Object.assign({ updateRequiredHandler: screen.mirrorAfterFrame }, properties)
            const route = AppNavigator.push(screen, name, {
                bottomBarBehavior: storageLink ? BottomBarBehavior.Fixed : BottomBarBehavior.HideOnScroll,
                properties: properties })
            if (route) route.finished.connect(() => controller.routeEnded(name))
            else controller.routeEnded(name)
        }
        onSignInRequested: (name, properties) => {
            const page = AppNavigator.push(screen, name, { bottomBarBehavior: BottomBarBehavior.HideOnScroll, properties: properties })
            if (page) page.finished.connect(result => Qt.callLater(() => controller.signInFinished(result === true)))
            else controller.signInFinished(false)
        }
    }
    RemoteControlEntry { id: remoteEntry; host: screen }
    // The player's own screen, once the page that asked for it has gone.
    function mirrorAfterFrame() { Qt.callLater(() => { if (remoteEntry) remoteEntry.open() }) }
    Component.onCompleted: controller.start()
    onVisibleChanged: if (visible) controller.handleTabBecameVisible()

    function selectTab(index) {
        if (index === selectedTab) controller.reselectTab()
        else selectedTab = index
    }

    Loader {
        anchors.fill: parent
        active: controller.dacMode
        sourceComponent: DacDiscoverPage {
            showSpotify: screen.showSpotify
            onSpotifyRequested: show => screen.showSpotify = show
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !controller.dacMode
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: screen.sidePadding
            Layout.rightMargin: screen.sidePadding
            Layout.topMargin: 16
            Label {
                text: S.tabDiscover
                color: screen.textColor
                font.pixelSize: 20
                font.bold: true
                Layout.fillWidth: true
            }
            Button {
                objectName: "discoverCastButton"
                text: S.screenMirroring
                flat: true
                onClicked: remoteEntry.open()
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: S.screenMirroring
            }
        }

        Row {
            Layout.leftMargin: screen.sidePadding
            Layout.topMargin: 8
            spacing: 24
            Repeater {
                model: [S.streamingMedia, S.apps, S.cloudStorage]
                delegate: AbstractButton {
                    id: tabButton
                    required property int index
                    required property string modelData
                    objectName: "discoverTab" + index
                    width: tabLabel.implicitWidth
                    height: tabLabel.implicitHeight + 10
                    padding: 0
                    focusPolicy: Qt.TabFocus
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData
                    Accessible.selected: screen.selectedTab === index
                    background: Item {}
                    contentItem: Item {
                        Label {
                            id: tabLabel
                            text: tabButton.modelData
                            color: screen.textColor
                            opacity: screen.selectedTab === tabButton.index ? 1 : 0.55
                            font.pixelSize: 20
                            font.weight: screen.selectedTab === tabButton.index ? Font.Medium : Font.Normal
                        }
                        Rectangle {
                            visible: screen.selectedTab === tabButton.index
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: "#52C8FF"
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    FocusRing { }
                    onClicked: screen.selectTab(index)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12

            GifLoadingWidget {
                objectName: "discoverLoading"
                anchors.centerIn: parent
                visible: controller.loadingLibrary
                size: 45
            }

            StackLayout {
                anchors.fill: parent
                visible: !controller.loadingLibrary
                currentIndex: screen.selectedTab
                AppList { tab: 0; rows: controller.streamApps; emptyText: S.noStreamingApps }
                AppList { tab: 1; rows: controller.apps; emptyText: S.noStreamingApps }
                AppList { tab: 2; rows: controller.cloudApps; emptyText: S.noCloudApps }
            }
        }
    }

    component AppList: Item {
        id: page
        property int tab
        property var rows: []
        property string emptyText
        ListView {
            id: list
            objectName: "discoverList" + page.tab
            anchors.fill: parent
            clip: true
            model: page.rows
            spacing: 10
            leftMargin: screen.sidePadding
            rightMargin: screen.sidePadding
            bottomMargin: 80
            ScrollBar.vertical: ScrollBar {}
            delegate: AppRow { tab: page.tab; width: list.width - list.leftMargin - list.rightMargin }
        }
        Column {
            anchors.centerIn: parent
            visible: list.count === 0
            spacing: 8
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/Vessany/assets/images/svg/icon_music_list.svg"
                sourceSize: Qt.size(64, 64)
                opacity: 0.6
            }
            Label {
                objectName: "discoverEmpty" + page.tab
                text: page.emptyText
                color: screen.mutedColor
                font.pixelSize: 16
            }
        }
    }

    component AppRow: ItemDelegate {
        id: row
        required property var modelData
        property int tab
        readonly property bool busy: modelData.launching
        readonly property bool dimmed: busy || !modelData.installed
        objectName: "discoverApp-" + modelData.appName
        // A service's own note takes a strip of its own above the icon.
        topPadding: ownBadge.active ? 20 : 12
        bottomPadding: 12
        // The chevron keeps clear of the floating volume button's lane as the rows scroll beneath it.
        readonly property real lane: Math.max(16, screen.trailingLane - screen.sidePadding)
        leftPadding: mirrored ? lane : 16
        rightPadding: mirrored ? 16 : lane
        height: topPadding + 48 + bottomPadding
        enabled: !busy
        focusPolicy: Qt.TabFocus
        Accessible.name: modelData.displayName
        background: Rectangle { radius: 12; color: screen.cardColor }
        onClicked: controller.tapApp(tab, modelData.appName)
        // The service's own drawing of its note, when it has one: a tag at the
        // entry's top leading corner, in the strip above the icon and clear of the
        // card's rounded corner.
        Loader {
            id: ownBadge
            objectName: "discoverAppOwnBadge-" + row.modelData.appName
            z: 1
            active: (row.modelData.badge || "") !== "" && (row.modelData.badgeView || "") !== ""
            anchors { left: parent.left; leftMargin: 12; top: parent.top; topMargin: 1 }
            source: active ? row.modelData.badgeView : ""
            onLoaded: item.text = Qt.binding(() => row.modelData.badge || "")
        }
        contentItem: RowLayout {
            spacing: 14
            Item {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                QuickAppIcon {
                    id: icon
                    objectName: "discoverAppIcon-" + row.modelData.appName
                    anchors.fill: parent
                    asset: row.modelData.icon
                    size: 48
                    radius: 10
                    fallbackColor: "#5A5F66"
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    visible: row.dimmed
                    color: row.busy ? "#4D000000" : "#99000000"
                    GifLoadingWidget {
                        anchors.centerIn: parent
                        visible: row.busy
                        size: 20
                        color: "white"
                        objectName: "streaming_entry_loading_" + row.modelData.appName
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: !row.busy
                        text: "\u2B07"
                        color: "white"
                        font.pixelSize: 22
                    }
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Label {
                    id: nameLabel
                    objectName: "discoverAppName-" + row.modelData.appName
                    // Anchored at the leading edge: the badge beside it follows it in a mirrored row.
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    width: Math.min(implicitWidth, parent.width - (badge.visible ? badge.width + 8 : 0))
                    horizontalAlignment: Text.AlignLeft
                    text: row.modelData.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: screen.textColor
                    opacity: row.dimmed ? 0.5 : 1
                    font.pixelSize: 16
                }
                // A streaming service's short note on its row, when it sent one.
                Rectangle {
                    id: badge
                    objectName: "discoverAppBadge-" + row.modelData.appName
                    visible: (row.modelData.badge || "") !== "" && (row.modelData.badgeView || "") === ""
                    anchors.left: nameLabel.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(badgeText.implicitWidth + 12, 160)
                    height: 20
                    radius: 10
                    color: "#52C8FF"
                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 12)
                        text: row.modelData.badge || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#0B1E26"
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                }
            }
            ForwardChevron {
                color: ThemeProvider.iconSecondaryColor
                opacity: row.dimmed ? 0.5 : 1
                font.pixelSize: 26
            }
        }
        FocusRing {}
    }

    AppLaunchDialog {
        id: launchDialog
        objectName: "discoverLaunchDialog"
        textObjectName: "discoverLaunchDialogText"
        appName: controller.launchDialogApp
        messageKey: controller.checkDialogKey
    }
}
