import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// The Search tab: a search field over the newest 20 keywords. Submitting, or
// tapping a keyword, opens the results for it.
FocusScope {
    id: screen
    objectName: "searchScreen"
    property string screenName
    readonly property alias controller: controller
    readonly property alias field: field
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    readonly property color boxColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    readonly property real horizontalMargin: width > 700 ? 32 : 16
    readonly property real contentWidth: Math.min(width - 2 * horizontalMargin, 760)

    SearchScreenController {
        id: controller
        services: SearchTabServices
        onOpenResultsRequested: keyword => screen.openResults(keyword)
        onSearchModeLeft: {
            field.focus = false
            Qt.inputMethod.hide()
            field.text = ""
        }
        onFocusFieldRequested: field.forceActiveFocus()
        onSnackRequested: (key, argument, failure) => {
            snack.failure = failure
            snack.text = S.message(key, argument.length > 0 ? [argument] : [], S.localeName)
            snackTimer.restart()
        }
    }

    Component.onCompleted: {
        controller.initialize()
        if (visible) field.forceActiveFocus()
    }
    onVisibleChanged: {
        if (!visible) return
        controller.syncDeviceSnIfNeeded()
        controller.loadHistory()  // back from the results: keywords searched there show up
        // Typing goes to the field at once; the mode waits for a press or a key.
        field.forceActiveFocus()
    }

    function openResults(keyword) {
        const route = AppNavigator.push(screen, "SearchHistoryScreen", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { keyword: keyword }
        })
        if (route) route.finished.connect(() => {
            controller.resultsClosed()
            // The closing page held the focus until now.
            Qt.callLater(() => { if (screen.visible) field.forceActiveFocus() })
        })
    }

    Keys.onEscapePressed: event => {
        // Escape leaves search mode; outside it the key is not ours.
        if (controller.isSearchMode) { controller.exitSearchMode(); event.accepted = true }
        else event.accepted = false
    }

    Item {
        id: column
        width: screen.contentWidth
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom

        Label {
            id: title
            objectName: "searchTitle"
            visible: !controller.isSearchMode
            // Anchored, not placed: the title starts where the page reads from.
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.topMargin: 20
            height: !controller.isSearchMode ? implicitHeight : 0
            text: S.search
            textFormat: Text.PlainText
            color: screen.textColor
            font.pixelSize: 28
            font.weight: Font.Bold
        }

        RowLayout {
            id: bar
            anchors.top: title.bottom
            anchors.topMargin: controller.isSearchMode ? 20 : 16
            width: parent.width
            spacing: 12

            Rectangle {
                id: box
                objectName: "searchBox"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                radius: 22
                color: screen.boxColor
                border.width: field.activeFocus ? 1 : 0
                border.color: "#52C8FF"

                Label {
                    objectName: "searchHint"
                    visible: !controller.isSearchMode && field.text === ""
                    anchors.left: parent.left
                    anchors.leftMargin: 18
                    anchors.right: icon.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.searchInputHint
                    textFormat: Text.PlainText
                    color: screen.mutedColor
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                TextField {
                    id: field
                    objectName: "searchField"
                    // Shown outside search mode too, so it can hold the focus under the hint.
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.right: icon.left
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: controller.isSearchMode ? S.searchInputHintTyping : ""
                    // A Latin keyword in a mirrored field starts at the reading edge too.
                    horizontalAlignment: TextInput.AlignLeft
                    placeholderTextColor: screen.mutedColor
                    color: screen.textColor
                    font.pixelSize: 15
                    background: null
                    inputMethodHints: Qt.ImhNoPredictiveText
                    // Outside search mode Enter starts it, as a press on the box does.
                    onAccepted: controller.isSearchMode ? controller.submit(text) : controller.enterSearchMode()
                    onTextEdited: if (!controller.isSearchMode && text !== "") controller.enterSearchMode()
                    Keys.onEscapePressed: event => {
                        // Outside search mode Escape is the shell's back.
                        if (!controller.isSearchMode) { event.accepted = false; return }
                        controller.exitSearchMode()
                        event.accepted = true
                    }
                    // The whole box is the field's press area, so the field Tab stops on owns it.
                    MouseArea {
                        objectName: "searchBoxTapArea"
                        x: -field.x
                        y: -field.y
                        width: box.width
                        height: box.height
                        enabled: !controller.isSearchMode
                        cursorShape: Qt.IBeamCursor
                        onClicked: controller.enterSearchMode()
                    }
                }
                DacTintedIcon {
                    id: icon
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22; height: 22
                    source: "qrc:/Vessany/assets/images/tabs/tab_search.svg"
                    tint: screen.mutedColor
                }
            }
            Button {
                objectName: "searchCancel"
                visible: controller.isSearchMode
                flat: true
                text: S.cancel
                font.pixelSize: 15
                palette.buttonText: screen.textColor
                onClicked: controller.exitSearchMode()
            }
        }

        // Made only while the history loads: a hidden BusyIndicator would still run its fade-out,
        // and the history is usually read in the same turn it starts.
        Loader {
            anchors.centerIn: parent
            active: controller.isLoading
            sourceComponent: BusyIndicator { objectName: "searchLoading"; running: visible }
        }

        Column {
            objectName: "searchEmptyView"
            visible: !controller.isLoading && controller.history.length === 0
            anchors.centerIn: parent
            width: parent.width
            spacing: 10
            DacTintedIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 56; height: 56
                source: "qrc:/Vessany/assets/images/tabs/tab_search.svg"
                tint: "#52C8FF"
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.emptyStateTitleSearchMusic
                textFormat: Text.PlainText
                color: screen.textColor
                font.pixelSize: 18
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.emptyStateSubtitleSearchFeatures
                textFormat: Text.PlainText
                color: screen.mutedColor
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }

        Item {
            id: historyHeader
            visible: !controller.isLoading && controller.history.length > 0
            anchors.top: bar.bottom
            anchors.topMargin: 24
            width: parent.width
            height: 36
            Label {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: S.searchHistory
                textFormat: Text.PlainText
                color: screen.textColor
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            ToolButton {
                objectName: "searchClearAll"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40
                ToolTip.visible: hovered && !clearDialog.visible  // not over the question it asks
                ToolTip.text: S.dialogTitleClearSearchHistory
                onClicked: clearDialog.open()
                DacTintedIcon {
                    anchors.centerIn: parent
                    width: 20; height: 20
                    source: "qrc:/Vessany/assets/images/search/icon_delete.svg"
                    tint: screen.mutedColor
                }
            }
        }

        ListView {
            id: list
            objectName: "searchHistoryList"
            visible: historyHeader.visible
            anchors.top: historyHeader.bottom
            anchors.topMargin: 4
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: controller.history
            // Room for the shell's bottom chrome.
            footer: Item { width: 1; height: 132 }
            delegate: ItemDelegate {
                id: row
                required property string modelData
                required property int index
                objectName: "searchHistoryRow" + index
                width: list.width
                height: 48
                // A keyword searches again: a Tab stop before its delete button.
                focusPolicy: Qt.TabFocus
                FocusRing { }
                onClicked: controller.openKeyword(modelData)
                contentItem: RowLayout {
                    spacing: 12
                    DacTintedIcon {
                        Layout.preferredWidth: 18; Layout.preferredHeight: 18
                        source: "qrc:/Vessany/assets/images/search/icon_history.svg"
                        tint: screen.mutedColor
                    }
                    RowText {
                        objectName: "searchHistoryKeyword"
                        Layout.fillWidth: true
                        text: row.modelData
                        color: screen.textColor
                        font.pixelSize: 15
                    }
                    ToolButton {
                        objectName: "searchHistoryDelete" + row.index
                        Layout.preferredWidth: 36; Layout.preferredHeight: 36
                        ToolTip.visible: hovered
                        ToolTip.text: S.delete
                        onClicked: controller.deleteKeyword(row.modelData)
                        DacTintedIcon {
                            anchors.centerIn: parent
                            width: 18; height: 18
                            source: "qrc:/Vessany/assets/images/search/icon_close.svg"
                            tint: screen.mutedColor
                        }
                    }
                }
                background: Rectangle {
                    color: row.hovered ? screen.boxColor : "transparent"
                    radius: 8
                }
            }
        }
    }

    AppConfirmationDialog {
        id: clearDialog
        objectName: "searchClearDialog"
        confirmationKind: AppConfirmationDialog.Destructive
        title: S.dialogTitleClearSearchHistory
        confirmLabel: S.confirm
        cancelKey: "searchClearCancel"
        confirmKey: "searchClearConfirm"
        onAnswered: confirmed => { if (confirmed) controller.clearAll() }
    }

    Rectangle {
        id: snack
        objectName: "searchSnackBar"
        property bool failure: false
        property alias text: snackText.text
        parent: Overlay.overlay
        z: 1000
        visible: snackTimer.running
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        anchors.bottom: parent ? parent.bottom : undefined
        anchors.bottomMargin: 140
        width: parent ? Math.min(520, parent.width - 32) : 520
        height: snackText.implicitHeight + 24
        radius: 8
        color: failure ? "#D32F2F" : "#323232"
        Label {
            id: snackText
            anchors.fill: parent
            anchors.margins: 12
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
        }
        Timer { id: snackTimer; interval: 2000 }
    }
}
