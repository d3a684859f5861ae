import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// Room correction's home: the loaded profile and its switch, the player's
// profiles, the active profile's report, and the way into a new measurement.
// Always dark, whatever the app theme.
Item {
    id: page
    objectName: "room-calibration-home"
    property string screenName
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property color accent: "#4D98FF"
    readonly property color cardColor: "#15171B"
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.6)
    function handleBack() { navigation.back() }

    Component.onCompleted: Qt.callLater(controller.refresh)

    RoomCorrectionScreenController {
        id: controller
        sound: SoundProcessingProvider
        localeName: S.localeName
        onMessageRequested: key => ToastUtils.show(S.message(key))
        onRefreshFinished: pull.refreshing = false
        onReplaceAsked: (profileId, name, otherId, otherName) => {
            replaceDialog.profileId = profileId
            replaceDialog.name = name
            replaceDialog.otherId = otherId
            replaceDialog.message = S.message("roomProfileOverwriteConfirm", [otherName])
            replaceDialog.open()
        }
    }

    function openWizard() {
        const route = AppNavigator.push(page, "RoomMeasurementWizard", { bottomBarBehavior: BottomBarBehavior.Hidden })
        // However the wizard ends, the player may hold new profiles.
        if (route) route.finished.connect(() => { if (page) controller.refresh() })
    }

    Rectangle { anchors.fill: parent; color: "black" }

    ToolButton {
        id: back
        objectName: "room-calibration-back"
        anchors { left: parent.left; top: parent.top; leftMargin: 6; topMargin: 6 }
        width: 44; height: 44; z: 2
        contentItem: Image {
            source: "qrc:/Vessany/assets/images/svg/radix_chevron_left.svg"
            sourceSize: Qt.size(48, 48)
            fillMode: Image.PreserveAspectFit
            mirror: back.mirrored
        }
        background: Rectangle { radius: 22; color: Qt.rgba(1, 1, 1, back.hovered ? 0.14 : 0.08) }
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 600
        ToolTip.text: S.back
        Accessible.name: S.back
        FocusRing {}
        onClicked: page.handleBack()
    }

    Flickable {
        id: list
        objectName: "room-calibration-list"
        // It ends above the primary action: in a low window the notes scroll, never under the button.
        anchors { left: parent.left; right: parent.right; top: back.bottom; bottom: primary.top; bottomMargin: 12 }
        // Always scrollable, so a pull refreshes even a short page.
        contentHeight: Math.max(body.height + 16, height + 1)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: body
            x: Math.max(20, (list.width - 640) / 2)
            width: Math.min(list.width - 40, 640)
            spacing: 14

            Text {
                width: parent.width
                topPadding: 8
                text: controller.hasRoomData ? S.roomCalibrationEyebrow : S.roomCalibrationQuietEyebrow
                color: page.accent
                font.pixelSize: 12; font.weight: Font.DemiBold; font.letterSpacing: 1.2
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "room-calibration-title"
                width: parent.width
                text: controller.hasRoomData ? S.homeRoomCalibration : S.roomCalibrationQuietTitle
                color: "white"
                font.pixelSize: 30; font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "room-calibration-description"
                width: parent.width
                text: controller.hasRoomData ? S.roomCalibrationOverviewDescription : S.roomCalibrationQuietDescription
                color: page.secondary
                font.pixelSize: 14; lineHeight: 1.3
                wrapMode: Text.Wrap
            }

            // The current profile card.
            Rectangle {
                id: card
                objectName: "room-current-profile"
                visible: controller.hasRoomData
                width: parent.width
                readonly property bool on: controller.switchValue
                height: Math.max(on ? 138 : 118, cardBody.implicitHeight + 32)
                radius: 18
                color: page.cardColor
                border.color: on ? Qt.rgba(0.3, 0.6, 1, 0.5) : Qt.rgba(1, 1, 1, 0.08)
                Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                Rectangle {
                    anchors.fill: parent
                    radius: parent.radius
                    opacity: card.on ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 220 } }
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#1B3E78" }
                        GradientStop { position: 1; color: "#0E1B33" }
                    }
                    Image {
                        anchors { right: parent.right; top: parent.top; margins: 10 }
                        source: "qrc:/Vessany/assets/images/svg/prototype_room_calibration.svg"
                        sourceSize: Qt.size(88, 88)
                        opacity: 0.14
                    }
                }
                ColumnLayout {
                    id: cardBody
                    x: 16; y: 16
                    width: parent.width - 32
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: S.roomCalibrationCurrentProfile.toUpperCase()
                            color: card.on ? "#A9C9FF" : page.secondary
                            font.pixelSize: 12; font.weight: Font.DemiBold; font.letterSpacing: 1.2
                        }
                        Switch {
                            id: enableSwitch
                            objectName: "room-profile-enable-switch"
                            scale: 0.86
                            Material.accent: page.accent
                            checked: controller.switchValue
                            enabled: controller.filterLoaded
                            onToggled: {
                                controller.setCorrectionEnabled(checked)
                                // It shows the player's answer, never the press.
                                checked = Qt.binding(() => controller.switchValue)
                            }
                        }
                    }
                    Text {
                        objectName: "room-current-profile-name"
                        Layout.fillWidth: true
                        text: controller.profileName
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 20; font.weight: Font.DemiBold
                        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            model: controller.facts
                            delegate: Rectangle {
                                required property string modelData
                                required property int index
                                objectName: "room-profile-fact-" + index
                                property alias text: factText.text
                                width: factText.implicitWidth + 16; height: 24; radius: 12
                                color: Qt.rgba(1, 1, 1, 0.1)
                                Text {
                                    id: factText
                                    anchors.centerIn: parent
                                    text: modelData; color: "white"; font.pixelSize: 12
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                visible: controller.hasRoomData
                width: parent.width
                Text {
                    objectName: "room-calibration-my-profiles"
                    text: S.roomCalibrationMyProfiles.toUpperCase()
                    color: page.secondary
                    font.pixelSize: 12; font.weight: Font.DemiBold; font.letterSpacing: 1.2
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "room-calibration-profile-count"
                    text: controller.profileCount
                    color: page.secondary
                    font.pixelSize: 12; font.weight: Font.DemiBold
                }
            }

            Repeater {
                model: controller.hasRoomData ? controller.profiles : null
                delegate: RoomProfileTile {
                    width: body.width
                    accent: page.accent
                    onSelected: controller.select(profileId)
                    onManaged: {
                        manageSheet.profileId = profileId
                        manageSheet.profileName = name
                        manageSheet.open()
                    }
                }
            }

            // The active profile's report, collapsed at first.
            Column {
                objectName: "room-report-expansion"
                visible: controller.hasRoomData && controller.hasReport
                width: parent.width
                spacing: 10
                property bool expanded: false
                ItemDelegate {
                    id: reportHeader
                    objectName: "room-report-expansion-header"
                    width: parent.width
                    height: 48
                    onClicked: parent.expanded = !parent.expanded
                    background: Rectangle { radius: 14; color: page.cardColor }
                    contentItem: RowLayout {
                        Text { Layout.fillWidth: true; leftPadding: 4; text: S.roomAcousticReport; color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold }
                        ForwardChevron {
                            color: page.secondary; font.pixelSize: 22
                            rotation: reportHeader.parent.expanded ? 90 : 0
                            Behavior on rotation { NumberAnimation { duration: 180 } }
                        }
                    }
                    FocusRing {}
                }
                Loader {
                    width: parent.width
                    active: parent.expanded && controller.hasReport
                    visible: active
                    sourceComponent: Component {
                        RoomCorrectionReportPanel { report: controller.report }
                    }
                }
            }

            // The quiet entry: before any calibration.
            Image {
                objectName: "room-calibration-coverage-illustration"
                visible: !controller.hasRoomData
                anchors.horizontalCenter: parent.horizontalCenter
                height: 226
                fillMode: Image.PreserveAspectFit
                source: "qrc:/Vessany/assets/images/calibration/quiet_room.svg"
                sourceSize: Qt.size(300, 226)
            }
            Repeater {
                model: controller.hasRoomData ? [] : [
                    { name: "room-calibration-quiet-sources", text: S.roomCalibrationQuietCloseSources },
                    { name: "room-calibration-quiet-still", text: S.roomCalibrationQuietKeepStill }
                ]
                delegate: Rectangle {
                    required property var modelData
                    objectName: modelData.name
                    width: body.width
                    height: noteRow.implicitHeight + 24
                    radius: 14
                    color: page.cardColor
                    RowLayout {
                        id: noteRow
                        x: 14; width: parent.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Image { source: "qrc:/Vessany/assets/images/svg/room_check_circle.svg"; sourceSize: Qt.size(20, 20) }
                        Text { Layout.fillWidth: true; text: modelData.text; color: "white"; font.pixelSize: 14; wrapMode: Text.Wrap }
                    }
                }
            }

            // Compatibility note; opens the explanation.
            AbstractButton {
                id: infoRow
                objectName: "room-calibration-info"
                width: parent.width
                height: infoContent.implicitHeight + 20
                Accessible.name: S.roomAcousticsLearnMore
                onClicked: {
                    infoDialog.summary = controller.infoSummary
                    infoDialog.open()
                }
                background: Rectangle { radius: 12; color: infoRow.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent" }
                contentItem: RowLayout {
                    id: infoContent
                    spacing: 10
                    Image { Layout.alignment: Qt.AlignTop; source: "qrc:/Vessany/assets/images/svg/room_info.svg"; sourceSize: Qt.size(18, 18); opacity: 0.6 }
                    Text { Layout.fillWidth: true; text: S.roomCalibrationCompatibilityNote; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 12; lineHeight: 1.3; wrapMode: Text.Wrap }
                }
                FocusRing {}
            }
        }
    }

    PullToRefresh {
        id: pull
        target: list
        accent: page.accent
        onRefreshRequested: { refreshing = true; controller.refresh() }
    }

    // The primary action stands under the list, its trailing end clear of the shell's
    // floating volume button where that shows.
    Button {
        id: primary
        objectName: "room-calibration-primary-action"
        readonly property real lane: ShellServices.bottomChromeScopeOf(primary, page).trailingLane
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 20; rightMargin: Math.max(20, lane); bottomMargin: 16 }
        height: 50
        icon.source: controller.hasRoomData ? "qrc:/Vessany/assets/images/svg/room_plus.svg" : ""
        icon.color: "white"
        text: controller.hasRoomData ? S.roomCalibrationAdd : S.roomCalibrationStart
        font.pixelSize: 16; font.weight: Font.DemiBold
        palette.buttonText: "white"
        background: Rectangle {
            radius: 25
            color: primary.down ? "#2F7DEB" : page.accent
            SoftShadow { anchors.fill: parent; radius: 25; z: -1 }
        }
        FocusRing {}
        onClicked: page.openWizard()
    }

    // Manage: rename or delete one profile.
    AppBottomSheet {
        id: manageSheet
        objectName: "room-profile-manage-sheet"
        property string profileId
        property string profileName
        onResolved: value => {
            if (value === "rename") renameSheet.show(profileId, profileName, profileName)
            else if (value === "delete") deleteSheet.show(profileId, profileName)
        }
        RoomSheetHeader { title: manageSheet.profileName; description: S.roomCalibrationManageDescription }
        RoomSheetAction {
            objectName: "room-profile-rename"
            iconSource: "qrc:/Vessany/assets/images/svg/icon_bianji.svg"
            text: S.renameRoomProfile
            onClicked: manageSheet.resolveWith("rename")
        }
        RoomSheetAction {
            objectName: "room-profile-delete"
            iconSource: "qrc:/Vessany/assets/images/svg/icon_delete.svg"
            text: S.deleteRoomProfile
            destructive: true
            onClicked: manageSheet.resolveWith("delete")
        }
    }

    AppBottomSheet {
        id: deleteSheet
        objectName: "room-profile-delete-sheet"
        property string profileId
        property string profileName
        function show(id, name) { profileId = id; profileName = name; open() }
        onResolved: value => { if (value === true) controller.deleteProfile(profileId) }
        RoomSheetHeader {
            title: S.deleteRoomProfile
            description: S.message("deleteRoomProfileConfirm", [deleteSheet.profileName], S.localeName)
        }
        Item {
            width: parent.width; height: 120
            Button {
                objectName: "room-profile-delete-confirm"
                x: 20; y: 8; width: parent.width - 40; height: 48
                text: S.message("delete", [], S.localeName)
                palette.buttonText: "white"
                background: Rectangle { radius: 24; color: "#E5484D" }
                onClicked: deleteSheet.resolveWith(true)
                FocusRing {}
            }
            Button {
                objectName: "room-profile-delete-cancel"
                flat: true
                anchors.horizontalCenter: parent.horizontalCenter
                y: 64; height: 44
                text: S.cancel
                onClicked: deleteSheet.resolveWith(false)
            }
        }
    }

    RoomRenameSheet {
        id: renameSheet
        onSubmitted: (profileId, typed) => {
            if (controller.rename(profileId, typed)) renameSheet.close()
        }
    }

    AppConfirmationDialog {
        id: replaceDialog
        // The other profile of that name goes.
        confirmationKind: AppConfirmationDialog.Destructive
        property string profileId
        property string name
        property string otherId
        title: S.roomProfileOverwriteTitle
        confirmLabel: S.roomProfileOverwriteAction
        onAnswered: confirmed => {
            if (confirmed) controller.renameReplacing(profileId, name, otherId)
            else renameSheet.show(profileId, controller.nameOf(profileId), name)
        }
    }

    RoomAcousticsInfoDialog { id: infoDialog }
}
