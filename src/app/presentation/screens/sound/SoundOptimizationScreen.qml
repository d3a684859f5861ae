import QtQuick
import QtQuick.Controls
import Vessany

// The sound overview: whether the player processes the sound and why not,
// and the cards that lead to room correction and the equalisers.
Item {
    id: page
    objectName: "sound-overview"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    function handleBack() { navigation.back() }

    // The route that wraps this page, found once its loader has handed it over.
    property Item route: null
    Component.onCompleted: Qt.callLater(() => {
        page.route = navigation.route()
        controller.start()
    })

    SoundOptimizationController {
        id: controller
        sound: SoundProcessingProvider
        localeName: S.localeName
        onTop: page.route ? page.route.isCurrent : page.StackView.status !== StackView.Inactive
        inForeground: Qt.application.state !== Qt.ApplicationSuspended && Qt.application.state !== Qt.ApplicationHidden
        onPullRefreshFinished: pull.refreshing = false
    }

    function push(name, properties) {
        AppNavigator.push(page, name, { bottomBarBehavior: BottomBarBehavior.Hidden, properties: properties || {} })
    }

    Rectangle { anchors.fill: parent; color: "black" }
    SoundOverviewBackground {
        anchors.fill: parent
        active: controller.processingActive
        NumberAnimation on phase {
            from: 0; to: 1
            duration: 4200
            loops: Animation.Infinite
            running: controller.processingActive && page.visible
        }
    }

    ToolButton {
        id: back
        objectName: "sound-overview-back"
        anchors { left: parent.left; top: parent.top; leftMargin: 6; topMargin: 6 }
        width: 44; height: 44
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            mirror: back.mirrored
        }
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: S.back
        Accessible.name: S.back
        FocusRing {}
        onClicked: page.handleBack()
    }

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: back.bottom; bottom: parent.bottom }
        contentHeight: body.height + 40
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        Column {
            id: body
            x: Math.max(20, (list.width - 640) / 2)
            width: Math.min(list.width - 40, 640)
            spacing: 12
            Text {
                objectName: "sound-overview-title"
                width: parent.width
                topPadding: 8
                text: controller.title
                color: "white"
                font.pixelSize: 30; font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "sound-overview-status"
                width: parent.width
                bottomPadding: 14
                text: controller.status
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 14
                lineHeight: 1.3
                wrapMode: Text.Wrap
            }
            SoundNavigationCard {
                objectName: "sound-room-card"
                width: parent.width
                iconName: "sound-room-card-icon"
                iconSource: "qrc:/Vessany/assets/images/svg/prototype_room_calibration.svg"
                text: S.roomCorrection
                subtitle: controller.roomSubtitle
                active: controller.roomEnabled
                onClicked: page.push("RoomCorrectionScreen")
            }
            SoundNavigationCard {
                objectName: "sound-tone-card"
                width: parent.width
                iconName: "sound-tone-card-icon"
                iconSource: "qrc:/Vessany/assets/images/svg/radix_mixer_horizontal.svg"
                iconTinted: controller.toneEnabled
                text: controller.toneTitle
                subtitle: controller.toneSubtitle
                active: controller.toneActive
                onClicked: page.push(controller.toneCardRoute(), controller.toneCardRoute() === "ParametricEqualizerScreen" ? { mode: 1 } : {})
            }
            SoundNavigationCard {
                objectName: "sound-parametric-card"
                visible: controller.peqSupported
                width: parent.width
                iconName: "sound-parametric-card-icon"
                iconSource: "qrc:/Vessany/assets/images/svg/sound_tune.svg"
                text: S.parametricEqualizer
                subtitle: controller.parametricSubtitle
                active: controller.parametricActive
                onClicked: page.push("ParametricEqualizerScreen", { mode: 0 })
            }
            Text {
                objectName: "sound-overview-order-hint"
                width: parent.width
                topPadding: 14
                text: S.soundProcessingOrderHint
                color: Qt.rgba(1, 1, 1, 0.4)
                font.pixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
    PullToRefresh {
        id: pull
        target: list
        onRefreshRequested: { refreshing = true; controller.pullRefresh() }
    }
    Keys.onEscapePressed: page.handleBack()
}
