import QtQuick
import QtQuick.Controls
import Vessany

// Kugou's own search: the history before a search, suggestions while
// typing, then the composite result and one tab per kind. The controller
// decides everything; this draws and forwards presses.
Item {
    id: page
    objectName: "kugou-search-page"
    property string screenName
    readonly property alias controller: controller
    readonly property QtObject chromeScope: ShellServices.bottomChromeScopeOf(page, page.parent)
    function handleBack() { chromeScope.closePlayerStreamingOverlayOrPop(page) }
    function ui(text) { return ShellServices.uiText(text, S.localeName) }
    readonly property var tabLabels: [S.kugouSearchTabAll, S.kugouSearchTabSongs, S.kugouSearchTabAlbums,
                                      S.kugouSearchTabPlaylists, S.kugouSearchTabSingers]
    readonly property bool empty: controller.model.count === 0

    KugouSearchPageController {
        id: controller
        services: KugouMineServices
        music: MusicProvider
        localeName: S.localeName
        onHint: text => ToastUtils.show(page.ui(text), 2000)
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
        onFieldTextAsked: text => { field.text = text; field.cursorPosition = text.length }
        onFocusFieldAsked: field.forceActiveFocus()
        onKeyboardDismissAsked: field.focus = false
    }
    Component.onCompleted: controller.start()
    KeyboardOnArrival { page: page; target: field }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2A2119" }
            GradientStop { position: 0.32; color: "#0B0A09" }
            GradientStop { position: 1; color: "#050505" }
        }
    }
    MouseArea {
        // A press outside the field takes its focus away.
        anchors.fill: parent
        onPressed: mouse => { field.focus = false; mouse.accepted = false }
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 8 }
        height: 52
        BackButton {
            tint: "white"
            id: back
            objectName: "kugou-search-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            onClicked: page.handleBack()
        }
        TextField {
            id: field
            objectName: "kugou-search-field"
            maximumLength: controller.keywordMax
            anchors { left: back.right; right: submit.left; leftMargin: 4; rightMargin: 4; verticalCenter: parent.verticalCenter }
            height: 40
            placeholderText: S.kugouSearchPlaceholder
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.4)
            color: "white"
            leftPadding: 38
            rightPadding: 38
            // Set, so that mirroring starts the keyword beside the magnifier in Arabic whatever its script.
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhNoPredictiveText
            background: Rectangle { radius: 20; color: Qt.rgba(1, 1, 1, 0.1) }
            onTextEdited: controller.inputChanged(text)
            onAccepted: controller.submitField()
            Item {
                // The magnifier in front of the text.
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
                width: 18; height: 18
                Rectangle { x: 1; y: 1; width: 12; height: 12; radius: 6; color: "transparent"; border.color: Qt.rgba(1, 1, 1, 0.6); border.width: 2 }
                Rectangle { x: 11; y: 12; width: 6; height: 2; radius: 1; color: Qt.rgba(1, 1, 1, 0.6); rotation: 45 }
            }
            ToolButton {
                objectName: "kugou-search-clear"
                visible: field.text.trim().length > 0
                anchors { right: parent.right; rightMargin: 2; verticalCenter: parent.verticalCenter }
                width: 36; height: 36
                background: Item {}
                Accessible.name: page.ui("清空")
                contentItem: Text { text: "\u00D7"; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 22; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: controller.clearInput()
            }
        }
        Button {
            id: submit
            objectName: "kugou-search-submit"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            flat: true
            text: S.search
            palette.buttonText: "#E6B07A"
            font.pixelSize: 15
            onClicked: controller.submitField()
        }
    }

    ListView {
        id: tabBar
        objectName: "kugou-search-tabs"
        visible: controller.hasSearched
        anchors { left: parent.left; right: parent.right; top: header.bottom; leftMargin: 8 }
        height: controller.hasSearched ? 40 : 0
        orientation: ListView.Horizontal
        clip: true
        model: page.tabLabels
        delegate: ItemDelegate {
            id: tabItem
            focusPolicy: Qt.TabFocus
            objectName: "kugou-search-tab-" + index
            required property int index
            required property string modelData
            readonly property bool selected: controller.tab === index
            height: tabBar.height
            leftPadding: 12
            rightPadding: 12
            background: Item {}
            onClicked: controller.selectTab(index)
            contentItem: Text {
                text: tabItem.modelData
                color: tabItem.selected ? "#E6B07A" : Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 15
                font.weight: tabItem.selected ? Font.Bold : Font.Normal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Rectangle {
                anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 2 }
                height: 3
                radius: 1.5
                color: "#E6B07A"
                width: tabItem.selected ? 24 : 0
                Behavior on width { NumberAnimation { duration: 160 } }
            }
        }
    }

    // A failed pull's words over the rows it kept; a failed next page is the list footer's, a failed first page the body's.
    Rectangle {
        id: errorBar
        objectName: "kugou-search-error"
        visible: controller.hasSearched && !controller.showHints && controller.barText.length > 0
        anchors { left: parent.left; right: parent.right; top: tabBar.bottom; margins: (controller.hasSearched && !controller.showHints && controller.barText.length > 0) ? 12 : 0 }
        height: (controller.hasSearched && !controller.showHints && controller.barText.length > 0) ? errorLabel.implicitHeight + 16 : 0
        radius: 8
        color: "#3A1414"
        Text {
            id: errorLabel
            objectName: "kugou-search-error-text"
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 12 }
            text: controller.barText
            textFormat: Text.PlainText
            color: "#FF6B6B"
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: errorBar.bottom; bottom: parent.bottom; topMargin: 6 }

        // The landing view: the history.
        Flickable {
            objectName: "kugou-search-landing"
            visible: !controller.showHints && !controller.hasSearched
            anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
            contentHeight: landing.height + 104
            clip: true
            Column {
                id: landing
                width: parent.width
                spacing: 12
                Item {
                    width: parent.width
                    height: 36
                    Text {
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        text: page.ui("搜索历史")
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Button {
                        objectName: "kugou-search-history-clear"
                        visible: controller.history.length > 0
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        flat: true
                        text: page.ui("清空")
                        palette.buttonText: Qt.rgba(1, 1, 1, 0.6)
                        onClicked: controller.clearHistory()
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: controller.history
                        delegate: ItemDelegate {
                            id: chip
                            focusPolicy: Qt.TabFocus
                            objectName: "kugou-search-history-" + index
                            required property int index
                            required property string modelData
                            height: 32
                            width: Math.min(landing.width, chipText.implicitWidth + 28)
                            leftPadding: 14
                            rightPadding: 14
                            background: Rectangle { radius: 16; color: Qt.rgba(1, 1, 1, chip.down ? 0.16 : 0.08) }
                            onClicked: controller.submitHistory(index)
                            contentItem: Text {
                                id: chipText
                                text: chip.modelData
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 13
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
                Text {
                    objectName: "kugou-search-history-empty"
                    visible: controller.history.length === 0
                    width: parent.width
                    topPadding: 80
                    horizontalAlignment: Text.AlignHCenter
                    text: S.searchEmptyInputHint
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 14
                }
            }
        }

        // The suggestions over the body.
        ListView {
            id: hintList
            objectName: "kugou-search-hints"
            visible: controller.showHints
            anchors.fill: parent
            clip: true
            spacing: 2
            bottomMargin: ShellServices.bottomChromeScopeOf(hintList, hintList.parent).listEndRoomOr(104)
            model: controller.hints
            delegate: ItemDelegate {
                id: hintItem
                focusPolicy: Qt.TabFocus
                objectName: "kugou-search-hint-" + index
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 44
                leftPadding: 16
                rightPadding: 16
                background: Rectangle { color: hintItem.down ? Qt.rgba(1, 1, 1, 0.06) : "transparent" }
                onClicked: controller.submitHint(index)
                contentItem: Item {
                    Item {
                        id: hintIcon
                        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                        width: 16; height: 16
                        Rectangle { x: 1; y: 1; width: 10; height: 10; radius: 5; color: "transparent"; border.color: Qt.rgba(1, 1, 1, 0.45); border.width: 1.5 }
                        Rectangle { x: 9; y: 10; width: 5; height: 1.5; color: Qt.rgba(1, 1, 1, 0.45); rotation: 45 }
                    }
                    Row {
                        objectName: "kugou-search-hint-spans"
                        anchors { left: hintIcon.right; leftMargin: 12; right: parent.right; verticalCenter: parent.verticalCenter }
                        clip: true
                        Repeater {
                            // Redrawn as the field changes: the spans are of its text.
                            model: controller.fieldText.length >= 0 ? controller.highlightSpans(hintItem.modelData) : []
                            delegate: Text {
                                required property var modelData
                                text: modelData.text
                                textFormat: Text.PlainText
                                color: modelData.hit ? "#E6B07A" : Qt.rgba(1, 1, 1, 0.85)
                                font.pixelSize: 15
                            }
                        }
                    }
                }
            }
        }

        // No rows to show: the spinner, the keyword's no-results text, or the failure with Retry.
        StreamingStateView {
            id: stateView
            objectName: "kugou-search-state"
            anchors.fill: parent
            loadState: controller.model.state
            accent: "#E6B07A"
            textColor: Qt.rgba(1, 1, 1, 0.6)
            visible: shows && !controller.showHints && controller.hasSearched && page.empty
            loadingComponent: Item {
                KugouSpinner {
                    objectName: "kugou-search-loading"
                    anchors.centerIn: parent
                    running: visible
                }
            }
            emptyComponent: Item {
                Text {
                    objectName: "kugou-search-empty-text"
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: controller.emptyText.length > 0 ? page.ui(controller.emptyText) : S.searchEmptyInputHint
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 14
                }
            }
            failedComponent: kugouFailed
            signedOutComponent: kugouFailed
            Component {
                id: kugouFailed
                Item {
                    Column {
                        objectName: "kugou-search-failed"
                        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
                        spacing: 12
                        Text {
                            objectName: "kugou-search-failed-text"
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: controller.model.state.message
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 14
                        }
                        Button {
                            objectName: "kugou-search-retry"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: S.retry
                            flat: true
                            palette.buttonText: "#E6B07A"
                            onClicked: controller.model.state.retry()
                        }
                    }
                }
            }
        }

        ListView {
            id: results
            objectName: "kugou-search-results"
            visible: !controller.showHints && controller.hasSearched && !page.empty
            anchors.fill: parent
            clip: true
            spacing: 4
            model: controller.model
            bottomMargin: ShellServices.bottomChromeScopeOf(results, results.parent).listEndRoomOr(104)
            boundsBehavior: Flickable.DragAndOvershootBounds
            // Rows keep their more icon clear of the floating volume button.
            readonly property real rowLane: Math.max(0, ShellServices.bottomChromeScopeOf(results, results.parent).trailingLane - 8)
            property real lastY: 0
            onContentYChanged: {
                const forward = contentY > lastY
                lastY = contentY
                if (forward && originY + contentHeight - (contentY + height) <= controller.loadMoreDistance)
                    controller.loadMore()
            }
            onDragEnded: if (contentY < originY - 64) controller.refresh()
            footer: StreamingMoreFooter {
                width: results.width
                rows: controller.model
                page: controller.list
                prefix: "kugou-search"
                accent: "#E6B07A"
                textColor: Qt.rgba(1, 1, 1, 0.6)
                idleHeight: 8
                loadingHeight: 44
                loadingComponent: Item { KugouSpinner { anchors.centerIn: parent; width: 24; height: 24; running: visible } }
            }
            delegate: KugouSearchResultTile {
                width: ListView.view.width
                rowLane: results.rowLane
                onTapped: controller.openItem(index)
                onMoreTapped: controller.openItemMore(index)
                onMoreEntryTapped: kind => controller.openMoreTab(kind)
            }
        }
    }
}
