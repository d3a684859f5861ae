import QtQuick
import QtQuick.Controls
import Vessany

// NetEase's search: recent keywords and the hot chart, then five result
// tabs. The controller decides; this draws and forwards presses.
Item {
    id: page
    objectName: "netease-search-page"
    property string screenName
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)

    function handleBack() { if (!controller.back()) chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function open(route, properties) {
        AppNavigator.push(page, route, { bottomBarBehavior: BottomBarBehavior.Fixed, properties: properties || {} })
    }

    NetEaseSearchPageController {
        id: controller
        screens: NetEaseMusicScreens
        localeName: S.localeName
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
    }
    Component.onCompleted: controller.start()
    KeyboardOnArrival { page: page; target: field }

    Rectangle { anchors.fill: parent; color: "black" }

    Row {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        height: 44
        spacing: 8
        ToolButton {
            objectName: "netease-search-back"
            width: 44; height: 44
            Accessible.name: S.back
            onClicked: page.handleBack()
            contentItem: Text { text: "\u2039"; color: "white"; font.pixelSize: 30; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            background: null
        }
        TextField {
            id: field
            objectName: "netease-search-field"
            width: header.width - 44 - 44 - 2 * header.spacing
            height: 44
            placeholderText: S.searchInputHint
            color: "white"
            placeholderTextColor: "#8E8E93"
            text: controller.keyword
            onTextEdited: controller.keyword = text
            onAccepted: { field.focus = false; controller.submit(text) }
            background: Rectangle { radius: 22; color: "#1C1C1E" }
            leftPadding: 16
            rightPadding: 40
            ToolButton {
                objectName: "netease-search-clear"
                visible: field.text.length > 0
                anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 4 }
                width: 36; height: 36
                background: null
                contentItem: Text { text: "\u00D7"; color: "#8E8E93"; font.pixelSize: 22; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: { controller.keyword = ""; field.forceActiveFocus() }
            }
        }
        ToolButton {
            objectName: "netease-search-submit"
            width: 44; height: 44
            Accessible.name: S.search
            onClicked: { field.focus = false; controller.submit(field.text) }
            background: null
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/svg/icon_music_library_search.svg"
                sourceSize: Qt.size(22, 22)
                fillMode: Image.Pad
            }
        }
    }

    Flickable {
        objectName: "netease-search-start"
        visible: !controller.resultsShown
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; margins: 16 }
        contentHeight: startColumn.height
        clip: true
        Column {
            id: startColumn
            width: parent.width
            spacing: 14
            Item {
                width: parent.width; height: 30
                visible: controller.recentKeywords.length > 0
                Label { text: S.searchHistoryTitle; color: "white"; font.pixelSize: 17; font.weight: Font.Medium; anchors.verticalCenter: parent.verticalCenter }
                ToolButton {
                    objectName: "netease-search-clear-history"
                    anchors.right: parent.right
                    text: S.clearHistory
                    palette.buttonText: "#8E8E93"
                    onClicked: controller.clearHistory()
                }
            }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: controller.recentKeywords
                    delegate: Button {
                        objectName: "netease-search-recent-" + index
                        required property string modelData
                        required property int index
                        text: modelData
                        palette.buttonText: "white"
                        background: Rectangle { radius: 16; color: "#2C2C2E" }
                        onClicked: controller.submit(modelData)
                    }
                }
            }
            AccentSpinner { visible: controller.hotLoading; running: visible; accent: "#E5484D" }
            Label {
                objectName: "netease-search-no-hot"
                visible: !controller.hotLoading && controller.hotEntries.count === 0
                text: S.neteaseNoHotSearchKeywords
                color: "#8E8E93"
            }
            Repeater {
                model: controller.hotEntries
                delegate: ItemDelegate {
                    objectName: "netease-search-hot-" + index
                    required property string title
                    required property var record
                    required property int index
                    width: startColumn.width
                    height: 40
                    onClicked: controller.submit(title)
                    contentItem: Row {
                        spacing: 12
                        Label { text: record.rank; width: 24; color: record.hot ? "#E5484D" : "#8E8E93"; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
                        Label { text: title; textFormat: Text.PlainText; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    }
                    background: null
                }
            }
        }
    }

    Item {
        objectName: "netease-search-results"
        visible: controller.resultsShown
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; topMargin: 8 }

        Flickable {
            id: tabStrip
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 12; rightMargin: 12 }
            height: 40
            contentWidth: tabRow.width
            clip: true
            Row {
                id: tabRow
                spacing: 6
                Repeater {
                    model: [S.allTab, S.songsTab, S.neteaseArtistLabel, S.neteaseAlbumLabel, S.neteasePlaylistLabel]
                    delegate: Button {
                        objectName: "netease-search-tab-" + index
                        required property string modelData
                        required property int index
                        text: modelData
                        height: 36
                        palette.buttonText: controller.currentTab === index ? "white" : "#8E8E93"
                        background: Rectangle { radius: 18; color: controller.currentTab === index ? "#E5484D" : "#1C1C1E" }
                        onClicked: controller.setTab(index)
                    }
                }
            }
        }

        AccentSpinner {
            objectName: "netease-search-loading"
            visible: controller.loading
            running: visible
            anchors.centerIn: parent
            accent: "#E5484D"
        }
        Label {
            objectName: "netease-search-error"
            visible: !controller.loading && controller.errorText !== ""
            anchors.centerIn: parent
            text: controller.errorText
            color: "#8E8E93"
            font.pixelSize: 16
        }

        ListView {
            id: list
            objectName: "netease-search-list"
            visible: !controller.loading && controller.errorText === ""
            anchors { left: parent.left; right: parent.right; top: tabStrip.bottom; bottom: parent.bottom; topMargin: 8 }
            clip: true
            model: controller.shownRows
            onAtYEndChanged: if (atYEnd && contentHeight > height) controller.loadMore()
            delegate: ItemDelegate {
                id: row
                objectName: "netease-search-row-" + index
                required property string title
                required property string subtitle
                required property string cover
                required property var record
                required property int index
                width: list.width
                height: 64
                onClicked: controller.openRow(index)
                background: null
                contentItem: Item {
                    NetEaseCardCover {
                        id: rowCover
                        x: 4
                        width: 48; height: 48
                        anchors.verticalCenter: parent.verticalCenter
                        url: row.cover
                        radius: 6
                        round: row.record.kind === "artist"
                    }
                    Column {
                        anchors { left: rowCover.right; leftMargin: 12; right: markSlot.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        spacing: 4
                        Label { width: parent.width; text: row.title; textFormat: Text.PlainText; color: "white"; font.pixelSize: 16; elide: Text.ElideRight }
                        Label { width: parent.width; text: row.subtitle; textFormat: Text.PlainText; color: "#8E8E93"; font.pixelSize: 13; elide: Text.ElideRight }
                    }
                    // Where a row's playing or quality mark goes.
                    Item {
                        id: markSlot
                        objectName: "netease-search-row-mark"
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        width: 24; height: 24
                    }
                }
            }
            footer: Item {
                width: list.width
                height: controller.loadingMore || controller.loadMoreErrorText !== "" ? 56 : 96
                AccentSpinner { visible: controller.loadingMore; running: visible; anchors.centerIn: parent; accent: "#E5484D" }
                ItemDelegate {
                    objectName: "netease-search-retry"
                    visible: !controller.loadingMore && controller.loadMoreErrorText !== ""
                    // Clear of the floating button at the right edge.
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    width: list.width - 96
                    text: controller.loadMoreErrorText + "  " + S.retry
                    onClicked: controller.loadMore()
                    contentItem: Text { text: parent.text; color: "#E5E5EA"; font.pixelSize: 14; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    background: Rectangle { radius: 18; color: "#1C1C1E" }
                }
            }
        }
    }
}
