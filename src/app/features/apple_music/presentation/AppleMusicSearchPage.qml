import QtQuick
import QtQuick.Controls
import Vessany

// The Apple Music search: recent keywords, suggestions while typing, then
// results by type in the catalogue or the user's library.
Item {
    id: page
    objectName: "apple-music-search-page"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }

    function push(route, properties) {
        // A page not built yet takes no properties.
        const built = AppNavigator.pageUrlFor(route).toString().indexOf("ScreenPlaceholderPage") < 0
        AppNavigator.push(page, route, { properties: built ? properties : {} })
    }
    function submit(text) {
        const searched = controller.submit(text)
        if (searched === "") return
        field.text = searched
        field.cursorPosition = searched.length
        field.focus = false
    }

    AppleMusicSearchPageController {
        id: controller
        screens: AppleMusicScreens
        localeName: S.localeName
        onOpenRoute: (route, properties) => page.push(route, properties)
        onSnackChanged: sheets.show(controller.snackText, controller.snackSuccess)
    }

    // The first keystrokes go to the field, as on a desktop: once the page has come in
    // (the navigator moves the focus while it slides the page in).
    property Item pageRoute: null
    readonly property bool shownInFront: pageRoute ? pageRoute.isCurrent && !pageRoute.opening : visible
    onShownInFrontChanged: if (shownInFront) field.forceActiveFocus()
    Component.onCompleted: {
        for (let at = page.parent; at; at = at.parent)
            if (at.isAppPageRoute === true) { page.pageRoute = at; break }
        if (shownInFront) field.forceActiveFocus()
    }

    Rectangle { anchors.fill: parent; color: "black" }

    Item {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        ToolButton {
            id: back
            objectName: "am-search-back"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            width: 44; height: 44
            Accessible.name: S.back
            contentItem: AppleMusicGlyph { kind: "back"; width: 24; height: 24 }
            onClicked: page.navigation.back()
        }
        TextField {
            id: field
            objectName: "am-search-field"
            anchors { left: back.right; leftMargin: 4; right: submitButton.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
            height: 40
            placeholderText: ShellServices.uiText("艺人、歌曲、专辑、歌单", S.localeName)
            placeholderTextColor: "#8E8E93"
            color: "white"
            cursorDelegate: Rectangle { width: 2; color: controller.accent; visible: field.cursorVisible }
            inputMethodHints: Qt.ImhNoPredictiveText
            // The clear button's room on its side, the field's end, in either direction.
            leftPadding: LayoutMirroring.enabled ? 40 : 14
            rightPadding: LayoutMirroring.enabled ? 14 : 40
            onTextEdited: controller.edited(text)
            onAccepted: page.submit(text)
            background: Rectangle { radius: 20; color: "#1C1C1E" }
            ToolButton {
                objectName: controller.keyword !== "" ? "am-search-clear" : "am-search-icon"
                anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
                width: 32; height: 32
                background: null
                enabled: controller.keyword !== ""
                contentItem: Item {
                    Rectangle {
                        anchors.centerIn: parent
                        width: 18; height: 18; radius: 9
                        color: "#8E8E93"
                        visible: controller.keyword !== ""
                        Text { anchors.centerIn: parent; text: "\u00D7"; color: "#1C1C1E"; font.pixelSize: 15; font.bold: true }
                    }
                    AppleMusicGlyph {
                        anchors.centerIn: parent
                        width: 18; height: 18
                        kind: "search"
                        tint: "#8E8E93"
                        visible: controller.keyword === ""
                    }
                }
                onClicked: {
                    field.text = ""
                    controller.clear()
                }
            }
        }
        AppleMusicTextButton {
            id: submitButton
            objectName: "am-search-submit"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            text: ShellServices.uiText("搜索", S.localeName)
            tint: "white"
            onClicked: page.submit(field.text)
        }
    }

    Column {
        id: tabs
        anchors { left: parent.left; right: parent.right; top: bar.bottom }
        Row {
            objectName: "am-search-domains"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controller.showDomainTabs
            height: controller.showDomainTabs ? 40 : 0
            spacing: 24
            Repeater {
                model: controller.domainTabs
                delegate: AppleMusicSearchTab {
                    objectName: "am-search-domain-" + index
                    label: modelData.label
                    selected: modelData.selected
                    accent: controller.accent
                    onClicked: controller.selectDomain(index)
                }
            }
        }
        ListView {
            objectName: "am-search-types"
            x: 12
            width: parent.width - 24
            visible: controller.showTypeTabs
            height: controller.showTypeTabs ? 40 : 0
            orientation: ListView.Horizontal
            spacing: 20
            model: controller.typeTabs
            delegate: AppleMusicSearchTab {
                objectName: "am-search-type-" + index
                label: modelData.label
                selected: modelData.selected
                accent: controller.accent
                onClicked: controller.selectType(index)
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        clip: true

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 10
            visible: controller.body === "config" || controller.body === "error" || controller.body === "empty"
            Text {
                objectName: "am-search-message"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: ShellServices.uiText(controller.message, S.localeName)
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 15
            }
            AppleMusicTextButton {
                objectName: "am-search-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: controller.body === "error"
                text: ShellServices.uiText("重试", S.localeName)
                tint: controller.accent
                onClicked: controller.retry()
            }
        }
        AccentSpinner {
            objectName: "am-search-loading"
            anchors.centerIn: parent
            width: 32; height: 32
            visible: controller.body === "loading"
            running: visible
            accent: controller.accent
        }

        Flickable {
            objectName: "am-search-recent"
            anchors { fill: parent; margins: 16 }
            visible: controller.body === "recent"
            contentHeight: recent.height
            clip: true
            Column {
                id: recent
                width: parent.width
                spacing: 12
                Item {
                    width: parent.width
                    height: 32
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: ShellServices.uiText("最近搜索", S.localeName)
                        color: "white"
                        font.pixelSize: 17
                        font.bold: true
                    }
                    AppleMusicTextButton {
                        objectName: "am-search-clear-history"
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: ShellServices.uiText("清除", S.localeName)
                        tint: "#8E8E93"
                        onClicked: controller.clearHistory()
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 10
                    Repeater {
                        model: controller.recentKeywords
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            objectName: "am-search-keyword-" + index
                            width: Math.min(chip.implicitWidth + 24, recent.width)
                            height: 32
                            radius: 16
                            color: "#1C1C1E"
                            Text {
                                id: chip
                                anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
                                verticalAlignment: Text.AlignVCenter
                                text: modelData
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                            PressArea { anchors.fill: parent; radius: 16; Accessible.name: modelData; onClicked: page.submit(modelData) }
                        }
                    }
                }
            }
        }

        ListView {
            objectName: "am-search-hints"
            anchors.fill: parent
            visible: controller.body === "hints"
            clip: true
            model: controller.hints
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                objectName: "am-search-hint-" + index
                width: ListView.view.width
                height: 48
                onClicked: page.submit(modelData)
                background: Rectangle { color: parent.down ? "#1C1C1E" : "transparent" }
                contentItem: Row {
                    spacing: 12
                    leftPadding: 8
                    AppleMusicGlyph { anchors.verticalCenter: parent.verticalCenter; kind: "search"; width: 18; height: 18; tint: "#8E8E93" }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: page.width - 80
                        text: modelData
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 15
                        elide: Text.ElideRight
                    }
                }
            }
        }

        ListView {
            id: resultList
            objectName: "am-search-results"
            anchors.fill: parent
            visible: controller.body === "results"
            clip: true
            bottomMargin: 150
            model: controller.list.rows
            // The next page near the list's end; the kit asks once, and a failed one waits for its Retry.
            function nearEnd() {
                if (visible && contentHeight + originY - contentY - height < 300) controller.loadMore()
            }
            onContentYChanged: nearEnd()
            onContentHeightChanged: nearEnd()
            onHeightChanged: nearEnd()
            footer: AppleMusicCollectionView.MoreFooter { view: resultList; listPage: controller.list }
            delegate: Item {
                id: result
                required property int index
                required property string title
                required property string subtitle
                required property string cover
                required property string mark
                required property var record
                objectName: "am-search-result-" + index
                // The song the player names, and one handed to it and not yet playing there.
                readonly property bool playing: result.mark === "playing"
                readonly property bool preparing: result.mark === "preparing"
                width: ListView.view.width
                height: 68
                PressArea { anchors.fill: parent; Accessible.name: result.title; onClicked: controller.tap(result.index) }
                // The cover's three layers are anchored at the leading edge: an x stays at
                // the left in a mirrored row, where the title's lane then has no width.
                Rectangle {
                    id: fallback
                    objectName: "am-search-cover-fallback"
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    width: 50; height: 50
                    radius: result.record.round ? 25 : 6
                    color: result.record.tint
                    visible: coverImage.status !== Image.Ready
                    Text {
                        objectName: "am-search-cover-text"
                        anchors.centerIn: parent
                        width: parent.width - 6
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        elide: Text.ElideRight
                        text: ShellServices.uiText(result.record.letter, S.localeName)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                Image {
                    id: coverImage
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    width: 50; height: 50
                    source: result.cover ? RoundedCoverImages.source(result.cover, result.record.round ? 25 : 6, 50) : ""
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: status === Image.Ready
                }
                Rectangle {
                    objectName: "am-search-preparing-" + result.index
                    anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                    width: 50; height: 50
                    radius: 6
                    visible: result.preparing
                    color: Qt.rgba(0, 0, 0, 0.55)
                    AccentSpinner {
                        anchors.centerIn: parent
                        width: 22; height: 22
                        running: visible
                        accent: "#FB213E"
                    }
                }
                Column {
                    anchors { left: fallback.right; leftMargin: 12; right: trailing.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    spacing: 3
                    StreamingRowText {
                        objectName: "am-search-result-title-" + result.index
                        width: parent.width
                        text: ShellServices.uiText(result.title, S.localeName)
                        color: result.playing || result.preparing ? "#FB213E" : "white"
                        font.pixelSize: 15
                    }
                    StreamingRowText {
                        width: parent.width
                        text: ShellServices.uiText(result.record.kindLabel, S.localeName)
                              + (result.record.detail !== "" ? " · " + result.record.detail : "")
                        color: "#8E8E93"
                        font.pixelSize: 12
                    }
                }
                ToolButton {
                    id: trailing
                    objectName: result.record.song ? "am-search-more-" + result.index : "am-search-chevron-" + result.index
                    anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                    width: 40; height: 40
                    enabled: result.record.song
                    contentItem: AppleMusicGlyph {
                        kind: result.record.song ? "more" : "chevron"
                        width: 18; height: 18
                        tint: "#8E8E93"
                    }
                    onClicked: controller.more(result.index)
                }
            }
        }
    }

    MiniPlayer {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        anchors { leftMargin: 12; rightMargin: 12; bottomMargin: 12 }
        isPlaying: MusicProvider.isPlaying
    }
    AppleMusicSongSheetHost { id: sheets; controller: controller.songActions }
}
