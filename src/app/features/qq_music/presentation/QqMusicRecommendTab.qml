import QtQuick
import Vessany

// The recommend tab: the for-you banner, the daily and feature cards, then
// the home rows.
Item {
    id: tab
    objectName: "qq-recommend-tab"
    required property Item page
    readonly property var home: page.controller.recommend
    readonly property real sc: page.sc

    QqMusicStateView {
        anchors.fill: parent
        page: tab.page
        name: "recommend"
        visible: tab.home.state !== "content"
        mode: tab.home.state === "content" ? "loading" : tab.home.state
        error: tab.home.error
        onRetry: tab.page.controller.refresh(0)
    }

    QqMusicSectionList {
        flickName: "qq-recommend-list"
        anchors.fill: parent
        visible: tab.home.state === "content"
        page: tab.page
        tab: 0
        sections: tab.home.sections

        Column {
            width: parent.width
            spacing: 28 * tab.sc
            topPadding: 4 * tab.sc
            // The for-you banner: opens the personal list, plays nothing itself.
            Item {
                objectName: "qq-for-you"
                visible: tab.home.banner.valid
                x: 20 * tab.sc
                width: parent.width - 40 * tab.sc
                height: tab.home.banner.valid ? 172 * tab.sc : 0
                readonly property string playbackState: tab.home.bannerMark
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#0F4482" }
                        GradientStop { position: 1; color: "#5EB3E7" }
                    }
                }
                // Anchored at the leading edge, the cover at the trailing one: x is never mirrored.
                Column {
                    anchors { left: parent.left; leftMargin: 16 * tab.sc; top: parent.top; topMargin: 20 * tab.sc }
                    width: parent.width * 0.45
                    spacing: 4
                    // In a language where both lines read the same ("For you" / "For You"), the big one says it once.
                    Text {
                        objectName: "qq-for-you-kicker"
                        visible: text.toLowerCase() !== bannerTitle.text.toLowerCase()
                        width: parent.width; text: S.uiForYouTitle; color: "white"; font.bold: true; font.pixelSize: 14 * tab.sc; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight
                    }
                    Text { id: bannerTitle; objectName: "qq-for-you-title"; width: parent.width; text: tab.page.ui("猜你喜欢"); color: "white"; font.bold: true; font.pixelSize: 22 * tab.sc; elide: Text.ElideRight }
                }
                QqMusicCover {
                    anchors { right: parent.right; rightMargin: 16 * tab.sc; verticalCenter: parent.verticalCenter; verticalCenterOffset: -10 * tab.sc }
                    width: 123 * tab.sc; height: width
                    source: tab.home.banner.cover
                }
                Image {
                    anchors { left: parent.left; leftMargin: 16 * tab.sc; top: parent.top; topMargin: parent.height - 52 * tab.sc }
                    visible: parent.playbackState === "idle"
                    source: "qrc:/Vessany/assets/images/svg/qq_home_play.svg"
                    sourceSize: Qt.size(40 * tab.sc, 40 * tab.sc)
                }
                Item {
                    id: bannerMark
                    anchors { left: parent.left; leftMargin: 16 * tab.sc; top: parent.top; topMargin: parent.height - 52 * tab.sc }
                    width: 40 * tab.sc; height: width
                    QqMusicArtworkPlaybackOverlay {
                        objectName: "qq-banner-mark"
                        visualState: bannerMark.parent.playbackState
                        radius_: bannerMark.width / 2
                        markSize: 22 * tab.sc
                    }
                }
                Text {
                    objectName: "qq-for-you-caption"
                    anchors { left: parent.left; leftMargin: 155 * tab.sc; right: parent.right; rightMargin: 12 * tab.sc
                              top: parent.top; topMargin: parent.height - 28 * tab.sc }
                    horizontalAlignment: Text.AlignLeft
                    text: tab.home.banner.valid ? tab.home.banner.record.caption : ""
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 12 * tab.sc
                    style: Text.Raised; styleColor: "#40000000"
                }
                PressArea { onClicked: tab.page.controller.openFeature("forYou") }
            }
            // The daily card and the two feature cards.
            Row {
                id: quick
                x: 20 * tab.sc
                width: parent.width - 40 * tab.sc
                height: 150 * tab.sc
                spacing: 10 * tab.sc
                Item {
                    objectName: "qq-daily-card"
                    readonly property var daily: tab.home.daily
                    readonly property bool enabled_: daily.record !== undefined && daily.record.enabled === true
                    readonly property string playbackState: tab.home.dailyMark
                    width: (quick.width - quick.spacing) * 148 / 362
                    height: quick.height
                    Rectangle { anchors.fill: parent; radius: 6; color: "#1B2B4A" }
                    QqMusicCover {
                        anchors.fill: parent
                        visible: parent.daily.cover !== ""
                        source: parent.daily.cover
                        radius: 6
                        bordered: false
                    }
                    Rectangle {
                        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                        height: parent.height / 2
                        radius: 6
                        gradient: Gradient { GradientStop { position: 0; color: "#00000000" } GradientStop { position: 1; color: "#B0000000" } }
                    }
                    Column {
                        anchors { left: parent.left; right: dailyMark.left; bottom: parent.bottom; margins: 10 * tab.sc; rightMargin: 4 }
                        Text { objectName: "qq-daily-title"; width: parent.width; text: parent.parent.daily.title; color: "white"; font.bold: true; font.pixelSize: 16 * tab.sc; elide: Text.ElideRight }
                        Text { objectName: "qq-daily-caption"; width: parent.width; text: parent.parent.daily.subtitle; color: "#D0D0D0"; font.pixelSize: 11 * tab.sc; elide: Text.ElideRight }
                    }
                    Item {
                        id: dailyMark
                        anchors { right: parent.right; bottom: parent.bottom; margins: 10 * tab.sc }
                        width: 28 * tab.sc; height: width
                        Image {
                            anchors.fill: parent
                            visible: dailyMark.parent.playbackState === "idle"
                            source: "qrc:/Vessany/assets/images/svg/qq_home_daily_play.svg"
                            sourceSize: Qt.size(width, height)
                        }
                        QqMusicArtworkPlaybackOverlay {
                            objectName: "qq-daily-mark"
                            visualState: dailyMark.parent.playbackState
                            radius_: dailyMark.width / 2
                            markSize: 16 * tab.sc
                        }
                    }
                    PressArea {
                        enabled: parent.enabled_
                        onClicked: tab.page.controller.openFeature("daily")
                    }
                }
                Column {
                    width: quick.width - quick.spacing - quick.children[0].width
                    height: quick.height
                    spacing: 10 * tab.sc
                    Repeater {
                        model: [{ key: "million", title: "百万收藏", subtitle: "被反复收藏的声音", color: "#3A2C5C" },
                                { key: "rank", title: "排行榜", subtitle: "听见当下流行", color: "#1F4A3A" }]
                        Rectangle {
                            required property var modelData
                            objectName: "qq-feature-" + modelData.key
                            width: parent.width
                            height: (quick.height - 10 * tab.sc) / 2
                            radius: 6
                            color: modelData.color
                            Column {
                                anchors { left: parent.left; bottom: parent.bottom; margins: 10 * tab.sc }
                                Text { text: tab.page.ui(modelData.title); color: "white"; font.bold: true; font.pixelSize: 15 * tab.sc }
                                Text { text: tab.page.ui(modelData.subtitle); color: "#B8FFFFFF"; font.pixelSize: 11 * tab.sc }
                            }
                            PressArea { onClicked: tab.page.controller.openFeature(modelData.key) }
                        }
                    }
                }
            }
        }
    }
}
