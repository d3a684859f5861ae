import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The signed-in view: six tabs over their pages; a page is built when its tab
// is first shown and kept from then on.
Item {
    id: tabs
    required property Item page
    readonly property var controller: page.controller
    readonly property real sc: page.sc
    readonly property var labels: ["推荐", "专区", "歌单", "歌手", "听书", "我的"]
    readonly property var pages: [recommend, zone, playlists, artists, audiobooks, mine]

    TabBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 42 * tabs.sc
        background: Item {}
        Material.accent: "#00F285"
        // Centred while the labels fit; the same room on both sides, so a
        // mirrored bar, laid out from its right, is centred too.
        leftPadding: Math.max(0, (width - contentWidth) / 2)
        rightPadding: leftPadding
        currentIndex: tabs.controller.selectedTab
        onCurrentIndexChanged: tabs.controller.selectedTab = currentIndex
        Repeater {
            model: tabs.labels
            TabButton {
                id: tab
                objectName: "qq-tab-" + index
                required property int index
                required property string modelData
                readonly property bool selected: bar.currentIndex === index
                // As wide as its label: the row scrolls when the labels are wider than the window.
                width: contentItem.implicitWidth + 28 * tabs.sc
                height: bar.height
                contentItem: Text {
                    text: tabs.page.ui(tab.modelData)
                    font.pixelSize: 16
                    font.weight: tab.selected ? Font.Medium : Font.Normal
                    color: !tab.selected ? "#8D8E91" : (bar.currentIndex === 1 ? "#FFD072" : "#00F285")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    anchors.centerIn: parent
                    width: parent.contentItem.implicitWidth + 28 * tabs.sc
                    height: parent.height - 8 * tabs.sc
                    radius: 46 * tabs.sc
                    color: Qt.rgba(1, 1, 1, tab.selected ? 0.1 : 0)
                }
                // Round the pill, not the whole cell.
                FocusRing { anchors.fill: tab.background; anchors.margins: inset }
            }
        }
    }

    StackLayout {
        id: stack
        anchors { left: parent.left; right: parent.right; top: bar.bottom; topMargin: 8 * tabs.sc; bottom: parent.bottom }
        currentIndex: tabs.controller.selectedTab
        Repeater {
            model: 6
            Loader {
                id: holder
                required property int index
                // Built at its first showing, kept afterwards.
                active: stack.currentIndex === index || item !== null
                sourceComponent: tabs.pages[index]
            }
        }
    }

    Component { id: recommend; QqMusicRecommendTab { page: tabs.page } }
    Component { id: zone; QqMusicZoneTab { page: tabs.page } }
    Component { id: playlists; QqMusicPlaylistTab { page: tabs.page } }
    Component { id: artists; QqMusicArtistTab { page: tabs.page } }
    Component { id: audiobooks; QqMusicAudiobookTab { page: tabs.page } }
    Component { id: mine; QqMusicMineTab { page: tabs.page } }
}
