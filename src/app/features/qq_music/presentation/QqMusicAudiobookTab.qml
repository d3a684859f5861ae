import QtQuick
import Vessany

// The audiobook tab: the category chips in two rows over the programmes and ranks, all in one list.
Item {
    id: tab
    objectName: "qq-audiobook-tab"
    required property Item page
    readonly property var books: page.controller.audiobooks
    readonly property real sc: page.sc
    Component.onCompleted: Qt.callLater(() => { if (tab.page) tab.page.controller.firstLoad(4) })

    QqMusicStateView {
        anchors.fill: parent
        page: tab.page
        name: "audiobook"
        visible: tab.books.state !== "content"
        mode: tab.books.state === "content" ? "loading" : tab.books.state
        error: tab.books.error
        onRetry: tab.page.controller.refresh(4)
    }
    // The categories scroll away with the rows: a low window keeps room for the rows under them.
    QqMusicSectionList {
        anchors.fill: parent
        visible: tab.books.state === "content"
        page: tab.page
        tab: 4
        flickName: "qq-audiobook-list"
        topGap: 24
        sections: tab.books.sections

        Flickable {
            id: categories
            // Short of the floating volume button's lane, on its side (the anchors mirror with the window).
            anchors { left: parent.left; right: parent.right; rightMargin: ShellServices.bottomChromeScopeOf(tab, tab.parent).trailingLane }
            height: 88 * tab.sc
            contentWidth: Math.max(width, rows.implicitWidth + 40 * tab.sc)
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Mirrored, the chips open on their first ones, which stand at the right end.
            function showStart() { if (LayoutMirroring.enabled) contentX = Math.max(0, contentWidth - width) }
            onContentWidthChanged: showStart()
            onWidthChanged: showStart()
            Column {
                id: rows
                // From the reading edge: a mirrored block starts its chips at the right.
                x: categories.LayoutMirroring.enabled ? categories.contentWidth - width - 20 * tab.sc : 20 * tab.sc
                spacing: 8 * tab.sc
                Repeater {
                    model: [tab.books.filters, tab.books.lowerFilters]
                    Row {
                        required property var modelData
                        // A column places its rows at its left: a shorter mirrored row stands at its right.
                        x: LayoutMirroring.enabled ? rows.width - width : 0
                        spacing: 8 * tab.sc
                        Repeater {
                            model: parent.modelData
                            Rectangle {
                                id: chip
                                required property string title
                                required property var record
                                objectName: "qq-category-" + record.position
                                width: chipRow.implicitWidth + 20 * tab.sc
                                height: 40 * tab.sc
                                radius: height / 2
                                color: Qt.rgba(1, 1, 1, 0.06)
                                Row {
                                    id: chipRow
                                    anchors.centerIn: parent
                                    spacing: 6 * tab.sc
                                    Image {
                                        anchors.verticalCenter: parent.verticalCenter
                                        source: "qrc:/Vessany/assets/images/svg/" + chip.record.icon
                                        sourceSize: Qt.size(22 * tab.sc, 22 * tab.sc)
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: chip.title
                                        color: "white"
                                        font.pixelSize: 13 * tab.sc
                                    }
                                }
                                PressArea {
                                    enabled: chip.record.enabled
                                    onClicked: tab.page.controller.openCategory(chip.record.position)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
