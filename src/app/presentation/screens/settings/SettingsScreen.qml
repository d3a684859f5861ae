import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Vessany

// The Settings tab: theme, language, rotation (where the platform rotates),
// the player's split-screen input method (once the player answered it),
// gradual volume, and the version, manual, feedback and privacy entries.
// Each row changes an app-level state or opens a page.
FocusScope {
    id: screen
    objectName: "settingsScreen"
    property string screenName
    readonly property alias controller: controller
    readonly property color textColor: ThemeProvider.isLight ? "black" : "white"
    readonly property color mutedColor: ThemeProvider.isLight ? "#8A000000" : "#99FFFFFF"
    readonly property color cardColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"
    readonly property real horizontalMargin: width > 700 ? 32 : 16
    readonly property bool autoRotateOffered: AppOrientationMode.offered
    // The player's own setting: offered once the player has answered what it is.
    readonly property bool splitScreenOffered: SplitScreenInputProvider.inputMethod !== null
                                               && SplitScreenInputProvider.inputMethod !== undefined

    readonly property real trailingLane: ShellServices.bottomChromeScopeOf(screen, screen.parent).trailingLane
    SettingsScreenController {
        id: controller
        versionSource: AppVersionSource
    }

    Component.onCompleted: {
        controller.start()
        Qt.callLater(SplitScreenInputProvider.requestInputMethodStatus)
    }
    // The tab stays built while others show: a player connected meanwhile is asked when it comes back.
    onVisibleChanged: if (visible) SplitScreenInputProvider.requestInputMethodStatus()
    Connections {
        target: Qt.application
        function onStateChanged() { if (Qt.application.state === Qt.ApplicationActive) controller.checkForUpdateSilently() }
    }

    function push(name, options) { return AppNavigator.push(screen, name, options || {}) }
    function openVersionPage() {
        const route = push("AppVersionScreen")
        if (route) route.finished.connect(() => controller.checkForUpdateSilently())
    }
    function setGradualVolume(on) {
        VolumeSliderSettingsProvider.enableGradualVolumeSliding = on
        // Only a switch that was stored off warns; one that could not be stored said so already.
        if (!on && !VolumeSliderSettingsProvider.enableGradualVolumeSliding) gradualWarning.open()
    }

    component SettingsCard: Rectangle {
        default property alias rows: rowsColumn.data
        width: parent ? parent.width : 0
        implicitHeight: rowsColumn.implicitHeight + 8
        radius: 14
        color: screen.cardColor
        Column { id: rowsColumn; y: 4; width: parent.width }
    }

    component SettingsRow: ItemDelegate {
        id: row
        property string iconSource
        property string title
        property string valueText: ""
        property bool redDot: false
        property bool switchRow: false
        property var switchValue
        signal switchRequested(bool requested)
        width: parent ? parent.width : 0
        height: 56
        hoverEnabled: !switchRow
        focusPolicy: switchRow ? Qt.NoFocus : Qt.StrongFocus
        // The value, chevron and switch keep clear of the floating volume button's lane as the rows scroll beneath it.
        readonly property real lane: Math.max(16, screen.trailingLane - screen.horizontalMargin)
        leftPadding: mirrored ? lane : 16
        rightPadding: mirrored ? 16 : lane
        background: Rectangle { color: row.hovered ? Qt.rgba(1, 1, 1, 0.06) : "transparent"; radius: 14 }
        contentItem: RowLayout {
            spacing: 12
            Image {
                source: row.iconSource
                sourceSize: Qt.size(24, 24)
                Layout.preferredWidth: 24; Layout.preferredHeight: 24
            }
            Text {
                Layout.fillWidth: true
                text: row.title
                color: screen.textColor
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            Text {
                objectName: row.objectName + "-value"
                visible: !row.switchRow && row.valueText !== ""
                text: row.valueText
                textFormat: Text.PlainText
                color: screen.mutedColor
                font.pixelSize: 14
                Layout.maximumWidth: row.width * 0.45
                elide: Text.ElideRight
                Rectangle {
                    objectName: row.objectName + "-dot"
                    visible: row.redDot
                    width: 8; height: 8; radius: 4
                    color: "#FF3B30"
                    x: screen.LayoutMirroring.enabled ? -4 : parent.width - 4
                    y: -2
                }
            }
            ForwardChevron {
                visible: !row.switchRow
                color: screen.mutedColor
                font.pixelSize: 24
            }
            SettingsItemSwitch {
                id: rowSwitch
                objectName: row.objectName + "-switch"
                visible: row.switchRow
                value: row.switchValue
                label: row.title
                onChangeRequested: requested => row.switchRequested(requested)
            }
        }
        FocusRing {}
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentHeight: content.implicitHeight
        // The last card scrolls clear of the bottom chrome, and no further.
        bottomMargin: Math.max(24, ShellServices.bottomChromeScopeOf(scroller, scroller.parent).listEndRoom)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            // Anchored, so a right-to-left window puts the panel at the right under its heading.
            anchors.left: parent.left
            anchors.leftMargin: screen.horizontalMargin
            // Each row is a full-width tappable area: a desktop window's whole width, within its margins.
            width: screen.width - 2 * screen.horizontalMargin
            topPadding: 24
            spacing: 0

            Text {
                objectName: "settingsHeading"
                width: parent.width
                text: S.settingsTitle
                color: screen.textColor
                font.pixelSize: 30; font.bold: true
                horizontalAlignment: Text.AlignLeft
            }
            Item { width: 1; height: 24 }

            SettingsCard {
                SettingsRow {
                    objectName: "settings-theme"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_theme.svg"
                    title: S.settingsAppTheme
                    valueText: S.message(controller.themeNameKey(ThemeProvider.theme), [], S.localeName)
                    onClicked: screen.push("ThemeSettingsScreen")
                }
            }
            Item { width: 1; height: 24 }

            SettingsCard {
                SettingsRow {
                    objectName: "settings-auto-rotate"
                    visible: screen.autoRotateOffered
                    height: screen.autoRotateOffered ? 56 : 0
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_bottom_tab.svg"
                    title: S.autoRotateTablet
                    switchRow: true
                    switchValue: AppOrientationMode.isAutoRotate
                    onSwitchRequested: requested => AppOrientationMode.setAutoRotate(requested)
                }
                SettingsRow {
                    objectName: "settings-language"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_language.svg"
                    title: S.language
                    valueText: LocaleProvider.followsSystem ? S.languageFollowSystem + " · " + LocaleProvider.languageDisplayName
                                                           : LocaleProvider.languageDisplayName
                    onClicked: languageSheet.open()
                }
                SettingsRow {
                    objectName: "settings-split-screen"
                    visible: screen.splitScreenOffered
                    height: screen.splitScreenOffered ? 56 : 0
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_keyboard.svg"
                    title: S.splitScreenInputMethod
                    switchRow: true
                    switchValue: SplitScreenInputProvider.inputMethod
                    onSwitchRequested: requested => SplitScreenInputProvider.setInputMethod(requested)
                }
                SettingsRow {
                    objectName: "settings-gradual-volume"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_volume_gradual_control.svg"
                    title: S.volumeSliderGradualControl
                    switchRow: true
                    switchValue: VolumeSliderSettingsProvider.enableGradualVolumeSliding
                    onSwitchRequested: requested => screen.setGradualVolume(requested)
                }
            }
            Item { width: 1; height: 24 }

            SettingsCard {
                SettingsRow {
                    objectName: "settings-version"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_app_version.svg"
                    title: S.settingsAppVersion
                    valueText: controller.versionTextKey !== "" ? S.message(controller.versionTextKey, [], S.localeName)
                                                                : controller.versionText
                    redDot: controller.newVersionAvailable
                    onClicked: screen.openVersionPage()
                }
                SettingsRow {
                    objectName: "settings-manual"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_manual.svg"
                    title: S.linkUserManual
                    onClicked: ShellServices.openUserManual()
                }
                SettingsRow {
                    objectName: "settings-feedback"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_feedback.svg"
                    title: S.feedbackEntry
                    onClicked: screen.push("MobileFeedbackScreen", { bottomBarBehavior: BottomBarBehavior.Hidden })
                }
                SettingsRow {
                    objectName: "settings-privacy"
                    iconSource: "qrc:/Vessany/assets/images/svg/icon_settings_privacy.svg"
                    title: S.privacyPolicy
                    onClicked: screen.push("PrivacyPolicyScreen", { properties: { showWithdrawConsent: true } })
                }
            }
        }
    }

    SettingsLanguageSheet { id: languageSheet }

    Popup {
        id: gradualWarning
        objectName: "gradualVolumeWarning"
        Component.onCompleted: RootPopupRouteProvider.follow(gradualWarning)
        parent: Overlay.overlay
        modal: true
        dim: true
        closePolicy: Popup.NoAutoClose
        // Escape and back close it as its one button does.
        function handleBack() { close() }
        width: parent ? Math.min(360, parent.width - 48) : 360
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        padding: 24
        Overlay.modal: ModalVeil {}
        background: Rectangle {
            radius: 16
            color: ThemeProvider.theme === ThemeProvider.White ? "#F4F6FA"
                 : ThemeProvider.theme === ThemeProvider.Dark ? "#17181A" : "#15313D"
        }
        contentItem: Column {
            spacing: 20
            Label {
                width: gradualWarning.availableWidth
                text: S.volumeSliderGradualControlWarning
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: screen.textColor
                font.pixelSize: 15
            }
            Button {
                objectName: "gradualVolumeWarningGotIt"
                anchors.horizontalCenter: parent.horizontalCenter
                text: S.volumeSliderGradualControlWarningGotIt
                highlighted: true
                Material.background: "#52C8FF"
                Material.foreground: "#0B1B22"
                focus: true
                // The keys are its own from the first frame (Enter closes): so is the ring.
                FocusRing { answersFirst: gradualWarning }
                onClicked: gradualWarning.close()
            }
        }
    }
}
