import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// QQ Music's search: recent searches and hot words, then six tabs of hits.
// The controller searches, pages and decides what a tap does.
Item {
    id: page
    objectName: "qq-search-page"
    property string screenName
    // From the section its hits open their pages; from the hub only songs react.
    property bool opensPages: false
    readonly property alias controller: controller
    readonly property real sc: QqMusicDisplay.designScale(width)
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    // Under the lists' ends: QQ's own player's room where the page draws it.
    readonly property real endRoom: scope ? scope.listEndRoomOr(104 * sc) : 104 * sc
    function handleBack() { back() }
    function back() {
        controller.close()
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }
    function open(route, properties) {
        const placeholder = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") >= 0
        AppNavigator.push(page, route, { properties: placeholder ? {} : properties })
    }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }

    QqMusicSearchController {
        id: controller
        services: QqMusicPageServices
        localeName: S.localeName
        opensPages: page.opensPages
        onToast: text => ToastUtils.show(text)
        onOpenRoute: (route, properties) => page.open(route, properties)
        onFieldTextChanged: text => { if (field.text !== text) field.text = text; field.cursorPosition = text.length; field.focus = false }
        onListReset: { tabList.positionViewAtBeginning(); Qt.callLater(page.checkShortList) }
    }
    // The first keystrokes go to the field, as on a desktop: once the page has come in
    // (the navigator moves the focus while it slides the page in).
    property Item pageRoute: null
    readonly property bool shownInFront: pageRoute ? pageRoute.isCurrent && !pageRoute.opening : visible
    onShownInFrontChanged: if (shownInFront) field.forceActiveFocus()
    Component.onCompleted: {
        ancestryProbe += 1
        controller.start()
        for (let at = page.parent; at; at = at.parent)
            if (at.isAppPageRoute === true) { page.pageRoute = at; break }
        if (shownInFront) field.forceActiveFocus()
    }
    Component.onDestruction: controller.close()
    // A page of hits too short to scroll still asks for the next one.
    function checkShortList() {
        if (tabList.visible) controller.scrolled(tabList.contentY - tabList.originY, tabList.contentHeight, tabList.height)
    }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56 * page.sc
        QqMusicBackButton {
            id: backButton
            objectName: "qq-search-back"
            onClicked: page.back()
        }
        TextField {
            id: field
            objectName: "qq-search-field"
            anchors { left: backButton.right; right: submitButton.left; verticalCenter: parent.verticalCenter; margins: 4 }
            placeholderText: page.ui("单曲/专辑/歌手/歌单等")
            color: "white"
            placeholderTextColor: "#8D8E91"
            inputMethodHints: Qt.ImhNoPredictiveText
            Material.accent: "#00F285"
            onTextEdited: controller.inputChanged(text)
            onAccepted: controller.submit(text)
            // The room for the glass on the side it stands, the field's start.
            leftPadding: LayoutMirroring.enabled ? undefined : 30
            rightPadding: LayoutMirroring.enabled ? 30 : undefined
            Image {
                anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
                source: "qrc:/Vessany/assets/images/svg/qq_music_search.svg"
                sourceSize: Qt.size(18, 18)
            }
        }
        Button {
            id: submitButton
            objectName: "qq-search-submit"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            flat: true
            text: page.ui("搜索")
            palette.buttonText: "#00F285"
            onClicked: controller.submit(field.text)
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }

        // Before a search: recent searches and hot words.
        Flickable {
            id: landing
            objectName: "qq-search-landing"
            anchors.fill: parent
            visible: controller.state === "landing"
            contentHeight: landingColumn.height + page.endRoom
            clip: true
            Column {
                id: landingColumn
                x: 20 * page.sc
                width: landing.width - 40 * page.sc
                spacing: 12 * page.sc
                topPadding: 8 * page.sc
                Item {
                    visible: controller.history.length > 0
                    width: parent.width
                    height: 28 * page.sc
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.ui("最近搜索")
                        color: "white"
                        font.pixelSize: 17 * page.sc
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "qq-search-clear"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: page.ui("清空")
                        color: "#8D8E91"
                        font.pixelSize: 14 * page.sc
                        PressArea { anchors.margins: -8; onClicked: controller.clearHistory() }
                    }
                }
                Flow {
                    visible: controller.history.length > 0
                    width: parent.width
                    spacing: 10 * page.sc
                    Repeater {
                        model: controller.history
                        Rectangle {
                            required property string modelData
                            required property int index
                            objectName: "qq-search-history-" + index
                            width: Math.min(chipText.implicitWidth + 24 * page.sc, landingColumn.width)
                            height: 32 * page.sc
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.1)
                            Text {
                                id: chipText
                                anchors.centerIn: parent
                                width: Math.min(implicitWidth, parent.width - 24 * page.sc)
                                elide: Text.ElideRight
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 14 * page.sc
                            }
                            PressArea { onClicked: controller.submit(modelData) }
                        }
                    }
                }
                Text {
                    visible: controller.hotKeywords.length > 0
                    topPadding: 8 * page.sc
                    text: page.ui("热门搜索")
                    color: "white"
                    font.pixelSize: 17 * page.sc
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: controller.hotKeywords
                    Item {
                        required property string modelData
                        required property int index
                        objectName: "qq-search-hot-" + index
                        width: landingColumn.width
                        height: 40 * page.sc
                        Row {
                            // Anchored at the leading edge: a mirrored row starts at the right.
                            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                            spacing: 14 * page.sc
                            Text {
                                width: 20 * page.sc
                                text: index + 1
                                color: index < 3 ? "#FF4D4F" : "#8D8E91"
                                font.pixelSize: 16 * page.sc
                                font.bold: index < 3
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, landingColumn.width - 100 * page.sc)
                                elide: Text.ElideRight
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 15 * page.sc
                            }
                            Rectangle {
                                visible: index < 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: badge.implicitWidth + 8
                                height: badge.implicitHeight + 2
                                radius: 3
                                color: "#33FF4D4F"
                                Text { id: badge; anchors.centerIn: parent; text: S.uiHotBadge; color: "#FF6B6B"; font.pixelSize: 10 }
                            }
                        }
                        PressArea { onClicked: controller.submit(modelData) }
                    }
                }
            }
        }

        // A search on its way, none found, or failed with "重新搜索".
        StreamingStateView {
            objectName: "qq-search-state"
            anchors.fill: parent
            loadState: controller.searchState
            accent: "#00F285"
            textColor: "#9EA1A8"
            loadingComponent: Item {
                BusyIndicator {
                    objectName: "qq-search-searching"
                    anchors.centerIn: parent
                    running: visible
                    Material.accent: "#00F285"
                }
            }
            emptyComponent: qqSearchMessage
            failedComponent: qqSearchMessage
            signedOutComponent: qqSearchMessage
            Component {
                id: qqSearchMessage
                Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: 12
                        Text {
                            objectName: "qq-search-message"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, body.width - 40)
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            text: controller.searchState.empty ? controller.searchState.emptyText : controller.searchState.message
                            color: "#9EA1A8"
                            font.pixelSize: 14
                        }
                        Button {
                            objectName: "qq-search-again"
                            visible: !controller.searchState.empty
                            anchors.horizontalCenter: parent.horizontalCenter
                            flat: true
                            text: S.qqMusicSearchAgain
                            palette.buttonText: "#00F285"
                            onClicked: controller.searchState.retry()
                        }
                    }
                }
            }
        }

        // After a search: the tabs, then the all tab's sections or one kind's list.
        Row {
            id: tabs
            visible: controller.query !== "" && controller.state !== "searching" && controller.state !== "error"
            // Anchored at the leading edge: an x keeps a mirrored strip at the left.
            anchors { left: parent.left; leftMargin: 12 * page.sc }
            height: (controller.query !== "" && controller.state !== "searching" && controller.state !== "error") ? 40 * page.sc : 0
            Repeater {
                model: controller.tabCaptions
                Item {
                    required property string modelData
                    required property int index
                    objectName: "qq-search-tab-" + index
                    width: Math.max(caption.implicitWidth + 20 * page.sc, 52 * page.sc)
                    height: tabs.height
                    Text {
                        id: caption
                        anchors.centerIn: parent
                        text: modelData
                        color: index === controller.selectedTab ? "#00F285" : "white"
                        font.pixelSize: 15 * page.sc
                    }
                    Rectangle {
                        anchors { bottom: parent.bottom; bottomMargin: 4; horizontalCenter: parent.horizontalCenter }
                        width: index === controller.selectedTab ? 16 * page.sc : 0
                        height: 3
                        radius: 1.5
                        color: "#00F285"
                        Behavior on width { NumberAnimation { duration: 180 } }
                    }
                    PressArea { onClicked: controller.selectTab(index) }
                }
            }
        }
        Flickable {
            id: allList
            objectName: "qq-search-all"
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
            visible: controller.state === "results" && controller.selectedTab === 0
            contentHeight: sectionsColumn.height + page.endRoom
            clip: true
            // The hits' more buttons and the sections' "more" keep clear of the floating volume button,
            // less the column's own margin.
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(allList, allList.parent).trailingLane
                                                        - 20 * page.sc)
            Column {
                id: sectionsColumn
                x: 20 * page.sc
                width: allList.width - 40 * page.sc
                Repeater {
                    model: controller.sections
                    Column {
                        id: section
                        required property var modelData
                        readonly property int tab: Number(modelData.sectionId)
                        width: sectionsColumn.width
                        topPadding: 16 * page.sc
                        spacing: 4 * page.sc
                        Item {
                            width: parent.width
                            height: 30 * page.sc
                            Text {
                                anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                                text: section.modelData.title
                                color: "white"
                                font.pixelSize: 17 * page.sc
                                font.weight: Font.DemiBold
                            }
                            ForwardLabel {
                                objectName: "qq-search-more-" + section.tab
                                anchors { right: parent.right; rightMargin: allList.rowLane; verticalCenter: parent.verticalCenter }
                                text: page.ui("查看更多")
                                pixelSize: 13 * page.sc
                                PressArea { anchors.margins: -8; onClicked: controller.selectTab(section.tab) }
                            }
                        }
                        Repeater {
                            model: section.modelData.items
                            QqMusicSearchResultTile {
                                required property var record
                                required property string mark
                                required property int index
                                objectName: "qq-search-hit-" + section.tab + "-" + index
                                width: section.width
                                sc: page.sc
                                hit: record
                                tab: section.tab
                                tappable: tab === 1 ? record.playable === true : page.opensPages
                                playbackState: mark
                                trailingLane: allList.rowLane
                                onPressed_: controller.activate(tab, index)
                                onMorePressed: controller.openSongSheet(tab, index)
                            }
                        }
                    }
                }
            }
        }
        ListView {
            id: tabList
            objectName: "qq-search-list"
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
            leftMargin: 20 * page.sc
            rightMargin: 20 * page.sc
            // Rows keep their more button clear of the floating volume button, less the list's own margin.
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(tabList, tabList.parent).trailingLane
                                                        - rightMargin)
            visible: controller.state === "results" && controller.selectedTab !== 0
            clip: true
            model: controller.model
            onContentYChanged: if (visible) controller.scrolled(contentY - originY, contentHeight, height)
            onContentHeightChanged: if (visible) Qt.callLater(page.checkShortList)
            delegate: QqMusicSearchResultTile {
                required property var record
                required property string mark
                required property int index
                readonly property var row: record
                objectName: "qq-search-row-" + index
                width: ListView.view.width - tabList.leftMargin - tabList.rightMargin
                sc: page.sc
                hit: row
                tab: controller.selectedTab
                tappable: tab === 1 ? row.playable === true : page.opensPages
                playbackState: mark
                trailingLane: tabList.rowLane
                onPressed_: controller.activate(tab, index)
                onMorePressed: controller.openSongSheet(tab, index)
            }
            // Inside the footer "page" names its list page, so the scale and room are read from the list.
            readonly property real sc: page.sc
            readonly property real endRoom: page.endRoom
            // The composite tab does not page: only a kind's own tab ends with the footer.
            footer: StreamingMoreFooter {
                width: tabList.width - tabList.leftMargin - tabList.rightMargin
                rows: controller.selectedTab === 0 ? null : controller.list.rows
                page: controller.list
                prefix: "qq-search"
                accent: "#00F285"
                textColor: "#9EA1A8"
                sc: tabList.sc
                loadingHeight: 56 * tabList.sc
                bottomRoom: tabList.endRoom
            }
        }
    }
}
