import QtQuick
import QtQuick.Controls
import Vessany

// The lyrics page's manual lyric search: the search sheet with the song and
// artist inputs, a loading dialog while the player searches, then either the
// result sheet (a tap on a card applies it) or the no-result sheet.
Item {
    id: root
    required property LyricsPageController page
    readonly property alias controller: search

    function openSearch() {
        search.open()
        searchSheet.open()
    }

    LyricSearchController {
        id: search
        page: root.page
        localeName: S.localeName
        onOpeningChanged: {
            songRow.field.text = search.initialTitle
            artistRow.field.text = search.initialArtist
        }
        onInputsRestored: (song, artist) => { songRow.field.text = song; artistRow.field.text = artist }
        onMessage: (message) => ToastUtils.show(message === LyricSearchController.PleaseInputSongOrArtist
                                                ? S.lyricsPleaseInputSongOrArtist
                                                : message === LyricSearchController.SearchFailedRetry
                                                  ? S.lyricsSearchFailedRetry : S.noLyrics)
        onAiSearchFinished: notFoundSheet.close()
        onResultsReady: { searchSheet.close(); resultSheet.open() }
        onNotFound: (song, artist) => {
            searchSheet.close()
            notFoundSheet.song = song
            notFoundSheet.artist = artist
            notFoundSheet.open()
        }
        onApplyFailed: (reason) => ToastUtils.show(reason.length > 0 ? reason : S.lyricsSearchFailedRetry)
    }

    component Sheet: Drawer {
        id: searchSheet
        // Followed: the back key closes it before the page under it.
        Component.onCompleted: RootPopupRouteProvider.follow(searchSheet)
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        width: parent ? parent.width : 0
        modal: true
        interactive: true
        dragMargin: 0  // opened by its buttons only, never from the window's edge
        Overlay.modal: ModalVeil {}
        background: Rectangle {
            color: "#1C1F24"
            radius: 20
            Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 20; color: parent.color }
        }
    }
    component CloseButton: AbstractButton {
        width: 32; height: 32
        contentItem: Text {
            text: "\u2715"
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
    component WideButton: AbstractButton {
        id: wide
        property color fill: "#52C8FF"
        property color ink: "#081721"
        property real letterSpacing: 0
        height: 52
        background: Rectangle { radius: 26; color: wide.fill; opacity: wide.enabled ? 1 : 0.5 }
        contentItem: Text {
            text: wide.text
            color: wide.ink
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.letterSpacing: wide.letterSpacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    component InputRow: Row {
        id: inputRow
        property string label
        property alias field: input
        property string hint
        readonly property real labelWidth: labelMetrics.advanceWidth
        // Both rows' fields start at one edge.
        property real labelColumn: labelWidth
        TextMetrics { id: labelMetrics; text: inputRow.label; font.pixelSize: 15 }
        width: parent.width
        height: 40
        spacing: 12
        Text {
            width: Math.max(36, Math.min(72, inputRow.labelColumn))
            anchors.verticalCenter: parent.verticalCenter
            text: inputRow.label
            color: "white"
            font.pixelSize: 15
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        TextField {
            id: input
            width: parent.width - x
            height: 40
            placeholderText: inputRow.hint
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            color: "white"
            font.pixelSize: 15
            rightPadding: clear.visible ? 36 : 12
            leftPadding: 12
            topPadding: 0
            bottomPadding: 0
            verticalAlignment: TextInput.AlignVCenter
            background: Rectangle { radius: 8; color: "#2A2E35" }
            AbstractButton {
                id: clear
                visible: input.text.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24
                contentItem: Text {
                    text: "\u2715"
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: input.clear()
            }
        }
    }

    Sheet {
        id: searchSheet
        objectName: "lyrics-search-sheet"
        height: Math.min(content.implicitHeight + 48, parent ? parent.height * 0.9 : 0)
        Column {
            id: content
            x: (parent.width - width) / 2
            y: 8
            width: Math.min(parent.width - 40, 640)
            spacing: 0
            Item {
                width: parent.width
                height: 48
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: S.lyricsSearchNetworkTitle
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                }
                CloseButton {
                    objectName: "lyrics-search-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: searchSheet.close()
                }
            }
            Item { width: 1; height: 14 }
            InputRow {
                id: songRow
                labelColumn: Math.max(songRow.labelWidth, artistRow.labelWidth)
                label: S.lyricsInputSongLabel
                hint: S.lyricsInputSongHint
            }
            Item { width: 1; height: 10 }
            InputRow {
                id: artistRow
                labelColumn: Math.max(songRow.labelWidth, artistRow.labelWidth)
                label: S.lyricsInputArtistLabel
                hint: S.lyricsInputArtistHint
            }
            Item { width: 1; height: 10 }
            Row {
                width: parent.width
                height: 32
                spacing: 16
                AbstractButton {
                    objectName: "lyrics-search-restore"
                    height: 32
                    width: contentItem.implicitWidth
                    onClicked: search.restoreSeed()
                    contentItem: Text {
                        text: S.lyricsRestoreOriginalInfo
                        color: "#52C8FF"
                        font.pixelSize: 14
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                CheckBox {
                    id: syncBox
                    objectName: "lyrics-search-sync"
                    visible: search.supportsSyncSongInfo
                    height: 32
                    checked: search.syncSongInfo
                    onToggled: search.syncSongInfo = checked
                    text: S.lyricsSyncSongInfo
                    contentItem: Text {
                        leftPadding: syncBox.indicator.width + 6
                        text: syncBox.text
                        color: "white"
                        font.pixelSize: 14
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
            Item { width: 1; height: 16 }
            WideButton {
                objectName: "lyrics-search-button"
                width: parent.width
                text: S.lyricsSearchButton
                letterSpacing: 2
                onClicked: search.search(songRow.field.text, artistRow.field.text)
            }
        }
    }

    // The player searches: nothing else can be pressed meanwhile.
    AppPopup {
        id: searchLoading
        objectName: "lyrics-search-loading"
        visible: search.searching || search.aiSearching
        modal: true
        closePolicy: Popup.NoAutoClose
        anchors.centerIn: parent
        width: 96; height: 96
        background: Rectangle { radius: 16; color: "#2A2E35" }
        contentItem: BusyIndicator { running: visible && searchLoading.opened }
    }

    Sheet {
        id: resultSheet
        objectName: "lyrics-search-result-sheet"
        height: Math.min(510, parent ? parent.height * 0.9 : 0)
        Item {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            Item {
                id: resultHeader
                width: parent.width
                height: 48
                y: 8
                Text {
                    objectName: "lyrics-search-result-title"
                    width: parent.width - 40
                    anchors.verticalCenter: parent.verticalCenter
                    text: search.resultTitle
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                CloseButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: resultSheet.close()
                }
            }
            Text {
                id: resultHint
                objectName: "lyrics-search-result-hint"
                anchors.top: resultHeader.bottom
                width: parent.width
                text: S.message("lyricsSearchResultHint", [search.resultCount], S.localeName)
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
            ListView {
                objectName: "lyrics-search-results"
                anchors { top: resultHint.bottom; topMargin: 12; left: parent.left; right: parent.right; bottom: parent.bottom }
                clip: true
                spacing: 12
                model: search.results
                delegate: AbstractButton {
                    id: card
                    objectName: "lyrics-search-result-" + index
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    height: 84
                    onClicked: {
                        resultSheet.close()
                        search.apply(index)
                    }
                    background: Rectangle { radius: 8; color: "#2A2E35" }
                    Column {
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 12
                        spacing: 4
                        Row {
                            spacing: 8
                            width: card.width - 28
                            Text {
                                width: Math.min(implicitWidth, parent.width - chip.width - 8)
                                text: card.modelData.title
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Rectangle {
                                id: chip
                                objectName: "lyrics-search-result-tag-" + card.index
                                readonly property bool grey: card.modelData.greyTag
                                readonly property string text: {
                                    switch (card.modelData.tag) {
                                    case "label": return card.modelData.label
                                    case "synced": return S.lyricsTagSynced
                                    case "static": return S.lyricsTagStatic
                                    case "ai": return "AI"
                                    }
                                    return S.lyricsTagCandidate
                                }
                                width: chipText.implicitWidth + 12
                                height: 18
                                radius: 4
                                color: grey ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(1, 0.75, 0.2, 0.18)
                                Text {
                                    id: chipText
                                    anchors.centerIn: parent
                                    text: chip.text
                                    textFormat: Text.PlainText
                                    color: chip.grey ? "#A6ACB6" : "#FFC233"
                                    font.pixelSize: 11
                                }
                            }
                        }
                        Text {
                            width: card.width - 28
                            text: card.modelData.artist
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.7)
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "lyrics-search-result-description-" + card.index
                            width: card.width - 28
                            text: {
                                switch (card.modelData.description) {
                                case "own": return card.modelData.descriptionText
                                case "aiGenerated": return S.lyricsDescAiGenerated
                                case "candidateId": return S.message("lyricsDescCandidateId", [card.modelData.descriptionText], S.localeName)
                                }
                                return S.lyricsDescCandidateFallback
                            }
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.45)
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }
    }

    Sheet {
        id: notFoundSheet
        objectName: "lyrics-search-not-found-sheet"
        property string song
        property string artist
        height: 189 + 24
        Column {
            x: 20
            y: 24
            width: parent.width - 40
            spacing: 12
            Text {
                objectName: "lyrics-search-not-found-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                // English and Spanish word it as their own short form.
                text: S.localeName.startsWith("en") || S.localeName.startsWith("es") ? S.noSearchResult : S.searchNoResults
                color: "white"
                font.pixelSize: 20
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: S.lyricsNoSearchResultDescription
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 20 }
            Row {
                width: parent.width
                spacing: 12
                WideButton {
                    objectName: "lyrics-search-back-to-edit"
                    width: (parent.width - parent.spacing) / 2
                    text: S.lyricsBackToModify
                    fill: "#2A2E35"
                    ink: "white"
                    onClicked: {
                        notFoundSheet.close()
                        search.reopen(notFoundSheet.song, notFoundSheet.artist)
                        searchSheet.open()
                    }
                }
                WideButton {
                    objectName: "lyrics-search-ai-use"
                    width: (parent.width - parent.spacing) / 2
                    text: S.lyricsUse
                    onClicked: search.aiSearch(notFoundSheet.song, notFoundSheet.artist)
                }
            }
        }
    }
}
