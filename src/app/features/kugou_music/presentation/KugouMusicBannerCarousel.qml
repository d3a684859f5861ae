import QtQuick
import QtQuick.Controls
import Vessany

// The recommend tab's banner strip: one banner a page, its marks, an advance
// every 4 s; a tap hands the banner's index to the owner.
Item {
    id: strip
    // The banners: each row's title and image (its cover).
    property StreamingRowModel banners: null
    readonly property int bannerCount: banners ? banners.count : 0
    signal tapped(int index)
    readonly property alias carousel: carousel
    visible: bannerCount > 0
    height: (bannerCount > 0) ? 236 : 0
    readonly property color accent: "#E6B07A"

    KugouBannerCarousel {
        id: carousel
        count: strip.bannerCount
        onAdvance: index => pager.animateTo(index)
    }

    ListView {
        id: pager
        objectName: "kugou-banner-pager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 320
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: strip.banners
        function animateTo(index) { currentIndex = index }
        onCurrentIndexChanged: carousel.settled(currentIndex)
        delegate: AbstractButton {
            id: bannerPage
            required property string title
            required property string cover
            required property int index
            objectName: "kugou-banner-" + index
            width: pager.width
            height: pager.height
            onClicked: strip.tapped(index)
            background: Item {}
            contentItem: Item {
                Item {
                    anchors { fill: parent; leftMargin: 14; rightMargin: 14 }
                    readonly property real roundedCornersRadius: 12
                    Item {
                        anchors.fill: parent
                        layer.enabled: true
                        layer.effect: RoundedCornersMask {}
                        Rectangle { anchors.fill: parent; color: "#242424" }
                        Image {
                            anchors.fill: parent
                            source: bannerPage.cover
                            visible: status === Image.Ready
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        Text {
                            anchors { left: parent.left; bottom: parent.bottom; margins: 16; bottomMargin: 30 }
                            width: parent.width - 32
                            horizontalAlignment: Text.AlignLeft  // from the reading side, whatever the caption's script
                            text: ShellServices.uiText(bannerPage.title, S.localeName)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.85); font.pixelSize: 18; font.weight: Font.Bold
                            elide: Text.ElideRight
                            style: Text.Raised; styleColor: Qt.rgba(0, 0, 0, 0.4)
                        }
                    }
                }
            }
            FocusRing {}
        }
    }

    Row {
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 14 }
        spacing: 5
        Repeater {
            model: strip.bannerCount
            Rectangle {
                required property int index
                objectName: "kugou-banner-mark-" + index
                readonly property bool current: index === carousel.currentIndex
                width: current ? 18 : 8
                height: 3
                radius: 1.5
                color: current ? strip.accent : Qt.rgba(0.9, 0.69, 0.48, 0.4)
                Behavior on width { NumberAnimation { duration: 220 } }
                Behavior on color { ColorAnimation { duration: 220 } }
            }
        }
    }
}
