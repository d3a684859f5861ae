import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// A network player's settings in seven sections; every change is one call of
// the settings provider, every value comes from it.
DevicesPageFrame {
    id: page
    objectName: "dmpDeviceSettingsScreen"
    property string deviceName: ""
    pageTitle: controller.title !== "" ? controller.title : S.unknownDevice

    readonly property alias controller: controller
    readonly property bool sheetOpen: optionSheet.opened || timeZoneSheet.opened || brightnessSheet.opened || playlistSheet.opened || maxVolumeSheet.opened || audioIoSheet.opened
    readonly property color accent: "#2A73FF"
    // What a row's trailing end keeps free for the floating volume button, less what lies
    // beyond it: the list's side margin and the section's own.
    readonly property real rowLane: Math.max(0, page.trailingLane - (scroller.width - sections.width) / 2 - 8)

    DmpDeviceSettingsController {
        id: controller
        settings: DeviceSettingsProvider
        audio: DeviceAudioProvider
        switches: DeviceOutputSwitchesProvider
        upsampling: PcmUpsamplingProvider
        deviceName: page.deviceName
        // Sheets sit on this screen's navigator: they pause the periodic reads.
        screenOnTop: (page.route ? page.route.isCurrent : page.StackView.status !== StackView.Inactive) && !page.sheetOpen
        maxVolumeSheetOnTop: maxVolumeSheet.opened
        inForeground: Qt.application.state !== Qt.ApplicationSuspended && Qt.application.state !== Qt.ApplicationHidden
        onSampleRateAnswer: (kind, sheet) => {
            if (kind === "ready") optionSheet.openWith(sheet)
            else ToastUtils.show(kind === "failed" ? S.queryDeviceSupportFailed : S.notSupportFixedSampleRate)
        }
        onSwitchFailed: key => ToastUtils.show(S.message(key))
    }

    SoundOptimizationEntry {
        id: soundEntry
        sound: SoundProcessingProvider
        onOpenRequested: AppNavigator.push(page, "SoundOptimizationScreen", { bottomBarBehavior: BottomBarBehavior.Hidden })
        onNoticeRequested: key => ToastUtils.show(S.message(key))
    }

    // The route that wraps this page, found once its loader has handed it over.
    property Item route: null
    onBackRequested: navigation.back()
    Component.onCompleted: Qt.callLater(() => {
        page.route = navigation.route()
        controller.start()
    })
    Keys.onEscapePressed: page.backRequested()

    function text(value, isKey) { return isKey ? S.message(value, [], S.localeName) : value }
    function openOptions(rowId) { optionSheet.openWith(controller.optionSheet(rowId)) }
    function push(name) { AppNavigator.push(page, name, { bottomBarBehavior: BottomBarBehavior.HideOnScroll }) }

    component SectionIcon: Text {
        color: page.accent
        font.pixelSize: 18
        width: 24
        horizontalAlignment: Text.AlignHCenter
    }

    component Section: Rectangle {
        id: section
        property string icon
        property string title
        property bool tappable: false
        default property alias rows: rowsColumn.data
        signal tapped()
        width: parent ? parent.width : 0
        implicitHeight: content.implicitHeight + 16
        radius: 14
        color: page.cardColor
        Column {
            id: content
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
            ItemDelegate {
                objectName: "sectionHeader_" + section.objectName
                width: parent.width
                height: 48
                leftPadding: mirrored ? Math.max(16, page.rowLane) : 16
                rightPadding: mirrored ? 16 : Math.max(16, page.rowLane)
                enabled: section.tappable
                hoverEnabled: section.tappable
                // A delegate takes no focus of its own: the header leads on, so Tab stops on it.
                focusPolicy: Qt.TabFocus
                onClicked: section.tapped()
                background: PressHighlight {}
                contentItem: RowLayout {
                    spacing: 10
                    SectionIcon { text: section.icon }
                    Text {
                        Layout.fillWidth: true
                        text: section.title
                        color: page.textColor
                        font.pixelSize: 16; font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    ForwardChevron { visible: section.tappable; color: page.mutedColor }
                }
            }
            Rectangle {
                visible: rowsColumn.children.length > 0
                width: parent.width; height: 1
                color: page.themeIndex === 1 ? "#14000000" : "#14FFFFFF"
            }
            Column { id: rowsColumn; width: parent.width; spacing: 2 }
        }
    }

    // A row's press highlight, held by the press alone: the style's ripple
    // stood on after a press whose entry refused with a toast or opened a
    // sheet closed by Escape.
    component PressHighlight: Rectangle {
        readonly property bool down: parent && parent.down
        radius: 10
        color: down ? (page.themeIndex === 1 ? "#14000000" : "#14FFFFFF") : "transparent"
    }

    component ValueRow: ItemDelegate {
        id: valueRow
        property string rowId
        property string title
        property string description: ""
        readonly property var info: controller.rows[rowId] || ({})
        readonly property string valueText: info.value !== undefined ? page.text(info.value, info.valueIsKey) : ""
        objectName: "row_" + rowId
        width: parent ? parent.width : 0
        focusPolicy: Qt.TabFocus
        visible: info.visible !== false
        enabled: info.enabled !== false
        opacity: enabled ? 1 : 0.3
        implicitHeight: Math.max(52, rowLayout.implicitHeight + 16)
        leftPadding: mirrored ? Math.max(16, page.rowLane) : 16
        rightPadding: mirrored ? 16 : Math.max(16, page.rowLane)
        background: PressHighlight {}
        contentItem: RowLayout {
            id: rowLayout
            spacing: 10
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text { width: parent.width; text: valueRow.title; color: page.textColor; font.pixelSize: 15; elide: Text.ElideRight }
                Text {
                    visible: valueRow.description !== ""
                    width: parent.width
                    text: valueRow.description
                    color: page.mutedColor
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
            Text {
                objectName: "value_" + valueRow.rowId
                visible: valueRow.valueText !== ""
                Layout.maximumWidth: page.width * 0.38
                text: valueRow.valueText
                textFormat: Text.PlainText
                color: page.mutedColor
                font.pixelSize: 14
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                maximumLineCount: valueRow.description !== "" ? 4 : 2
                elide: Text.ElideRight
            }
            ForwardChevron { color: page.mutedColor }
        }
    }

    component SwitchRow: Item {
        id: switchRow
        property string rowId
        property string title
        property string description: ""
        readonly property var info: controller.rows[rowId] || ({})
        width: parent ? parent.width : 0
        visible: info.visible !== false
        implicitHeight: Math.max(52, texts.implicitHeight + 16)
        Column {
            id: texts
            anchors { left: parent.left; right: busy.visible ? busy.left : toggle.left; rightMargin: 12; leftMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text { width: parent.width; text: switchRow.title; color: page.textColor; font.pixelSize: 15; elide: Text.ElideRight }
            Text {
                visible: switchRow.description !== ""
                width: parent.width
                text: switchRow.description
                color: page.mutedColor
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        BusyIndicator {
            id: busy
            objectName: "busy_" + switchRow.rowId
            visible: switchRow.info.busy === true
            running: visible
            width: 28; height: 28
            anchors { right: toggle.left; rightMargin: 2; verticalCenter: parent.verticalCenter }
        }
        // Shows what the provider reports; a tap only asks for the change.
        Switch {
            id: toggle
            objectName: "switch_" + switchRow.rowId
            anchors { right: parent.right; rightMargin: Math.max(4, page.rowLane); verticalCenter: parent.verticalCenter }
            checked: switchRow.info.checked === true
            enabled: switchRow.info.enabled !== false
            Accessible.name: switchRow.title
            ToolTip.visible: hovered
            ToolTip.text: switchRow.title
            onToggled: {
                const wanted = checked
                checked = Qt.binding(() => switchRow.info.checked === true)
                controller.setSwitch(switchRow.rowId, wanted)
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentHeight: sections.implicitHeight + 8 + 160
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Column {
            id: sections
            x: 16
            y: 8
            width: Math.min(scroller.width - 32, 760)
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14

            Section {
                objectName: "audioIo"; icon: "\u21C4"; title: S.audioInputOutputSettingsTitle; tappable: true
                onTapped: audioIoSheet.show()
            }
            Section {
                objectName: "soundOptimization"; icon: "\u2248"; title: S.homeRoomCalibration; tappable: true
                onTapped: soundEntry.openIfSupported()
            }
            Section {
                objectName: "playback"; icon: "\u25B6"; title: S.homePlayerDisplayPlayback
                SwitchRow { rowId: "fileJump"; title: S.folderJumpSong; description: S.folderJumpSongDesc }
                SwitchRow { rowId: "rememberPlay"; title: S.rememberPlay; description: S.rememberPlayDesc }
            }
            Section {
                objectName: "audio"; icon: "\u266B"; title: S.settingsAudio
                ValueRow {
                    rowId: "maxVolume"; title: S.maxVolumeSettings
                    onClicked: if (controller.canAdjustMaxVolume()) maxVolumeSheet.openFresh()
                }
                ValueRow {
                    rowId: "fixedSampleRate"; title: S.dsdFixedSampleRate; description: S.dsdFixedSampleRateDesc
                    onClicked: controller.openSampleRates()
                }
                SwitchRow { rowId: "mqaUnfold"; title: S.mqaUnfold; description: S.mqaUnfoldDescription }
                ValueRow {
                    rowId: "upsampling"; title: S.pcmUpsamplingTitle
                    description: info.description !== undefined ? page.text(info.description, info.descriptionIsKey) : ""
                    onClicked: page.push("PcmUpsamplingSettingsScreen")
                }
                ValueRow {
                    rowId: "playlistCount"; title: S.playlistCount; description: S.playlistCountDesc
                    onClicked: playlistSheet.openFresh()
                }
                SwitchRow { rowId: "volumeDisplay"; title: S.audioDigitalVolumeDisplay; description: S.audioDigitalVolumeDisplayDesc }
                SwitchRow { rowId: "digitalVolume"; title: S.pureDigitalVolumeControl; description: S.pureDigitalVolumeControlDesc }
                SwitchRow { rowId: "outputMute"; title: S.outputMuteWhenSwitching; description: S.outputMuteWhenSwitchingDesc }
                SwitchRow { rowId: "jumpWithPlay"; title: S.jumpToPlayInterface; description: S.jumpToPlayInterfaceDesc }
                SwitchRow { rowId: "singlePlaylist"; title: S.addOnlyToPlaylist; description: S.addOnlyToPlaylistDesc }
                SwitchRow { rowId: "relayMute"; title: S.relayMute; description: S.relayMuteDescription }
                ValueRow {
                    rowId: "vuMeter"; title: S.vuMeterAlgorithm; description: S.vuMeterAlgorithmDesc
                    onClicked: page.openOptions("vuMeter")
                }
            }
            Section {
                objectName: "display"; icon: "\u25AD"; title: S.settingsDisplay
                ValueRow { rowId: "brightness"; title: S.screenBrightness; onClicked: brightnessSheet.openFresh() }
                ValueRow { rowId: "standby"; title: S.screenStandbyTime; onClicked: page.openOptions("standby") }
                ValueRow { rowId: "screensaver"; title: S.screensaverSettings; onClicked: page.push("ScreensaverSettingsScreen") }
                ValueRow { rowId: "hdmi"; title: S.hdmiResolution; onClicked: page.openOptions("hdmi") }
                ValueRow { rowId: "ambientLight"; title: S.ambientLightSettings; onClicked: page.push("AmbientLightSettingsScreen") }
            }
            Section {
                objectName: "general"; icon: "\u2630"; title: S.settingsGeneral
                ValueRow { rowId: "language"; title: S.language; onClicked: page.openOptions("language") }
                ValueRow { rowId: "timezone"; title: S.timezone; onClicked: timeZoneSheet.show(controller.commonSettings(), S.selectTimezone) }
                SwitchRow { rowId: "autoTime"; title: S.autoSetTime }
                ValueRow { rowId: "date"; title: S.dateLabel; onClicked: datePicker.openFresh() }
                ValueRow { rowId: "time"; title: S.timeLabel; onClicked: timePicker.openFresh() }
                ValueRow { rowId: "network"; title: S.networkInfo; onClicked: page.push("NetworkSettingsScreen") }
                ValueRow { rowId: "otg"; title: S.usbFunctionSwitch; onClicked: page.openOptions("otg") }
            }
            Section {
                objectName: "about"; icon: "\u24D8"; title: S.about; tappable: true
                onTapped: page.push("AboutScreen")
            }
        }
    }

    AudioIoSettingsSheet { id: audioIoSheet }

    SettingsOptionSheet {
        id: optionSheet
        onChosen: (rowId, index, value) => controller.chooseOption(rowId, index, value)
    }
    SettingsSliderSheet {
        id: brightnessSheet
        objectName: "brightnessSheet"
        title: S.screenBrightness
        icon: "\u2600"
        from: 0; to: 100
        function openFresh() { value = controller.brightnessStart(); open() }
        onReleased: v => controller.releaseBrightness(v)
    }
    SettingsSliderSheet {
        id: maxVolumeSheet
        objectName: "maxVolumeSheet"
        title: S.maxVolumeSettings
        icon: "\u266B"
        readonly property bool numeric: controller.rows && controller.maxVolumeNumeric()
        from: numeric ? 0 : -64; to: numeric ? 64 : 0
        suffix: numeric ? "" : "dB"
        adjustable: controller.rows && controller.canAdjustMaxVolume()
        function openFresh() {
            const a = controller.maxVolumeAttenuation()
            value = controller.maxVolumeNumeric() ? 64 - a : -a
            open()
        }
        onReleased: v => controller.releaseMaxVolume(v)
    }
    PlaylistCountSheet {
        id: playlistSheet
        function openFresh() { count = controller.playlistInitialCount(); open() }
        onStepRequested: direction => count = controller.stepPlaylist(count, direction)
        onSubmitted: text => count = controller.submitPlaylistText(text, count)
    }
    TimeZoneSelectorSheet {
        id: timeZoneSheet
        onOptionSelected: (value, label, zoneId) => controller.pickTimeZone(value, zoneId)
    }
    SettingsTimePicker {
        id: timePicker
        function openFresh() { const t = controller.deviceTime(); hour = t.hour; minute = t.minute; open() }
        onPicked: (h, m) => controller.pickTime(h, m)
    }
    SettingsDatePicker {
        id: datePicker
        function openFresh() { const d = controller.deviceDate(); setDate(d.year, d.month, d.day); open() }
        onPicked: (y, m, d) => controller.pickDate(y, m, d)
    }
}
