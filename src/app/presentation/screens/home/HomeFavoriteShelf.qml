import QtQuick
import QtQuick.Controls
import Vessany

// One favourite shelf of Home: its title (with "View All" when it has
// entries), then the loading box, the empty shelf (or, when the favourites
// cannot be read, the shelf saying so) or a row of up to ten entries that runs past the section's left edge by the page padding and
// fades where more entries hide.
Column {
    id: shelf
    // "albums" or "artists".
    property string kind
    property string title
    property string state_
    property var entries: []
    property string emptyMessage
    property string unavailableMessage
    property string emptyIcon
    // How far the row reaches past the section on each side.
    property real bleed: 20
    property real trailingLane: 0
    readonly property real ringRoom: 4
    signal openEntry(var entry)
    signal viewAll()
    readonly property bool isLight: ThemeProvider.isLight

    readonly property bool showsBox: state_ === "empty" || state_ === "unavailable"
    spacing: showsBox ? 16 : 13
    HomeSectionHeader {
        objectName: "home-" + shelf.kind + "-header"
        // The whole row ends short of the floating volume button's lane: it is pressed in full.
        x: LayoutMirroring.enabled ? shelf.trailingLane : 0
        width: parent.width - shelf.trailingLane
        title: shelf.title
        tappable: shelf.state_ === "entries"
        onClicked: shelf.viewAll()
    }
    Item {
        objectName: "home-" + shelf.kind + "-loading"
        visible: shelf.state_ === "loading"
        width: parent.width
        // From the state, not `visible`: a covered page reads hidden, and its view would lose its place.
        height: shelf.state_ === "loading" ? 140 : 0
        AccentSpinner { anchors.centerIn: parent; running: visible; accent: "#3478F6" }
    }
    HomeEmptyMusicShelf {
        visible: shelf.showsBox
        width: parent.width
        height: shelf.showsBox ? implicitHeight : 0
        message: shelf.state_ === "unavailable" ? shelf.unavailableMessage : shelf.emptyMessage
        iconAsset: shelf.emptyIcon
    }
    Item {
        visible: shelf.state_ === "entries"
        width: parent.width
        height: shelf.state_ === "entries" ? 140 : 0
        ListView {
            id: list
            objectName: "home-favorite-" + shelf.kind + "-list"
            x: -shelf.bleed
            // Room above and below the tiles for the focus ring, which the row would clip.
            y: -shelf.ringRoom
            width: parent.width + 2 * shelf.bleed
            height: parent.height + 2 * shelf.ringRoom
            orientation: ListView.Horizontal
            leftMargin: shelf.bleed
            rightMargin: shelf.bleed
            spacing: shelf.kind === "albums" ? 12 : 16
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: shelf.entries
            // The edge fades show only where entries are hidden, by more than a pixel.
            readonly property bool leadingFade: contentX - originX + leftMargin > 1
            readonly property bool trailingFade: originX + contentWidth + rightMargin - (contentX + width) > 1
            delegate: Item {
                id: slot
                required property var modelData
                required property int index
                width: 94
                height: ListView.view.height
                AbstractButton {
                    id: entry
                    readonly property var modelData: slot.modelData
                    readonly property int index: slot.index
                    objectName: "home-favorite-" + shelf.kind + "-" + index
                    y: shelf.ringRoom
                    width: 94
                    height: 140
                    Accessible.role: Accessible.Button
                    Accessible.name: shelf.kind === "albums" ? modelData.album : modelData.name
                    contentItem: Column {
                        spacing: shelf.kind === "albums" ? 4 : 7
                        Item {
                            width: 94
                            height: 94
                            SharedMusicCover {
                                visible: shelf.kind === "albums"
                                size: 94
                                cornerRadius: 8
                                title: ""
                                source: entry.modelData.coverUrl
                                        || "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Album, entry.modelData.album ?? "")
                            }
                            SharedMusicCover {
                                visible: shelf.kind === "artists"
                                size: 94
                                cornerRadius: 47
                                title: ""
                                source: entry.modelData.photoUrl
                                        || "qrc:/Vessany/" + LocalDefaultArtwork.path(LocalDefaultArtwork.Artist, entry.modelData.artist ?? "")
                            }
                        }
                        // An album's lines start at the layout's leading edge, whatever the name's script.
                        Label {
                            objectName: shelf.kind === "albums" ? "home-favorite-album-title" : "home-favorite-artist-name"
                            width: 94
                            horizontalAlignment: shelf.kind === "albums" ? Text.AlignLeft : Text.AlignHCenter
                            text: shelf.kind === "albums" ? entry.modelData.album : ShellServices.uiText(entry.modelData.name, S.localeName)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            color: shelf.isLight ? "black" : "white"
                        }
                        Label {
                            objectName: "home-favorite-album-artist"
                            visible: shelf.kind === "albums"
                            width: 94
                            horizontalAlignment: Text.AlignLeft
                            text: entry.modelData.artist ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            color: "#8D8E91"
                        }
                    }
                    FocusRing { }
                    onClicked: shelf.openEntry(modelData)
                }
            }
        }
        // The fades are drawn over the row in the page's colour.
        Rectangle {
            visible: list.leadingFade
            x: list.x
            width: list.width * 0.05
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: ThemeProvider.pageBackgroundColor }
                GradientStop { position: 1; color: "transparent" }
            }
        }
        Rectangle {
            visible: list.trailingFade
            x: list.x + list.width * 0.95
            width: list.width * 0.05
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: ThemeProvider.pageBackgroundColor }
            }
        }
    }
}
