import QtQuick
import QtQuick.Controls
import Vessany

// The mine tab of the Kugou section: the account's corner with its lists.
// Each card and row opens its page; on return the tab reads the account again.
Item {
    id: tab
    objectName: "kugouMineTab"
    property string screenName
    readonly property alias controller: controller
    // The section's state when the section hosts the tab (it then reloads the account on select).
    property QtObject sectionState: null
    signal leaveSection()
    readonly property color accent: "#E6B07A"
    // In a low window the floating volume button reaches up to the account corner: its buttons keep the lane, less the corner's own margin.
    readonly property real cornerLane: Math.max(0, ShellServices.bottomChromeScopeOf(tab, tab.parent).trailingLane - 16)

    function uiText(text) { return ShellServices.uiText(text, S.localeName) }
    function open(route, properties) {
        const opened = AppNavigator.push(tab, route, { properties: properties || {} })
        if (opened) opened.finished.connect(() => controller.routeClosed(route))
    }
    function openLogin(expired) {
        const page = AppNavigator.push(tab, "KugouLoginPage", { properties: { loginExpired: expired === true } })
        if (page) page.finished.connect(result => controller.loginFinished(result === true))
        else controller.loginFinished(false)
    }

    KugouMineTabController {
        id: controller
        objectName: "kugouMineTabController"
        links: KugouAccountLinks
        sectionState: tab.sectionState
        onToast: text => ToastUtils.show(tab.uiText(text), 2000)
        onLoginRequested: expired => tab.openLogin(expired)
        onOpenRouteRequested: (route, properties) => tab.open(route, properties)
        onLeaveSectionRequested: {
            if (tab.sectionState) { tab.leaveSection(); return }
            const nav = AppNavigator.nearestNavigator(tab)
            if (nav) AppNavigator.maybePopNestedNavigator(nav)
        }
    }
    Component.onCompleted: if (!tab.sectionState) controller.showTab()

    Rectangle { anchors.fill: parent; color: "#050505" }

    Flickable {
        id: scroller
        objectName: "kugou-mine-list"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 92
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: column
            width: Math.min(scroller.width, 760)
            x: (scroller.width - width) / 2
            topPadding: 12
            spacing: 18

            // 1. Status banner.
            Rectangle {
                objectName: "kugou-mine-status"
                visible: controller.errorText !== ""
                x: 16; width: parent.width - 32
                // From the state, not `visible`: a covered page reads hidden, and its view would lose its place.
                height: controller.errorText !== "" ? 48 : 0
                radius: 12
                color: Qt.rgba(1, 0.6, 0.3, 0.12)
                Text {
                    anchors { left: parent.left; leftMargin: 14; right: retryButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                    text: "\u24D8  " + tab.uiText(controller.errorText)
                    color: "white"
                    elide: Text.ElideRight
                    font.pixelSize: 13
                }
                Button {
                    id: retryButton
                    objectName: "kugou-mine-retry"
                    anchors { right: parent.right; rightMargin: 8 + tab.cornerLane; verticalCenter: parent.verticalCenter }
                    text: tab.uiText("重试")
                    onClicked: controller.retry()
                }
            }

            // 2. Profile header.
            Item {
                x: 16; width: parent.width - 32
                height: 64
                KugouRoundImage {
                    id: avatar
                    width: 50; height: 50
                    // Anchored to its side, so a mirrored window moves it with the name and the button.
                    anchors { left: parent.left; verticalCenter: parent.verticalCenter }
                    source: controller.avatarSource
                    fallback: controller.placeholderAvatar
                }
                Column {
                    anchors { left: avatar.right; leftMargin: 12; right: accountButton.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
                    spacing: 4
                    Text {
                        objectName: "kugou-mine-user-name"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft  // beside the avatar, whatever the name's script
                        text: controller.signedOut ? S.kugouLoginRequired : controller.userName
                        color: "white"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    AbstractButton {
                        objectName: "kugou-mine-switch-account"
                        visible: !controller.signedOut
                        anchors.left: parent.left  // a column does not mirror its children's x
                        width: switchText.implicitWidth
                        height: switchText.implicitHeight + 4
                        onClicked: controller.switchAccount()
                        contentItem: ForwardLabel {
                            id: switchText
                            text: tab.uiText("切换账号")
                            color: Qt.rgba(1, 1, 1, 0.6)
                            pixelSize: 13
                        }
                        background: Item {}
                        FocusRing {}
                    }
                    // Signed out there is no account to switch from: the way in is the login itself.
                    AbstractButton {
                        id: signInLink
                        objectName: "kugou-mine-sign-in"
                        visible: controller.signedOut
                        text: tab.uiText("登录")
                        anchors.left: parent.left
                        width: signInText.implicitWidth
                        height: signInText.implicitHeight + 4
                        onClicked: controller.signIn()
                        contentItem: ForwardLabel {
                            id: signInText
                            text: signInLink.text
                            color: tab.accent
                            pixelSize: 13
                        }
                        background: Item {}
                        FocusRing {}
                    }
                }
                ToolButton {
                    id: accountButton
                    objectName: "kugou-mine-account"
                    anchors { right: parent.right; rightMargin: tab.cornerLane; verticalCenter: parent.verticalCenter }
                    width: 40; height: 40
                    // The person is placed on the 40 px circle itself, not inside the style's padding.
                    padding: 0
                    onClicked: controller.openAccount()
                    ToolTip.visible: hovered
                    ToolTip.text: tab.uiText("账号设置")
                    contentItem: Item {
                        // A small person: head and shoulders.
                        Rectangle { x: 14; y: 9; width: 12; height: 12; radius: 6; color: "transparent"; border.color: tab.accent; border.width: 2 }
                        Rectangle { x: 9; y: 23; width: 22; height: 10; radius: 5; color: "transparent"; border.color: tab.accent; border.width: 2 }
                    }
                    background: Rectangle { radius: 20; color: Qt.rgba(1, 1, 1, 0.06) }
                    FocusRing {}
                }
            }

            // 3. Favourite songs card.
            AbstractButton {
                id: card
                objectName: "kugou-mine-favorite-songs"
                x: 16; width: parent.width - 32
                height: controller.cardHeight(width, controller.favoriteSongCount)
                onClicked: controller.openEntry("KugouMineFavoriteSongsPage")
                background: Image {
                    source: "qrc:/Vessany/assets/images/svg/bg_kugou_mine_collection.svg"
                    sourceSize: Qt.size(card.width, card.height)
                }
                contentItem: Item {
                    clip: true
                    // The words at the leading side, the fan of covers at the other: in a
                    // mirrored card both change sides (an x is never mirrored by itself).
                    Column {
                        anchors { left: parent.left; leftMargin: 18; top: parent.top; topMargin: 16 }
                        spacing: 4
                        Text { text: S.kugouFavoriteSongsLabel; color: "white"; font.pixelSize: 17; font.weight: Font.DemiBold }
                        Text {
                            objectName: "kugou-mine-favorite-count"
                            text: S.message("kugouSongsCount", [controller.favoriteSongCount], S.localeName)
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 13
                        }
                    }
                    Repeater {
                        objectName: "kugou-mine-cover-fan"
                        model: controller.fan(card.width, card.height)
                        delegate: Item {
                            required property var modelData
                            objectName: "kugou-mine-fan-cover-" + modelData.index
                            x: card.mirrored ? card.width - modelData.x - modelData.side : modelData.x
                            y: modelData.y
                            width: modelData.side; height: modelData.side
                            z: 10 - modelData.index
                            rotation: card.mirrored ? -modelData.rotation : modelData.rotation
                            Rectangle {
                                x: 4; y: 3; width: parent.width; height: parent.height; radius: 10
                                color: Qt.rgba(0, 0, 0, 0.35)
                            }
                            KugouRoundImage {
                                anchors.fill: parent
                                radius: 10
                                fill: "#3A3028"
                                source: modelData.source
                                fallback: controller.placeholderAvatar
                            }
                        }
                    }
                }
                FocusRing {}
            }

            // 4. Playlist action row.
            Item {
                x: 16; width: parent.width - 32
                height: 32
                Row {
                    spacing: 20
                    // Anchored at the leading edge: at x 0 a mirrored row stays at the
                    // left, under the "more" chevron that moves there.
                    anchors { left: parent.left; right: playlistsMore.left; verticalCenter: parent.verticalCenter }
                    AbstractButton {
                        objectName: "kugou-mine-created-tab"
                        width: createdText.implicitWidth; height: 30
                        onClicked: controller.setCollectedMode(false)
                        contentItem: Text {
                            id: createdText
                            text: S.message("kugouCreatedPlaylistsWithCount", [controller.selfCount], S.localeName)
                            color: controller.collectedMode ? Qt.rgba(1, 1, 1, 0.5) : "white"
                            font.pixelSize: 16
                            font.weight: controller.collectedMode ? Font.Medium : Font.Bold
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Item {}
                        FocusRing {}
                    }
                    AbstractButton {
                        objectName: "kugou-mine-saved-tab"
                        width: savedText.implicitWidth; height: 30
                        onClicked: controller.setCollectedMode(true)
                        contentItem: Text {
                            id: savedText
                            text: S.message("kugouSavedPlaylistsWithCount", [controller.favoriteCount], S.localeName)
                            color: controller.collectedMode ? "white" : Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 16
                            font.weight: controller.collectedMode ? Font.Bold : Font.Medium
                            verticalAlignment: Text.AlignVCenter
                        }
                        background: Item {}
                        FocusRing {}
                    }
                }
                ToolButton {
                    id: playlistsMore
                    objectName: "kugou-mine-playlists-more"
                    anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                    contentItem: ForwardChevron {
                        color: "white"
                        font.pixelSize: 22
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: controller.openEntry("KugouMinePlaylistsPage")
                }
            }

            // 5. The playlists of the mode shown.
            ListView {
                objectName: "kugou-mine-playlists"
                visible: controller.playlists.count > 0
                x: 16; width: parent.width - 32
                height: controller.playlists.count > 0 ? 212 : 0
                orientation: ListView.Horizontal
                spacing: 12
                clip: true
                model: controller.playlists
                delegate: AbstractButton {
                    id: playlistCard
                    required property string title
                    required property string cover
                    required property var record
                    required property int index
                    objectName: "kugou-mine-playlist-" + index
                    width: 142; height: 212
                    onClicked: controller.openPlaylist(index)
                    background: Item {}
                    contentItem: Column {
                        spacing: 6
                        Rectangle {
                            width: 142; height: 142; radius: 10
                            clip: true
                            gradient: Gradient {
                                GradientStop { position: 0; color: playlistCard.record.generated ? playlistCard.record.startColor : "#3A3028" }
                                GradientStop { position: 1; color: playlistCard.record.generated ? playlistCard.record.endColor : "#1E1915" }
                            }
                            Image {
                                anchors.fill: parent
                                visible: playlistCard.record.generated && playlistCard.cover.startsWith("http")
                                source: visible ? playlistCard.cover : ""
                                fillMode: Image.PreserveAspectCrop
                            }
                            Text {
                                anchors.centerIn: parent
                                visible: !playlistCard.record.generated
                                text: "\u266B"
                                color: Qt.rgba(1, 1, 1, 0.35)
                                font.pixelSize: 44
                            }
                            Text {
                                visible: playlistCard.record.generated
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
                                text: playlistCard.title
                                color: playlistCard.record.textColor
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                        Text {
                            width: 142
                            text: playlistCard.title
                            color: "white"
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Text {
                            width: 142
                            text: S.message("kugouSongsCount", [playlistCard.record.songCount], S.localeName)
                            color: Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                    }
                    FocusRing {}
                }
            }
            Rectangle {
                objectName: "kugou-mine-playlists-empty"
                visible: controller.playlists.count === 0
                x: 16; width: parent.width - 32
                height: controller.playlists.count === 0 ? 132 : 0
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.04)
                Text {
                    anchors.centerIn: parent
                    text: controller.collectedMode ? S.kugouNoSavedPlaylists : S.kugouNoCreatedPlaylists
                    color: Qt.rgba(1, 1, 1, 0.5)
                    font.pixelSize: 14
                }
            }

            // 6. Entry rows.
            Repeater {
                model: [
                    { key: "kugou-mine-singers", route: "KugouMineFavoriteSingersPage", title: S.homeSectionArtists,
                      subtitle: S.message("artistCount", [controller.singerCount], S.localeName) },
                    { key: "kugou-mine-albums", route: "KugouMineFavoriteAlbumsPage", title: S.homeSectionAlbums,
                      subtitle: S.message("albumCount", [controller.albumCount], S.localeName) },
                    { key: "kugou-mine-recent", route: "KugouRecentPlaybackPage", title: S.recentPlayed,
                      subtitle: S.message("kugouSongsCount", [controller.recentCount], S.localeName) }
                ]
                delegate: AbstractButton {
                    id: entry
                    required property var modelData
                    objectName: modelData.key
                    x: 16; width: column.width - 32
                    height: 60
                    onClicked: controller.openEntry(modelData.route)
                    background: Rectangle { radius: 12; color: entry.hovered ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(1, 1, 1, 0.04) }
                    contentItem: Item {
                        Column {
                            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                            spacing: 3
                            Text { text: entry.modelData.title; color: "white"; font.pixelSize: 15 }
                            Text { text: entry.modelData.subtitle; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 12 }
                        }
                        ForwardChevron {
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            color: Qt.rgba(1, 1, 1, 0.45)
                            font.pixelSize: 22
                        }
                    }
                    FocusRing {}
                }
            }
        }
    }
    PullToRefresh {
        objectName: "kugou-mine-pull"
        target: scroller
        accent: tab.accent
        refreshing: controller.loading
        onRefreshRequested: controller.refresh()
    }
}
