import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// The DAC's now-playing page: header, artwork, title and artist, the format,
// the progress with seeking, the transport and the volume, from the DAC provider.
Rectangle {
    id: page
    objectName: "dacPlayerScreen"
    color: "#0B0B0D"
    readonly property alias controller: controller
    readonly property color accent: "#2A73FF"
    readonly property real margin: width < 600 ? 20 : 48
    // A low window gives way in order: the artwork shrinks to its least, then
    // the gaps, then the column scrolls; the controls and letters keep their size.
    readonly property real gapMost: 14
    readonly property real gapLeast: 6
    readonly property real artLeast: 72
    readonly property real artMost: Math.min(width - 2 * margin, height * 0.4, 420)
    readonly property real columnPadding: 16
    // The rows under the artwork at their own heights, the gaps between them left out.
    readonly property real controlsHeight: {
        let sum = 0
        for (let i = 0; i < controls.visibleChildren.length; ++i) sum += controls.visibleChildren[i].height
        return sum
    }
    readonly property real room: Math.max(0, scroller.height - 2 * columnPadding - controlsHeight)
    readonly property int gaps: controls.visibleChildren.length
    readonly property real artSize: Math.max(Math.min(artMost, artLeast), Math.min(artMost, room - gaps * gapMost))
    readonly property real gap: gaps === 0 ? gapMost
                                           : Math.max(gapLeast, Math.min(gapMost, (room - artSize) / gaps))

    DacPlayerController {
        id: controller
        dac: DacDeviceProvider
        dacPlayback: DacPlaybackProvider
        dacVolume: DacVolumeProvider
        music: MusicProvider
        localeName: S.localeName
    }

    readonly property PageNavigation navigation: PageNavigation { page: page }
    // Escape and the mouse's back button reach the page through its navigator.
    function handleBack() { navigation.back() }
    function leave() { navigation.back() }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: page.margin; rightMargin: page.margin; topMargin: 12 }
        height: 48
        AbstractButton {
            objectName: "dacPlayerBackButton"
            anchors { left: parent.left; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: S.back
            background: Rectangle { radius: 20; color: parent.hovered || parent.visualFocus ? "#26FFFFFF" : "transparent" }
            contentItem: DacTintedIcon { source: "qrc:/Vessany/assets/images/svg/dac_chevron_down.svg"; tint: "white" }
            onClicked: page.leave()
        }
        // The streaming service's logo, else what the DAC names as its source.
        Image {
            objectName: "dacPlayerLogo"
            anchors.centerIn: parent
            visible: controller.logo !== ""
            height: 28
            width: 120
            fillMode: Image.PreserveAspectFit
            sourceSize: Qt.size(240, 56)
            source: controller.logo !== "" ? "qrc:/Vessany/assets/images/svg/" + controller.logo : ""
        }
        Text {
            objectName: "dacPlayerHeaderText"
            anchors.centerIn: parent
            visible: controller.logo === "" && text !== ""
            text: controller.headerText
            textFormat: Text.PlainText
            color: "#C8C9CC"
            font.pixelSize: 15
        }
    }

    Flickable {
        id: scroller
        objectName: "dacPlayerColumn"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        contentHeight: column.height + 2 * page.columnPadding
        interactive: contentHeight > height + 1
        boundsBehavior: Flickable.StopAtBounds
        clip: interactive

        Column {
            id: column
            x: page.margin
            y: page.columnPadding
            width: scroller.width - 2 * page.margin
            spacing: page.gap

            Rectangle {
                objectName: "dacPlayerArtwork"
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.artSize; height: page.artSize
                radius: 16
                color: "#1C1D21"
                clip: true
                Image {
                    id: art
                    anchors.fill: parent
                    source: controller.artworkUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize: Qt.size(width * 2, height * 2)
                }
                Text {
                    anchors.centerIn: parent
                    visible: art.status !== Image.Ready
                    text: "\u266A"
                    color: "#55FFFFFF"
                    // A mark, not words: it shrinks with the artwork it stands for.
                    font.pixelSize: Math.min(72, parent.height * 0.6)
                }
            }
            // Everything under the artwork, at its own size: the gaps and the artwork are what give way.
            Column {
                id: controls
                width: parent.width
                spacing: page.gap
                Text {
                    objectName: "dacPlayerTitle"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    text: controller.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 22; font.weight: Font.Bold
                    elide: Text.ElideRight; maximumLineCount: 1
                }
                Text {
                    objectName: "dacPlayerArtist"
                    horizontalAlignment: Text.AlignLeft
                    width: parent.width
                    visible: text !== ""
                    text: controller.artist
                    textFormat: Text.PlainText
                    color: "#A0A1A5"
                    font.pixelSize: 16
                    elide: Text.ElideRight; maximumLineCount: 1
                }
                Row {
                    spacing: 8
                    visible: controller.badge !== "" || controller.formatText !== ""
                    Rectangle {
                        visible: controller.badge !== ""
                        width: badgeText.implicitWidth + 12; height: 20; radius: 4
                        color: "transparent"
                        border.color: page.accent
                        Text { id: badgeText; objectName: "dacPlayerBadge"; anchors.centerIn: parent; text: controller.badge; textFormat: Text.PlainText; color: page.accent; font.pixelSize: 11; font.weight: Font.Bold }
                    }
                    Text {
                        objectName: "dacPlayerFormat"
                        text: controller.formatText
                        textFormat: Text.PlainText
                        color: "#C8C9CC"
                        font.pixelSize: 13
                    }
                }
                Slider {
                    id: progress
                    objectName: "dacPlayerProgress"
                    width: parent.width
                    from: 0; to: 1
                    enabled: controller.seekEnabled
                    value: controller.progress
                    live: true
                    Material.accent: page.accent
                    onMoved: controller.dragProgress(value)
                    onPressedChanged: if (!pressed) controller.releaseProgress(value)
                }
                Item {
                    width: parent.width; height: 18
                    // Anchored to its edge, not placed at x 0, so it mirrors with the duration and the slider.
                    Text { objectName: "dacPlayerPosition"; anchors.left: parent.left; text: controller.positionText; color: "#A0A1A5"; font.pixelSize: 12 }
                    Text { anchors.right: parent.right; text: controller.durationText; color: "#A0A1A5"; font.pixelSize: 12 }
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 40
                    DacTransportButton {
                        objectName: "dacPrevButton"
                        glyph: "previous"
                        tip: S.previous
                        enabled: controller.canPrevious
                        onClicked: controller.previous()
                    }
                    DacTransportButton {
                        objectName: "dacPlayButton"
                        glyph: controller.playing ? "pause" : "play"
                        tip: controller.playing ? S.pause : S.play
                        big: true
                        onClicked: controller.togglePlay()
                    }
                    DacTransportButton {
                        objectName: "dacNextButton"
                        glyph: "next"
                        tip: S.next
                        enabled: controller.canNext
                        onClicked: controller.next()
                    }
                }
                DacVolumeBar {
                    objectName: "dacPlayerVolume"
                    width: parent.width
                    value: controller.volume
                    dbLabel: controller.dbLabel
                    muted: controller.muted
                    accent: page.accent
                    takesWheel: !scroller.interactive
                    onMuteTapped: controller.toggleMuted()
                    onMoved: v => controller.dragVolume(v)
                    onReleased: v => controller.commitVolume(v)
                }
            }
        }
    }
}
