import QtQuick
import QtQuick.Controls
import Vessany

// The whole introduction of a playlist or a singer: cover, name, tags, the
// saves and plays, and the text. Everything is handed to it.
Item {
    id: page
    objectName: introductionKind === "artist" ? "qq_music_artist_introduction_page" : "qq_music_playlist_introduction_page"
    property string screenName
    property string title
    property string description
    property string coverUrl
    property var tags: []
    // Shown when given and not negative (0 shows).
    property var favoriteCount
    property var listenCount
    property string introductionKind: "playlist"
    readonly property bool artist: introductionKind === "artist"
    readonly property real sc: QqMusicDisplay.designScale(width)
    readonly property var visibleTags: QqMusicDisplay.visibleTags(tags || [])
    readonly property bool hasFavoriteCount: typeof favoriteCount === "number" && favoriteCount >= 0
    readonly property bool hasListenCount: typeof listenCount === "number" && listenCount >= 0
    readonly property string shownDescription: description.trim()
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    function handleBack() { back() }
    function back() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }
    Component.onCompleted: ancestryProbe += 1

    Rectangle { anchors.fill: parent; color: "black" }
    QqMusicCoverGradient { id: coverColors; artwork: DeviceCoverArtworkSource; url: page.coverUrl }
    // The cover's colours once it gives them; the section's green-grey until then.
    CoverToBlackGradientBackground {
        objectName: "qq-introduction-background"
        anchors.fill: parent
        topColor: "#2C3A33"
        paletteColors: coverColors.colors
    }
    QqMusicDetailTopBar {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        onBackPressed: page.back()
    }
    Flickable {
        id: flick
        objectName: "qq-introduction-list"
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
        contentHeight: column.height + 10 * page.sc + 112 * page.sc
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        Column {
            id: column
            x: 20 * page.sc
            y: 10 * page.sc
            width: flick.width - 40 * page.sc
            QqMusicCover {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(260 * page.sc, column.width)
                height: width
                round: page.artist
                radius: 12 * page.sc
                source: QqMusicDisplay.coverSource(page.coverUrl)
                placeholder: page.artist ? "qrc:/Vessany/assets/images/svg/qq_music_default_artist_cover.svg"
                                         : "qrc:/Vessany/assets/images/svg/qq_music_default_cover.svg"
            }
            Item { width: 1; height: 16 * page.sc }
            Text {
                objectName: "qq-introduction-title"
                width: column.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: page.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24 * page.sc
                font.bold: true
            }
            Item { width: 1; height: 12 * page.sc; visible: page.visibleTags.length > 0 }
            Flow {
                id: tagFlow
                objectName: "qq-introduction-tags"
                visible: page.visibleTags.length > 0
                // Centred: as wide as its widest line.
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(column.width, tagsWidth.width)
                spacing: 16 * page.sc
                Repeater {
                    model: page.visibleTags
                    QqMusicIntroductionTag { required property string modelData; text: modelData; sc: page.sc }
                }
                Row {
                    id: tagsWidth
                    visible: false
                    spacing: tagFlow.spacing
                    Repeater {
                        model: page.visibleTags
                        QqMusicIntroductionTag { required property string modelData; text: modelData; sc: page.sc }
                    }
                }
            }
            Item { width: 1; height: 22 * page.sc; visible: page.hasFavoriteCount || page.hasListenCount }
            Text {
                objectName: "qq_music_playlist_introduction_favorite_count"
                visible: page.hasFavoriteCount
                text: page.hasFavoriteCount ? S.message("uiFavoriteCount", [QqMusicDisplay.compactCount(page.favoriteCount, S.localeName)], S.localeName) : ""
                color: "#D0D1D4"
                font.pixelSize: 14 * page.sc
            }
            Item { width: 1; height: 12 * page.sc; visible: page.hasFavoriteCount && page.hasListenCount }
            Text {
                objectName: "qq_music_playlist_introduction_listen_count"
                visible: page.hasListenCount
                text: page.hasListenCount ? S.message("uiPlayCount", [QqMusicDisplay.compactCount(page.listenCount, S.localeName)], S.localeName) : ""
                color: "#D0D1D4"
                font.pixelSize: 14 * page.sc
            }
            // By the text's own condition: `visible` reads false while a page covers this one, and the
            // gap would close under the user's place.
            Item { width: 1; height: 20 * page.sc; visible: page.shownDescription !== "" }
            Text {
                id: descriptionText
                objectName: "qq_music_playlist_introduction_description"
                visible: page.shownDescription !== ""
                width: column.width
                wrapMode: Text.Wrap
                lineHeight: 1.5
                text: page.shownDescription
                textFormat: Text.PlainText
                color: "#D0D1D4"
                font.pixelSize: 14 * page.sc
            }
        }
    }
}
