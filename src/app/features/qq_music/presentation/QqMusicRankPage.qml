import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany

// "排行榜": every QQ Music rank in its group, a row of covers each; a cover opens its rank.
Item {
    id: page
    objectName: "qq-rank-page"
    property string screenName
    readonly property alias controller: controller
    readonly property real sc: controller.scale
    // For the rows below, whose own `page` property would hide the id.
    readonly property Item self: page
    readonly property PageNavigation navigation: PageNavigation { page: page }
    property int ancestryProbe: 0
    readonly property QtObject scope: ancestryProbe >= 0 ? ShellServices.bottomChromeScopeOf(page, page.parent) : null
    function handleBack() { back() }
    function back() {
        if (page.scope) page.scope.closePlayerStreamingOverlayOrPop(page)
        else navigation.back()
    }

    QqMusicRankController {
        id: controller
        services: QqMusicPageServices
        localeName: S.localeName
        windowWidth: page.width > 0 ? page.width : 402
        onOpenRoute: (route, properties) => AppNavigator.push(page, route, { properties: properties })
        onLoadFinished: pull.refreshing = false
    }
    Component.onCompleted: {
        ancestryProbe += 1
        Qt.callLater(controller.load)
    }

    Rectangle { anchors.fill: parent; color: "black" }
    QqMusicListingHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        sc: page.sc
        title: ShellServices.uiText("排行榜", S.localeName)
        onBackPressed: page.back()
    }
    Item {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }
        BusyIndicator {
            objectName: "qq-rank-loading"
            anchors.centerIn: parent
            visible: controller.state === "loading"
            running: visible
            Material.accent: "#00F285"
        }
        QqMusicErrorView {
            objectName: "qq-rank-error"
            anchors.centerIn: parent
            visible: controller.state === "error"
            error: controller.error
            onRetry: controller.loadState.retry()
        }
        Flickable {
            id: flick
            objectName: "qq-rank-list"
            anchors.fill: parent
            visible: controller.state === "content" || controller.state === "empty"
            contentHeight: controller.state === "empty" ? Math.max(height * 0.65, 1) + 1 : column.height + 116 * page.sc
            boundsBehavior: Flickable.DragAndOvershootBounds
            clip: true
            Column {
                id: column
                width: flick.width
                Repeater {
                    model: controller.sections
                    QqMusicSquareSection {
                        required property var modelData
                        required property int index
                        page: self
                        row: modelData
                        topGap: modelData.topGap
                        onTileActivated: tile => controller.activate(index, tile)
                    }
                }
            }
        }
        PullToRefresh {
            id: pull
            target: flick
            accent: "#00F285"
            onRefreshRequested: { refreshing = true; controller.load() }
        }
    }
}
