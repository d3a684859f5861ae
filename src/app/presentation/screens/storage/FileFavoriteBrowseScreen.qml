import QtQuick
import QtQuick.Controls
import Vessany

// Inside one file favourite: its folders and files page by page along a
// breadcrumb; a folder opens, a file plays on the player.
Item {
    id: page
    objectName: "file-favorite-browse-page"
    property string screenName
    property var favoriteId: 0
    property string favoriteName
    property bool playSupported: false
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    // Room for the shell's mini player and tab bar below the last row.
    readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real bottomInset: Math.max(96, (chrome ? chrome.contentBottomInset : 0) + 16)

    // The back key and the mouse's back button: up a folder, leaving only from the root.
    function handleBack() { controller.goBack(false) }

    FileFavoriteBrowseController {
        id: controller
        services: StorageBrowseServices
        favoriteId: page.favoriteId
        favoriteName: page.favoriteName
        playSupported: page.playSupported
        localeName: S.localeName
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
        onToastTextRequested: text => ToastUtils.show(text)
        onCloseRequested: page.navigation.back()
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: page.favoriteName
        backName: "file-favorite-browse-back"
        onBack: controller.goBack(true)
    }

    StorageCrumbBar {
        id: crumbs
        objectName: "file-favorite-crumbs"
        crumbPrefix: "file-favorite-breadcrumb-"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; leftMargin: 16; rightMargin: 16 }
        model: [{ root: true, name: "" }].concat(controller.crumbs.map(name => ({ root: false, name: name })))
        labelOf: step => step.root ? S.rootDirectory : step.name
        textColor: page.textColor
        onCrumbTapped: index => { if (!controller.openCrumb(index)) page.navigation.back() }
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: crumbs.bottom; bottom: parent.bottom }

        GifLoadingWidget {
            objectName: "file-favorite-loading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        ErrorStateView {
            objectName: "file-favorite-error"
            anchors.fill: parent
            visible: !controller.loading && controller.failed
            title: S.favoriteFolderLoadFailed
            message: controller.errorText !== S.favoriteFolderLoadFailed ? controller.errorText : ""
            onRetry: controller.retry()
        }
        ListView {
            id: rows
            objectName: "file-favorite-list"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && !controller.failed
            clip: true
            topMargin: 8
            bottomMargin: page.bottomInset
            boundsBehavior: Flickable.DragOverBounds
            model: controller.entries
            // Near the end (or with a footer in view) the next page is asked for.
            function nearEnd() { return contentHeight - contentY - height < 200 }
            function autoLoad() { if (!controller.loadMoreFailed && nearEnd()) controller.loadMore() }
            onContentYChanged: if (nearEnd()) controller.loadMore()
            onContentHeightChanged: Qt.callLater(autoLoad)
            Connections {
                target: controller
                function onStateChanged() { Qt.callLater(rows.autoLoad) }
            }
            delegate: ItemDelegate {
                id: entry
                required property int index
                required property string name
                required property string nodeRef
                required property bool folder
                required property string kind
                readonly property bool playing: !folder && nodeRef !== "" && controller.playingNodeRef === nodeRef
                objectName: "file-favorite-entry-" + nodeRef
                width: ListView.view.width
                height: 56
                padding: 0
                onClicked: controller.openEntry(index)
                background: Rectangle {
                    color: entry.down ? Qt.rgba(0.5, 0.5, 0.5, 0.15) : "transparent"
                    radius: 8
                }
                contentItem: Item {
                    DacTintedIcon {
                        id: entryIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        source: entry.kind === "folder" ? "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                              : entry.kind === "music" ? "qrc:/Vessany/assets/images/svg/icon_music_library_song.svg"
                              : entry.kind === "photo" ? "qrc:/Vessany/assets/images/svg/icon_file_photo.svg"
                              : entry.kind === "text" ? "qrc:/Vessany/assets/images/svg/icon_file_text.svg"
                              : "qrc:/Vessany/assets/images/svg/icon_file_unknown.svg"
                        tint: entry.kind === "folder" ? "#F5B94A" : entry.kind === "music" ? "#52C8FF"
                                                                 : ThemeProvider.secondaryTextColor
                    }
                    Label {
                        objectName: "file-favorite-entry-title-" + entry.index
                        anchors.left: entryIcon.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.name
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: page.textColor
                        font.pixelSize: 15
                    }
                    Item {
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32; height: 32
                        BusyIndicator {
                            anchors.fill: parent
                            visible: entry.playing
                            running: visible
                        }
                        DacTintedIcon {
                            visible: entry.folder && !entry.playing
                            anchors.centerIn: parent
                            width: 16; height: 16
                            source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                            tint: ThemeProvider.secondaryTextColor
                        }
                    }
                }
            }
            footer: Item {
                width: rows.width
                readonly property bool shown: controller.hasMore || controller.loadingMore || controller.loadMoreFailed
                height: shown ? 56 : (rows.count === 0 ? rows.height * 0.52 : 0)
                BusyIndicator {
                    objectName: "file-favorite-load-more-progress"
                    anchors.centerIn: parent
                    width: 28; height: 28
                    visible: parent.shown && !controller.loadMoreFailed
                    running: visible
                }
                Button {
                    objectName: "file-favorite-load-more-retry"
                    anchors.centerIn: parent
                    visible: parent.shown && controller.loadMoreFailed
                    text: S.retry
                    onClicked: controller.loadMore()
                }
                Column {
                    objectName: "file-favorite-empty"
                    anchors.centerIn: parent
                    visible: !parent.shown && rows.count === 0
                    spacing: 8
                    DacTintedIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64; height: 64
                        source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                        tint: ThemeProvider.secondaryTextColor
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.favoriteFolderEmpty
                        color: ThemeProvider.secondaryTextColor
                        font.pixelSize: 15
                    }
                }
            }
            ScrollBar.vertical: ScrollBar {}
        }
        PullToRefresh {
            target: rows
            onRefreshRequested: controller.refresh()
        }
    }
    StorageMiniPlayer { objectName: "file-favorite-mini-player" }

    Keys.onEscapePressed: page.handleBack()
}
