import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The lyrics view of the now-playing page, over the player's own background:
// the song card (portrait) or the cover column (landscape), the lyric list
// following playback with its current line held at the focus anchor, the
// preview a drag shows with its seek button, and the action bar. A tap that
// no button takes closes the lyrics.
Item {
    id: page
    objectName: "lyrics-page"

    // The now-playing page's controller: title, artist, favourite, more.
    property MusicScreenController screenController
    property string coverSource
    // Where the player's cover sits, in this page's coordinates.
    property rect coverRect: Qt.rect(16, 24, 82, 82)
    property bool landscape: false
    // The list is scrolled to its top: the now-playing page may then be pulled down.
    readonly property bool scrollAtTop: view.contentY <= 0.5
    readonly property alias controller: lyrics
    readonly property real scaleFactor: Math.max(1, Math.min(2, width / 375))
    readonly property real horizontalInset: width / 402 * 20

    signal closeRequested()
    signal favoriteRequested()
    signal moreRequested()

    LyricsPageController {
        id: lyrics
        objectName: "lyrics-page-controller"
        music: MusicProvider
        lyrics: DeviceLyricSource
        active: page.visible && page.Window.window !== null
                && page.Window.window.visibility !== Window.Minimized
                && page.Window.window.visibility !== Window.Hidden
        viewportWidth: view.width
        viewportHeight: view.height
        fontFamily: Qt.application.font.family
        creditLabels: [S.lyricist, S.composer]
        onSeekRequested: (positionMs) => seeker.seekToLyricPositionFromQml(positionMs)
        onSeekFailed: ToastUtils.show(S.lyricsSeekFailed)
        onDeepSearchFailed: (message) => ToastUtils.show(message.length > 0 ? message : S.lyricsSearchFailedRetry)
        onRealignRequested: if (focusTransition.followScroll) focusTransition.refocus()
        // A new layout starts afresh, its focused line put in place.
        onLayoutChanged: Qt.callLater(focusTransition.reset)
    }
    // Moves the emphasis to the focused line and scrolls the list there in step.
    LyricFocusTransition {
        id: focusTransition
        objectName: "lyrics-focus-transition"
        motion: MotionPreference
        list: view
        focusedIndex: lyrics.hasLines ? lyrics.focusedIndex : -1
        // The trailing space lets every line reach the anchor.
        targetOffset: (lyrics.layoutRevision, Math.max(0, lyrics.offsetFor(lyrics.focusedIndex)))
        followScroll: view.visible && !view.userMoving && !lyrics.previewDragging
                      && (lyrics.autoScroll || lyrics.previewShown)
        onRestartRequested: focusAnimation.restart()
        onStopRequested: focusAnimation.stop()
    }
    NumberAnimation {
        id: focusAnimation
        objectName: "lyrics-focus-animation"
        target: focusTransition
        property: "progress"
        from: 0
        to: 1
        // The curve is the transition's own.
        duration: focusTransition.duration
    }
    // Seeks for the preview's play button, as the seek bar does.
    PlayerProgressController {
        id: seeker
        music: MusicProvider
        commands: DevicePlayerTransportCommands
        link: DeviceCurrentPlayerLink
        onLyricSeekFinished: (accepted) => lyrics.seekFinished(accepted)
    }
    // The playing streaming song's karaoke, read again on a return to the foreground.
    LyricKaraokeController {
        id: karaoke
        objectName: "lyrics-karaoke-controller"
        page: lyrics
        inForeground: Qt.application.state !== Qt.ApplicationSuspended && Qt.application.state !== Qt.ApplicationHidden
        onSheetRequested: karaokeSheet.open()
        onSwitchFailed: ToastUtils.show(S.karaokeSwitchFailed)
        onVolumeFailed: ToastUtils.show(S.karaokeVolumeFailed)
    }
    KaraokeControlSheet { id: karaokeSheet; karaoke: page.karaokeController }
    readonly property alias karaokeController: karaoke
    // After the first frame, like the player's own reads.
    Component.onCompleted: Qt.callLater(() => { lyrics.start(); karaoke.start() })

    TapHandler { onTapped: page.closeRequested() }

    // The page starts under the player's top bar; landscape keeps 40 at the
    // sides and at least 24 below.
    readonly property var geometry: lyrics.landscapeGeometry(width - 80, height - 24)

    // Portrait: the song card where the player's cover was.
    Item {
        id: card
        objectName: "lyrics-song-info-card"
        visible: !page.landscape
        x: page.coverRect.x
        y: page.coverRect.y
        width: page.width - x - page.horizontalInset
        height: 82
        PlayerAlbumCover {
            objectName: "lyrics-page-cover"
            size: 82
            radius: page.scaleFactor * 6
            source: page.coverSource
        }
        Column {
            x: 82 + page.scaleFactor * 12
            width: parent.width - x - settingsButton.width - searchButton.width - 40 - (aiNoticeButton.visible ? aiNoticeButton.width + 20 : 0)
            spacing: 4
            Text {
                objectName: "lyrics-song-title"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: page.screenController ? page.screenController.title : ""
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 16
                lineHeight: 1.1
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "lyrics-song-artist"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: page.screenController ? page.screenController.artist : ""
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 14
                lineHeight: 1.1
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    // The player's lyric settings, from the card's right end.
    AbstractButton {
        id: settingsButton
        objectName: "lyrics-song-info-settings-button"
        // Landscape has no card: the button sits above the lyrics' right end.
        x: page.landscape ? page.width - 40 - width : card.x + card.width - width
        y: page.landscape ? 4 : card.y + (card.height - height) / 2
        z: 1
        width: 32; height: 32
        ToolTip.text: S.lyricsAiSettingsTitle
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: settingsSheet.open()
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/icon_lyrics_settings.svg"
            sourceSize: Qt.size(48, 48)
            width: 24; height: 24
            anchors.centerIn: parent
        }
    }
    LyricSettingsSheet { id: settingsSheet; page: lyrics }

    // The player's manual lyric search, left of the settings; dimmed for a
    // streaming app's track, where the player may know its lyrics better.
    AbstractButton {
        id: searchButton
        objectName: "lyrics-song-info-search-button"
        x: settingsButton.x - 20 - width
        y: settingsButton.y
        z: 1
        width: 32; height: 32
        opacity: lyricSearch.controller.localSource ? 1 : page.landscape ? 0.65 : 0.3
        ToolTip.text: S.lyricsSearchNetworkTitle
        ToolTip.visible: hovered
        ToolTip.delay: 600
        Accessible.name: S.lyricsSearchNetworkTitle
        onClicked: lyricSearch.openSearch()
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/icon_lyrics_search.svg"
            sourceSize: Qt.size(48, 48)
            width: 24; height: 24
            anchors.centerIn: parent
        }
    }
    LyricSearchSheet { id: lyricSearch; page: lyrics }

    // Shown while AI lyrics are on screen: what they are.
    AbstractButton {
        id: aiNoticeButton
        objectName: "lyrics-ai-notice-button"
        visible: lyrics.aiLyric && !page.landscape
        x: searchButton.x - 20 - width
        y: searchButton.y
        z: 1
        width: 32; height: 32
        ToolTip.text: S.lyricsAiDisclaimerTitle
        ToolTip.visible: hovered
        ToolTip.delay: 600
        Accessible.name: S.lyricsAiDisclaimerTitle
        onClicked: aiNotice.open()
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/icon_lyrics_ai.svg"
            sourceSize: Qt.size(48, 48)
            width: 24; height: 24
            anchors.centerIn: parent
        }
    }
    LyricsAiNoticeSheet { id: aiNotice }

    // Landscape: the cover column on the left.
    Column {
        id: coverColumn
        objectName: "lyrics-landscape-cover-column"
        visible: page.landscape
        x: 40
        width: page.geometry.coverColumn
        Item { width: 1; height: page.geometry.topSpace }
        PlayerAlbumCover {
            anchors.horizontalCenter: parent.horizontalCenter
            size: page.geometry.coverSize
            radius: 6
            source: page.coverSource
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: page.screenController ? page.screenController.title : ""
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { width: 1; height: 4 }
        Text {
            width: parent.width
            text: page.screenController ? page.screenController.artist : ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // The lyric area and the action bar under it.
    Item {
        id: lyricArea
        x: page.landscape ? 40 + page.geometry.coverColumn + 48 : page.horizontalInset
        y: page.landscape ? 0 : card.y + card.height + 32
        width: page.landscape ? page.width - x - 40 : page.width - 2 * page.horizontalInset
        height: actionBar.y - y

        Column {
            objectName: "lyrics-loading"
            visible: lyrics.loading
            anchors.centerIn: parent
            spacing: page.scaleFactor * 12
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: visible
                Material.accent: "white"
            }
            Text { text: S.lyricsLoading; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 14 }
        }
        Text {
            objectName: "lyrics-empty-text"
            visible: !lyrics.loading && !lyrics.hasLines
            anchors.centerIn: parent
            text: lyrics.loadState === "error" ? S.lyricsSearchFailedRetry : S.noLyrics
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 14
        }

        Flickable {
            id: view
            objectName: "lyrics-text-viewport"
            anchors.fill: parent
            visible: !lyrics.loading && lyrics.hasLines
            interactive: visible
            clip: true
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            flickDeceleration: 4000
            // Text fades out near both edges (the outer 12 %), a row at a time
            // by where its middle stands: both renderers draw an opacity.
            function edgeFade(rowY, rowHeight) {
                const middle = rowY + rowHeight / 2 - contentY
                const band = height * 0.12
                return band > 0 ? Math.max(0, Math.min(1, middle / band, (height - middle) / band)) : 1
            }

            property bool userMoving: false
            onDraggingChanged: {
                if (dragging) {
                    userMoving = true
                    lyrics.previewDragStarted(contentY)
                } else if (!flicking) {
                    userMoving = false
                    lyrics.previewDragEnded()
                }
            }
            onFlickEnded: if (userMoving) { userMoving = false; lyrics.previewDragEnded() }
            onContentYChanged: if (userMoving) lyrics.previewDragMoved(contentY)


            Column {
                id: column
                width: view.width
                // The list takes the press, so a tap on the lines closes the lyrics here.
                TapHandler { onTapped: page.closeRequested() }
                Item { width: 1; height: lyrics.leadingSpace }
                Repeater {
                    model: lyrics.credits
                    Item {
                        width: column.width
                        height: (lyrics.layoutRevision, lyrics.creditHeight(index) + 32)
                        opacity: view.edgeFade(y, height)
                        Text {
                            objectName: "lyrics-credit-" + index
                            horizontalAlignment: Text.AlignLeft
                            width: parent.width
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: Qt.rgba(1, 1, 1, 0.4)
                            font.pixelSize: 16
                            lineHeightMode: Text.FixedHeight
                            lineHeight: 19
                        }
                    }
                }
                Repeater {
                    id: lineRepeater
                    model: lyrics.lines
                    Item {
                        id: row
                        readonly property bool last: index === lineRepeater.count - 1
                        readonly property real emphasis: (focusTransition.frame, focusTransition.weightOf(index))
                        width: column.width
                        height: (lyrics.layoutRevision, lyrics.heightFor(index, emphasis) + (last ? 0 : 32))
                        opacity: view.edgeFade(y, height)
                        LyricFocusText {
                            width: parent.width
                            height: (lyrics.layoutRevision, lyrics.heightFor(index, row.emphasis))
                            text: modelData
                            key: "lyrics-line-" + index
                            emphasis: row.emphasis
                            singleLine: (lyrics.layoutRevision, lyrics.singleLine(index))
                            transition: focusTransition
                        }
                    }
                }
                Item {
                    width: 1
                    height: (lyrics.layoutRevision, lyrics.trailingSpace((focusTransition.frame, focusTransition.weightOf(lineRepeater.count - 1))))
                }
            }
        }

        // The preview row under the previewed line: its time, guide lines and the seek button.
        Item {
            id: previewRow
            objectName: "lyrics-preview-overlay"
            readonly property int line: lyrics.previewIndex
            visible: view.visible && lyrics.previewShown && line >= 0 && line < lyrics.lines.length
            width: parent.width
            height: page.scaleFactor * 32
            y: {
                const anchor = view.height * 153 / 541
                const d = Math.max(-32, Math.min(32, lyrics.offsetFor(line) - view.contentY))
                return lyrics.layoutRevision, anchor + lyrics.heightFor(line, 1) + 16 + d - height / 2
            }
            Text {
                objectName: "lyrics-preview-time"
                horizontalAlignment: Text.AlignLeft
                width: page.scaleFactor * 46
                anchors.verticalCenter: parent.verticalCenter
                text: lyrics.previewTimeText
                color: Qt.rgba(1, 1, 1, 0.86)
                font.pixelSize: page.scaleFactor * 11
                font.weight: Font.Medium
            }
            Rectangle {
                x: page.scaleFactor * 46
                width: (parent.width - x - gap.width - seekSlot.width) / 2
                height: 1
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(1, 1, 1, 0.42) }
                }
            }
            Item {
                id: gap
                width: Math.max(112, Math.min(180, page.scaleFactor * 132))
                height: 1
                x: (parent.width - seekSlot.width + page.scaleFactor * 46 - width) / 2
            }
            Rectangle {
                x: gap.x + gap.width
                width: parent.width - x - seekSlot.width
                height: 1
                anchors.verticalCenter: parent.verticalCenter
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(1, 1, 1, 0.42) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Item {
                id: seekSlot
                width: seeker.seekable ? page.scaleFactor * 40 : 0
                height: parent.height
                anchors.right: parent.right
                AbstractButton {
                    id: seekButton
                    objectName: "lyrics_preview_seek_button"
                    visible: seeker.seekable
                    width: page.scaleFactor * 32
                    height: width
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.text: S.lyricsSeekToSelected
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    Accessible.name: S.lyricsSeekToSelected
                    onClicked: lyrics.seekToPreview()
                    background: Rectangle { radius: width / 2; color: "white" }
                    contentItem: Canvas {
                        // A rounded play arrow.
                        onPaint: {
                            const ctx = getContext("2d")
                            ctx.reset()
                            const s = width
                            ctx.fillStyle = "#081721"
                            ctx.lineJoin = "round"
                            ctx.lineWidth = s * 0.08
                            ctx.strokeStyle = "#081721"
                            ctx.beginPath()
                            ctx.moveTo(s * 0.38, s * 0.3)
                            ctx.lineTo(s * 0.72, s * 0.5)
                            ctx.lineTo(s * 0.38, s * 0.7)
                            ctx.closePath()
                            ctx.fill()
                            ctx.stroke()
                        }
                    }
                }
            }
        }
    }

    // Favourite and more, bottom right.
    Row {
        id: actionBar
        objectName: "lyrics-action-bar"
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: page.height - 37 - height
        height: 28
        spacing: 28
        AbstractButton {
            objectName: "lyrics_favorite_action_icon"
            width: 28; height: 28
            enabled: page.screenController !== null && page.screenController.favoriteEnabled
            opacity: enabled ? 1 : 0.3
            ToolTip.text: S.favorites
            ToolTip.visible: hovered
            ToolTip.delay: 600
            onClicked: page.favoriteRequested()
            contentItem: Image {
                objectName: "lyrics_favorite_glyph"
                source: page.screenController && page.screenController.isFavorite
                        ? "qrc:/Vessany/assets/images/svg/icon_player_heart_filled.svg"
                        : "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                sourceSize: Qt.size(56, 56)
                width: 24; height: 24
                anchors.centerIn: parent
            }
        }
        AbstractButton {
            objectName: "lyrics_karaoke_button"
            visible: karaoke.available
            width: 28; height: 28
            ToolTip.text: S.karaokeTitle
            ToolTip.visible: hovered
            ToolTip.delay: 600
            Accessible.name: S.karaokeTitle
            // Inert while the player switches or sets the level.
            onClicked: if (!karaoke.busy) karaoke.showControls()
            contentItem: Item {
                objectName: "lyrics_karaoke_action_icon"
                TintedIcon {
                    objectName: "lyrics-karaoke-glyph"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_lyrics_karaoke.svg"
                    width: 28; height: 28
                    anchors.centerIn: parent
                    tint: karaoke.effectiveMode === "original" ? "white" : "#52C8FF"
                }
            }
        }
        AbstractButton {
            objectName: "lyrics_more_action_icon"
            visible: page.screenController !== null && page.screenController.moreVisible
            width: 28; height: 28
            enabled: page.screenController !== null && page.screenController.moreEnabled
            opacity: enabled ? 1 : 0.3
            ToolTip.text: S.more
            ToolTip.visible: hovered
            ToolTip.delay: 600
            onClicked: page.moreRequested()
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/svg/icon_player_more.svg"
                sourceSize: Qt.size(56, 56)
                width: 28; height: 28
                anchors.centerIn: parent
            }
        }
    }
}
