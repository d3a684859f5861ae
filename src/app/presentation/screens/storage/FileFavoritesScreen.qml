import QtQuick
import QtQuick.Controls
import Vessany

// The folders pinned in the player's file manager; a card opens its browser.
Item {
    id: page
    objectName: "file-favorites-page"
    property string screenName
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property alias controller: controller
    // Room for the shell's mini player and tab bar below the last row.
    readonly property QtObject chrome: ShellServices.bottomChromeScopeOf(page, page.parent)
    readonly property real bottomInset: Math.max(96, (chrome ? chrome.contentBottomInset : 0) + 16)

    function handleBack() { navigation.back() }

    FileFavoritesController {
        id: controller
        services: StorageBrowseServices
        onToastRequested: key => ToastUtils.show(S.message(key, [], S.localeName))
        onBrowseRequested: (id, name, playSupported) => AppNavigator.push(page, "FileFavoriteBrowseScreen", {
            bottomBarBehavior: BottomBarBehavior.HideOnScroll,
            properties: { favoriteId: id, favoriteName: name, playSupported: playSupported } })
    }
    Component.onCompleted: controller.load()

    Rectangle { anchors.fill: parent; color: ThemeProvider.pageBackgroundColor }

    StoragePageBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: S.fileFavoritesTitle
        backName: "file-favorites-back"
        onBack: page.handleBack()
    }

    Item {
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        GifLoadingWidget {
            objectName: "file-favorites-loading"
            anchors.centerIn: parent
            visible: controller.loading
        }
        ErrorStateView {
            objectName: "file-favorites-error"
            anchors.fill: parent
            visible: !controller.loading && controller.failed
            title: S.fileFavoritesLoadFailed
            message: controller.errorText !== "" ? controller.errorText : S.fileFavoritesLoadFailed
            onRetry: controller.load()
        }
        ListView {
            id: cards
            objectName: "file-favorites-list"
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            visible: !controller.loading && !controller.failed
            clip: true
            topMargin: 8
            bottomMargin: page.bottomInset
            spacing: 8
            boundsBehavior: Flickable.DragOverBounds
            model: controller.favorites
            delegate: ItemDelegate {
                id: card
                required property var modelData
                required property int index
                objectName: "file-favorite-item-" + modelData.id
                width: ListView.view.width
                height: 56
                padding: 0
                onClicked: controller.open(index)
                background: Rectangle {
                    radius: 12
                    color: card.down ? Qt.darker(ThemeProvider.surfaceColor, 1.1) : ThemeProvider.surfaceColor
                }
                contentItem: Item {
                    DacTintedIcon {
                        id: folderIcon
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28; height: 28
                        source: "qrc:/Vessany/assets/images/svg/icon_folder.svg"
                        tint: "#F5B94A"
                    }
                    Column {
                        anchors.left: folderIcon.right
                        anchors.leftMargin: 12
                        anchors.right: chevron.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Row {
                            width: parent.width
                            spacing: 8
                            Label {
                                objectName: "file-favorite-name-" + card.index
                                width: Math.min(implicitWidth, parent.width - badge.width - 8)
                                text: card.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: page.textColor
                                font.pixelSize: 15
                            }
                            Label {
                                id: badge
                                objectName: "file-favorite-source-" + card.index
                                anchors.verticalCenter: parent.verticalCenter
                                text: card.modelData.sourceKey !== "" ? S.message(card.modelData.sourceKey, [], S.localeName)
                                                                      : card.modelData.sourceText
                                textFormat: Text.PlainText
                                color: "#52C8FF"
                                font.pixelSize: 11
                                leftPadding: 6
                                rightPadding: 6
                                background: Rectangle { radius: 4; color: "#2652C8FF" }
                            }
                        }
                        Label {
                            width: parent.width
                            text: card.modelData.path
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            color: ThemeProvider.secondaryTextColor
                            font.pixelSize: 12
                        }
                    }
                    DacTintedIcon {
                        id: chevron
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16; height: 16
                        source: "qrc:/Vessany/assets/images/svg/icon_chevron_right.svg"
                        tint: ThemeProvider.secondaryTextColor
                    }
                }
            }
            footer: Item {
                width: cards.width
                height: controller.favorites.length === 0 ? cards.height * 0.55 : 0
                Column {
                    objectName: "file-favorites-empty"
                    anchors.centerIn: parent
                    visible: controller.favorites.length === 0
                    spacing: 8
                    DacTintedIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64; height: 64
                        source: "qrc:/Vessany/assets/images/svg/icon_player_heart.svg"
                        tint: ThemeProvider.secondaryTextColor
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: S.fileFavoritesEmpty
                        color: ThemeProvider.secondaryTextColor
                        font.pixelSize: 15
                    }
                }
            }
        }
        PullToRefresh {
            target: cards
            onRefreshRequested: controller.load()
        }
    }
    StorageMiniPlayer { objectName: "file-favorites-mini-player" }

    Keys.onEscapePressed: page.handleBack()
}
