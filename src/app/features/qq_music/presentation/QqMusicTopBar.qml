import QtQuick
import QtQuick.Controls
import Vessany

// Back, the section's logo, and at the right the filter (playlist and singer
// tabs) before search when signed in, or the login refresh when not.
Item {
    id: bar
    property real sc: 1
    property bool loggedIn: false
    property bool showsFilter: false
    property bool playlistFilter: false
    signal backPressed()
    signal filterPressed()
    signal searchPressed()
    signal refreshPressed()
    height: 54 * sc

    component BarButton: ToolButton {
        id: button
        property url glyph
        property string tip
        width: 44; height: 44
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        contentItem: Image {
            source: button.glyph
            sourceSize: Qt.size(24, 24)
            fillMode: Image.PreserveAspectFit
            mirror: button.mirrored
        }
        background: Rectangle { radius: 22; color: Qt.rgba(1, 1, 1, button.hovered ? 0.12 : 0) }
        ToolTip.visible: tip !== "" && (hovered || visualFocus)
        ToolTip.delay: 600
        ToolTip.text: tip
        Accessible.name: tip
        FocusRing {}
    }

    QqMusicBackButton {
        objectName: "qq-back"
        onClicked: bar.backPressed()
    }
    Image {
        anchors.centerIn: parent
        source: "qrc:/Vessany/assets/images/svg/qq_music_logo.svg"
        sourceSize: Qt.size(120 * bar.sc, 28 * bar.sc)
    }
    Row {
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        height: parent.height
        BarButton {
            objectName: "qq-filter"
            visible: bar.showsFilter
            glyph: "qrc:/Vessany/assets/images/svg/icon_list_filter.svg"
            tip: bar.playlistFilter ? S.uiFilterPlaylists : S.uiFilterArtists
            onClicked: bar.filterPressed()
        }
        BarButton {
            objectName: "qq-search"
            visible: bar.loggedIn
            glyph: "qrc:/Vessany/assets/images/svg/qq_music_search.svg"
            tip: S.search
            onClicked: bar.searchPressed()
        }
        BarButton {
            objectName: "qq-refresh"
            visible: !bar.loggedIn
            glyph: "qrc:/Vessany/assets/images/svg/qq_music_refresh.svg"
            tip: S.uiRefreshLogin
            onClicked: bar.refreshPressed()
        }
    }
}
