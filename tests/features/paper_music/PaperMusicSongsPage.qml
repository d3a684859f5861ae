import QtQuick
import QtQuick.Controls
import Vessany

// The paper service's one list page: its songs over the kit's list page, its
// states in the kit's view and its next page's failure in the kit's footer.
Page {
    id: songsPage
    objectName: "paperMusicSongsPage"
    // The page's controller, which holds the kit's list page.
    property QtObject controller: paperMusicSongs
    readonly property StreamingListPage list: controller ? controller.list : null
    background: Rectangle { color: "#15161A" }

    Binding {
        target: songsPage.list
        property: "localeName"
        value: S.localeName
        when: songsPage.list !== null
    }

    header: Label {
        objectName: "paperMusic-songs-title"
        padding: 16
        text: "Paper Music"
        color: "#E6E6E6"
        font.pixelSize: 20
    }

    ListView {
        id: songs
        objectName: "paperMusic-songs-list"
        anchors.fill: parent
        clip: true
        model: songsPage.list ? songsPage.list.rows : null
        delegate: ItemDelegate {
            objectName: "paperMusic-song-" + index
            width: ListView.view.width
            height: 56
            contentItem: Label {
                text: model.title
                color: "#E6E6E6"
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
        footer: StreamingMoreFooter {
            width: ListView.view.width
            rows: songsPage.list ? songsPage.list.rows : null
            page: songsPage.list
            prefix: "paperMusic-songs"
            bottomRoom: 96
        }
        // The next page once the end is in sight: at once when the window holds the whole first page.
        function more() { if (atYEnd && count > 0 && songsPage.list) songsPage.list.loadMore() }
        onAtYEndChanged: more()
        onCountChanged: Qt.callLater(more)
        onContentHeightChanged: Qt.callLater(more)
    }

    StreamingStateView {
        anchors.fill: parent
        loadState: songsPage.list ? songsPage.list.state : null
    }
}
