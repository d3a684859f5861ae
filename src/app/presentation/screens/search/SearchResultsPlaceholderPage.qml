import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// Stands in for the results page of one keyword: it runs the search as the
// results page will, and says the page is still to come.
FocusScope {
    id: page
    objectName: "searchResultsPlaceholder"
    property string keyword
    property string screenName
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    focus: true

    Component.onCompleted: {
        SearchProvider.searchMusic(keyword, SearchProvider.All)
        forceActiveFocus()
    }
    Component.onDestruction: SearchProvider.cancelSearch()

    function leave() { AppNavigator.maybePopNestedNavigator(AppNavigator.nearestNavigator(page)) }
    Keys.onEscapePressed: event => { event.accepted = true; leave() }
    Keys.onBackPressed: event => { event.accepted = true; leave() }

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: page.leave()
    }

    RowLayout {
        id: header
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 8
        ToolButton {
            objectName: "searchResultsBack"
            Layout.preferredWidth: 40; Layout.preferredHeight: 40
            ToolTip.visible: hovered
            ToolTip.text: S.back
            onClicked: page.leave()
            DacTintedIcon {
                anchors.centerIn: parent
                width: 22; height: 22
                source: "qrc:/Vessany/assets/images/search/icon_back.svg"
                tint: page.textColor
            }
        }
        Label {
            objectName: "searchResultsKeyword"
            Layout.fillWidth: true
            text: page.keyword
            textFormat: Text.PlainText
            color: page.textColor
            font.pixelSize: 20
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        BusyIndicator {
            objectName: "searchResultsBusy"
            anchors.horizontalCenter: parent.horizontalCenter
            running: SearchProvider.isRemoteSearching
            visible: running
        }
        Label {
            objectName: "searchResultsComing"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: S.featureDevelopment
            color: page.mutedColor
            font.pixelSize: 16
        }
    }
}
