import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Vessany

// The room measurement wizard: one black page whose content follows the
// controller's stage, from the choice of positions to the saved profile.
Item {
    id: page
    objectName: "room-measurement-wizard"
    property string screenName
    property int sweepDurationMs: 6000
    readonly property alias controller: controller
    readonly property PageNavigation navigation: PageNavigation { page: page }
    readonly property string stage: controller.stage
    readonly property bool running: stage === "left" || stage === "right" || stage === "combined"
    readonly property real contentWidth: Math.min(width - 40, 640)

    // Escape, the back key and the mouse's back button.
    function handleBack() {
        if (running) controller.showMeasurementExitDialog()
        else if (stage === "processing" || stage === "measurementComplete") closeWith(undefined)
        else controller.handleStageBack()
    }
    function closeWith(result) {
        const r = navigation.route()
        if (r && r.navigator) AppNavigator.dismissRouteExactly(r.navigator, r, result)
        else navigation.back()
    }
    function positionName(i) {
        return i === 0 ? S.measurementPositionCenter : i === 1 ? S.measurementPositionLeft : S.measurementPositionRight
    }

    RoomMeasurementWizardController {
        id: controller
        sound: SoundProcessingProvider
        services: RoomMeasurementServices
        localeName: S.localeName
        sweepDurationMs: page.sweepDurationMs
        onCloseRequested: result => page.closeWith(result)
        onSnackRequested: key => ToastUtils.show(S.message(key))
        onDialogChanged: {
            const q = controller.dialog
            if (q.kind) { dialog.question = q; dialog.open() }
        }
    }
    Component.onCompleted: controller.start()

    Rectangle { anchors.fill: parent; color: "black" }

    readonly property var headers: ({
        coverage: [S.calibrationCoverageHeader, 0, "measurement-coverage-back"],
        channelSelection: [S.calibrationChannelHeader, 1, "channel-selection-back"],
        inputSetup: [S.measurementInputHeader, 2, "measurement-input-back"],
        preparation: [S.measurementPreparationHeader, 3, "measurement-preparation-back"],
        levelSetup: [S.calibrationToneHeader, 3, "measurement-tone-test-back"],
        positionReady: [S.measurementPositionHeader, 4, "measurement-position-back"],
        left: [S.measurementSoundHeader, 4, "measurement-running-back"],
        right: [S.measurementSoundHeader, 4, "measurement-running-back"],
        combined: [S.measurementSoundHeader, 4, "measurement-running-back"],
        measurementComplete: [S.measurementCompleteHeader, 4, ""],
        processing: [S.measurementGenerateReport, 5, "measurement-generation-back"],
        complete: ["", 5, "measurement-stage-back"],
        failed: ["", 5, "measurement-stage-back"]
    })
    readonly property var header: headers[stage] || ["", 0, ""]

    WizardHeader {
        id: header
        width: page.width
        title: page.header[0]
        currentStep: page.header[1]
        overallProgress: controller.progress
        backKey: page.header[2]
        showBack: page.stage !== "measurementComplete"
        backEnabled: page.stage !== "processing" && !controller.saving
        onBack: page.handleBack()
    }

    Flickable {
        id: list
        objectName: "measurement-content"
        // It ends above the action area: a low window scrolls the step's text, never under its button.
        anchors {
            left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom
            // From the stage, not `visible`: a covered page reads hidden, and its view would lose its place.
            bottomMargin: actionShade.wanted && actions.item ? actions.height + actions.anchors.bottomMargin + 12 : 0
        }
        contentHeight: body.height + body.y + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Loader {
            id: body
            x: (list.width - page.contentWidth) / 2
            y: 24
            width: page.contentWidth
            sourceComponent: ({
                coverage: coverageBody, channelSelection: channelBody, inputSetup: inputBody,
                preparation: preparationBody, levelSetup: toneBody, positionReady: positionBody,
                left: runningBody, right: runningBody, combined: runningBody,
                measurementComplete: completeBody, processing: generationBody,
                complete: resultBody, failed: resultBody
            })[page.stage]
        }
    }

    // The action area, under the content; its shade fades the content's foot into it.
    Rectangle {
        id: actionShade
        readonly property bool wanted: page.stage !== "complete" && page.stage !== "processing"
        visible: wanted
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: actions.height + 40
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0.86) }
            GradientStop { position: 1; color: "black" }
        }
        Loader {
            id: actions
            // Centred, and narrower where the shell's floating volume button would stand over its end.
            readonly property real lane: ShellServices.bottomChromeScopeOf(actionShade, page).trailingLane
            width: Math.min(page.contentWidth, parent.width - 2 * lane)
            x: (parent.width - width) / 2
            anchors { bottom: parent.bottom; bottomMargin: 16 }
            sourceComponent: ({
                coverage: coverageActions, channelSelection: channelActions, inputSetup: inputActions,
                preparation: preparationActions, levelSetup: toneActions, positionReady: positionActions,
                left: runningActions, right: runningActions, combined: runningActions,
                measurementComplete: completeActions, failed: failedActions
            })[page.stage] || null
        }
    }

    // ---- shared components

    component Eyebrow: Label {
        width: parent ? parent.width : 0
        color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 13; font.bold: true
        wrapMode: Text.Wrap; textFormat: Text.PlainText
    }
    component Title: Label {
        width: parent ? parent.width : 0
        color: "white"; font.pixelSize: 26; font.bold: true
        wrapMode: Text.Wrap; textFormat: Text.PlainText
    }
    component Description: Label {
        width: parent ? parent.width : 0
        color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 15; lineHeight: 1.3
        wrapMode: Text.Wrap; textFormat: Text.PlainText
    }
    component Illustration: Rectangle {
        property url source
        property string caption: ""
        width: parent ? parent.width : 0; height: 226; radius: 20
        color: "#0E1117"; border.color: Qt.rgba(1, 1, 1, 0.06)
        Image {
            anchors { fill: parent; margins: 8 }
            source: parent.source
            sourceSize: Qt.size(width, height)
            fillMode: Image.PreserveAspectFit
        }
        Label {
            anchors { bottom: parent.bottom; bottomMargin: 14; horizontalCenter: parent.horizontalCenter }
            text: parent.caption; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 13
        }
    }
    component Banner: Rectangle {
        property string message
        objectName: "measurement-error-banner"
        width: parent ? parent.width : 0
        height: bannerText.implicitHeight + 28; radius: 14
        color: Qt.rgba(1, 0.65, 0.1, 0.12); border.color: Qt.rgba(1, 0.65, 0.1, 0.45)
        Label {
            id: bannerText
            x: 44; y: 14; width: parent.width - 58
            text: parent.message; color: "#FFC46B"; wrapMode: Text.Wrap; font.pixelSize: 14
        }
        Image { x: 14; y: 13; source: "qrc:/Vessany/assets/images/svg/radix_exclamation_triangle.svg"; sourceSize: Qt.size(20, 20) }
    }
    component Instruction: Row {
        property string title
        property string detail
        width: parent ? parent.width : 0
        spacing: 12
        Image { source: "qrc:/Vessany/assets/images/svg/room_check_circle.svg"; sourceSize: Qt.size(22, 22) }
        Column {
            width: parent.width - 34; spacing: 3
            Label { width: parent.width; text: title; color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold; wrapMode: Text.Wrap }
            Label { width: parent.width; text: detail; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 13; wrapMode: Text.Wrap }
        }
    }
    component Note: Row {
        property string text
        width: parent ? parent.width : 0
        spacing: 8
        Image { source: "qrc:/Vessany/assets/images/svg/radix_info_circled.svg"; sourceSize: Qt.size(16, 16) }
        Label { width: parent.width - 24; text: parent.text; color: Qt.rgba(1, 1, 1, 0.45); font.pixelSize: 12; wrapMode: Text.Wrap }
    }
    component ResultRow: Rectangle {
        property string label
        property string value
        width: parent ? parent.width : 0; height: 50; radius: 12; color: "#14171D"
        Label { x: 16; anchors.verticalCenter: parent.verticalCenter; width: parent.width - 170; text: label; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 13; elide: Text.ElideRight }
        Label { anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter } text: value; color: "#E8EEF8"; font.pixelSize: 14; font.bold: true }
    }

    // ---- set-up stages

    Component {
        id: coverageBody
        Column {
            objectName: "measurement-coverage-screen"
            spacing: 14
            Title { text: S.calibrationCoverageTitle }
            Description { text: S.calibrationCoverageDescription }
            Illustration { objectName: "coverage-illustration"; source: "qrc:/Vessany/assets/images/calibration/coverage-three-point-line.svg" }
            WizardChoiceCard {
                objectName: "coverage-three"
                width: parent.width
                selected: true
                pins: 3
                title: S.calibrationThreePointTitle
                subtitle: S.calibrationThreePointDescription
            }
        }
    }
    Component {
        id: coverageActions
        WizardPrimaryButton { objectName: "coverage-next"; text: S.nextStep; onClicked: controller.continueAfterCoverage() }
    }

    Component {
        id: channelBody
        Column {
            objectName: "measurement-channel-screen"
            spacing: 12
            Eyebrow { text: S.calibrationChannelEyebrow }
            Title { text: S.calibrationChannelTitle }
            Description { text: S.calibrationChannelDescription }
            AudioDetectionVisual {
                objectName: "channel-selection-illustration"
                width: parent.width; height: 226
                mode: controller.channelMode
            }
            WizardChoiceCard {
                objectName: "channel-separate"; width: parent.width
                badge: "L \u2192 R"; title: S.calibrationSeparateChannelTitle
                selected: controller.channelMode === "separate"
                onClicked: controller.channelMode = "separate"
            }
            WizardChoiceCard {
                objectName: "channel-combined"; width: parent.width
                badge: "L + R"; title: S.calibrationCombinedChannelTitle
                selected: controller.channelMode === "combined"
                onClicked: controller.channelMode = "combined"
            }
        }
    }
    Component {
        id: channelActions
        WizardPrimaryButton { objectName: "channel-selection-next"; text: S.nextStep; onClicked: controller.continueAfterChannelSelection() }
    }

    Component {
        id: inputBody
        Column {
            objectName: "measurement-input-screen"
            spacing: 12
            readonly property var selected: controller.selectedInput
            readonly property var phone: controller.builtInInput
            readonly property var usb: controller.usbInput
            readonly property bool usable: selected.routeKey !== undefined && (selected.builtIn || selected.usb)
            Eyebrow { text: S.measurementInputEyebrow }
            Title {
                objectName: "measurement-input-title"
                text: S.measurementInputSetup
                TapHandler { onTapped: controller.handleInputDiagnosticsTap() }
            }
            Description { text: S.measurementInputDescription }
            Illustration {
                objectName: "measurement-input-illustration"
                source: parent.selected.usb ? "qrc:/Vessany/assets/images/calibration/external-measurement-microphone-tripod.svg"
                                            : "qrc:/Vessany/assets/images/calibration/microphone-computer.svg"
            }
            Rectangle {
                objectName: "measurement-input-checking"
                visible: controller.detectingInput
                width: parent.width; height: 64; radius: 14; color: "#14171D"
                Row {
                    anchors.centerIn: parent; spacing: 12
                    BusyIndicator { width: 28; height: 28; running: visible }
                    Label { anchors.verticalCenter: parent.verticalCenter; text: S.measurementDetectingInput; color: Qt.rgba(1, 1, 1, 0.7) }
                }
            }
            Banner {
                visible: !controller.detectingInput && (!parent.usable || controller.errorKey !== "")
                message: controller.errorKey !== "" ? S.message(controller.errorKey) : S.measurementInputUnavailable
            }
            WizardChoiceCard {
                objectName: "measurement-input-phone"
                visible: !controller.detectingInput && parent.usable
                width: parent.width
                glyph: "qrc:/Vessany/assets/images/svg/icon_laptop.svg"
                glyphTint: parent.phone.glyphTint || "white"
                title: S.measurementPhoneMicrophoneName
                subtitle: S.measurementPhoneBuiltIn
                available: parent.phone.routeKey !== undefined
                selected: available && parent.phone.routeKey === parent.selected.routeKey
                onClicked: controller.selectMeasurementInput(parent.phone.routeKey)
            }
            WizardChoiceCard {
                objectName: "measurement-input-usb"
                visible: !controller.detectingInput && parent.usable
                width: parent.width
                glyph: "qrc:/Vessany/assets/images/svg/prototype_usb_c.svg"
                glyphTint: parent.usb.glyphTint || "white"
                title: parent.usb.displayName || S.measurementUsbMicrophoneName
                subtitle: available ? S.measurementUsbConnected : S.measurementUsbDisconnected
                available: parent.usb.routeKey !== undefined
                selected: available && parent.usb.routeKey === parent.selected.routeKey
                onClicked: controller.selectMeasurementInput(parent.usb.routeKey)
            }
            Label {
                visible: controller.calibrationFileName !== ""
                width: parent.width
                text: controller.calibrationFileName; textFormat: Text.PlainText
                color: "#7EE0A1"; font.pixelSize: 13; elide: Text.ElideMiddle
            }
        }
    }
    Component {
        id: inputActions
        Column {
            spacing: 8
            Button {
                objectName: "measurement-input-retry"
                visible: !controller.detectingInput && !controller.canContinueInput
                width: parent.width; flat: true
                text: "\u21BB  " + S.measurementDetectInputAgain
                font.capitalization: Font.MixedCase
                palette.buttonText: "#8FB6FF"
                onClicked: controller.detectMeasurementInput()
            }
            Button {
                objectName: "measurement-input-diagnostics"
                visible: controller.inputDiagnosticsUnlocked && !controller.detectingInput
                width: parent.width; flat: true
                text: "\u24D8  " + S.measurementInputDiagnostics
                font.capitalization: Font.MixedCase
                palette.buttonText: "#8FB6FF"
                onClicked: controller.showMeasurementInputDiagnostics()
            }
            WizardPrimaryButton {
                objectName: "measurement-input-continue"
                width: parent.width
                text: S.measurementContinue
                busy: controller.importingCalibration
                enabled: !controller.detectingInput && !controller.importingCalibration && controller.selectedInput.routeKey !== undefined
                         && (controller.selectedInput.builtIn || controller.selectedInput.usb)
                onClicked: controller.continueWithSelectedInput()
            }
        }
    }

    Component {
        id: preparationBody
        Column {
            objectName: "measurement-preparation-screen"
            spacing: 12
            Eyebrow { text: S.measurementPreparationHeader }
            Title { text: S.measurementPreparationTitle }
            Description { text: S.measurementPreparationDescription }
            Illustration { objectName: "measurement-preparation-illustration"; source: "qrc:/Vessany/assets/images/calibration/preparation-computer.svg" }
            Instruction { title: S.measurementPreparationAimTitle; detail: S.measurementPreparationAimDetail }
            Instruction { title: S.measurementPreparationHeightTitle; detail: S.measurementPreparationHeightDetail }
        }
    }
    Component {
        id: preparationActions
        WizardPrimaryButton { objectName: "measurement-preparation-ready"; text: S.measurementPreparationReady; onClicked: controller.continueAfterPreparation() }
    }

    Component {
        id: toneBody
        Column {
            objectName: "measurement-tone-test-screen"
            spacing: 12
            readonly property string phase: controller.toneTestPhase
            readonly property string hint: controller.channelMode === "combined" ? S.calibrationToneCombinedHint : S.calibrationToneSeparateHint
            Eyebrow { text: S.calibrationToneEyebrow }
            Title { text: S.calibrationToneTitle }
            Description { text: S.calibrationToneDescription }
            MagicRingsVisual {
                objectName: "tone-test-magic-rings"
                x: -8; width: parent.width + 16
                animate: controller.levelPreviewActive
                channel: "combined"
                strength: parent.phase === "error" ? 0.12 : controller.levelPreviewActive ? 0.6 : 0.36
            }
            Label {
                objectName: "tone-test-status"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
                color: parent.phase === "error" ? "#FF8A80" : "#F2F5FA"; font.pixelSize: 16; font.bold: true; wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                text: ({ idle: S.calibrationToneReady, left: S.calibrationTonePlayingLeft, right: S.calibrationTonePlayingRight,
                         combined: S.calibrationTonePlayingCombined, completed: S.calibrationToneCompleted,
                         error: S.calibrationToneError })[parent.phase]
            }
            Label {
                objectName: "tone-test-hint"
                width: parent.width; horizontalAlignment: Text.AlignHCenter
                color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 13; wrapMode: Text.Wrap
                text: parent.phase === "completed" ? S.calibrationToneCompletedHint
                    : parent.phase === "error" ? (controller.errorKey !== "" ? S.message(controller.errorKey) : S.calibrationToneErrorHint)
                    : parent.hint
            }
            Note { text: S.calibrationToneNoteData }
            Note { text: S.calibrationToneNoteQuiet }
        }
    }
    Component {
        id: toneActions
        Column {
            spacing: 10
            readonly property string phase: controller.toneTestPhase
            Button {
                objectName: "measurement-tone-test-play"
                width: parent.width; height: 48
                enabled: !controller.levelPreviewActive
                font.capitalization: Font.MixedCase
                text: controller.levelPreviewActive ? "\uD83D\uDD0A  " + S.calibrationTonePlaying
                    : parent.phase === "completed" ? "\u21BB  " + S.calibrationToneReplay
                    : parent.phase === "error" ? "\u21BB  " + S.calibrationToneRetry
                    : parent.phase === "idle" ? "\u25B6  " + S.calibrationToneHeader : "\u21BB  " + S.calibrationToneHeader
                palette.buttonText: enabled ? "white" : "#657084"
                background: Rectangle { radius: 16; color: "transparent"; border.color: Qt.rgba(1, 1, 1, 0.3); FocusRing {} }
                onClicked: controller.playToneTest()
            }
            WizardPrimaryButton {
                objectName: "measurement-tone-test-continue"
                width: parent.width
                text: S.calibrationToneContinue
                enabled: controller.levelApproved && !controller.levelPreviewActive
                onClicked: controller.continueAfterToneTest()
            }
        }
    }

    Component {
        id: positionBody
        Column {
            objectName: "measurement-position-screen"
            spacing: 12
            readonly property int n: controller.positionIndex
            Eyebrow { objectName: "measurement-position-eyebrow"; text: S.message("measurementPositionOrdinal", [parent.n + 1, 3]) }
            Title { text: [S.measurementPositionCenterHeading, S.measurementPositionLeftHeading, S.measurementPositionRightHeading][Math.min(parent.n, 2)] }
            Description { text: S.measurementPositionHelper }
            Illustration {
                objectName: "measurement-position-illustration"
                source: "qrc:/Vessany/assets/images/calibration/position-" + ["center", "left", "right"][Math.min(parent.n, 2)] + "-line.svg"
            }
            // The picture's caption: the position over what to keep in mind there.
            Column {
                width: parent.width; spacing: 2
                Label { objectName: "measurement-position-caption"; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: page.positionName(parent.parent.n); color: "white"; font.pixelSize: 15; font.weight: Font.DemiBold }
                Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.measurementPositionSummaryDetail; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 13 }
            }
        }
    }
    Component {
        id: positionActions
        WizardPrimaryButton { objectName: "measurement-position-start"; text: S.startMeasurement; onClicked: controller.measureCurrentPosition() }
    }

    // ---- measuring and results

    Component {
        id: runningBody
        Column {
            objectName: "measurement-running-screen"
            spacing: 12
            readonly property string channel: controller.soundFieldChannel
            readonly property string label: channel === "right" ? S.measurementChannelRight
                                          : channel === "combined" ? S.calibrationCombinedChannelTitle : S.measurementChannelLeft
            Eyebrow { objectName: "measurement-running-eyebrow"; text: S.message("measurementRunningEyebrow", [controller.positionIndex + 1, 3, parent.label]) }
            Title { text: S.message("measurementRunningTitle", [page.positionName(controller.positionIndex)]) }
            Description { text: S.measurementRunningDescription }
            MagicRingsVisual {
                objectName: "measurement-sound-field"
                width: parent.width
                animate: true
                channel: parent.channel
                strength: 0.6
                label: parent.channel === "combined" ? S.measuringCombinedChannel : S.message("measurementChannelDetecting", [parent.label])
            }
        }
    }
    Component {
        id: runningActions
        Column {
            spacing: 8
            Button {
                objectName: "measurement-exit-with-progress"
                width: parent.width; flat: true
                text: S.measurementExitKeepsCompleted
                font.capitalization: Font.MixedCase
                palette.buttonText: Qt.rgba(1, 1, 1, 0.6)
                onClicked: controller.showMeasurementExitDialog()
            }
            WizardPrimaryButton {
                objectName: "measurement-running-status"
                width: parent.width; enabled: false
                text: S.message("measurementPositionInProgress", [page.positionName(controller.positionIndex)])
            }
        }
    }

    Component {
        id: completeBody
        Column {
            objectName: "measurement-complete-screen"
            spacing: 16
            Item { width: 1; height: 40 }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80; height: 80; radius: 40
                color: Qt.rgba(0.3, 0.85, 0.5, 0.14); border.color: "#4CD483"; border.width: 1.5
                Label { anchors.centerIn: parent; text: "\u2713"; color: "#4CD483"; font.pixelSize: 36; font.bold: true }
            }
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.measurementCompleteTitle; color: "white"; font.pixelSize: 22; font.bold: true; wrapMode: Text.Wrap }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(292, parent.width); horizontalAlignment: Text.AlignHCenter
                text: controller.channelMode === "combined" ? S.measurementCompleteThreeCombined : S.measurementCompleteThreeSeparate
                color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 14; wrapMode: Text.Wrap
            }
        }
    }
    Component {
        id: completeActions
        WizardPrimaryButton { objectName: "measurement-generate-report"; text: S.measurementGenerateReport; onClicked: controller.generateReport() }
    }

    Component {
        id: generationBody
        Column {
            objectName: "measurement-generation-screen"
            spacing: 14
            Item { width: 1; height: 60 }
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; width: 52; height: 52; running: visible }
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.measurementGenerationEyebrow; color: "#8FB6FF"; font.pixelSize: 13; font.bold: true }
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.measurementGenerationTitle; color: "white"; font.pixelSize: 22; font.bold: true; wrapMode: Text.Wrap }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(275, parent.width); horizontalAlignment: Text.AlignHCenter
                text: S.measurementGenerationDescription; color: Qt.rgba(1, 1, 1, 0.6); font.pixelSize: 14; wrapMode: Text.Wrap
            }
            Item { width: 1; height: 24 }
            Label { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: S.measurementGenerationTimeHint; color: Qt.rgba(1, 1, 1, 0.4); font.pixelSize: 12 }
        }
    }

    Component {
        id: resultBody
        Column {
            objectName: "room-measurement-stage-screen"
            spacing: 12
            readonly property bool complete: page.stage === "complete"
            readonly property var r: controller.results
            readonly property var input: controller.selectedInput
            Label {
                objectName: "measurement-stage-title"
                width: parent.width
                text: parent.complete ? S.roomMeasurementComplete : S.roomMeasurementFailedTitle
                color: "white"; font.pixelSize: 24; font.bold: true; wrapMode: Text.Wrap
            }
            Label {
                objectName: "measurement-stage-description"
                width: parent.width
                text: parent.complete ? (controller.calibrationFileName !== "" ? S.roomMeasurementCalibratedCompleteDescription : S.roomMeasurementCompleteDescription)
                                      : (controller.errorKey !== "" ? S.message(controller.errorKey) : S.roomMeasurementFailed)
                color: parent.complete ? Qt.rgba(1, 1, 1, 0.6) : "#FF8A80"; font.pixelSize: 14; lineHeight: 1.3; wrapMode: Text.Wrap
            }
            MeasurementStageVisual {
                visible: !parent.complete
                width: parent.width
            }
            Rectangle {
                objectName: "measurement-input-panel"
                visible: !parent.complete && parent.input.routeKey !== undefined
                width: parent.width; height: 64; radius: 14; color: "#14171D"
                IconImage {
                    objectName: "measurement-input-panel-glyph"
                    anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
                    width: 23; height: 23
                    source: parent.parent.input.glyphUsb ? "qrc:/Vessany/assets/images/svg/prototype_usb_c.svg"
                                                         : "qrc:/Vessany/assets/images/svg/icon_laptop.svg"
                    sourceSize: Qt.size(46, 46)
                    fillMode: Image.PreserveAspectFit
                    color: parent.parent.input.glyphTint || "white"
                }
                Column {
                    anchors { left: parent.left; leftMargin: 50; right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    spacing: 2
                    Label { objectName: "measurement-input-panel-title"; width: parent.width; text: parent.parent.parent.input.displayName || S.measurementUnknownInput; textFormat: Text.PlainText; color: "white"; font.pixelSize: 14; elide: Text.ElideRight }
                    Label {
                        objectName: "measurement-input-panel-status"
                        width: parent.width
                        // Read again when the language changes as well.
                        text: controller.localeName !== "" ? controller.inputStatus : ""
                        textFormat: Text.PlainText
                        color: controller.inputCalibrated ? "#4CD483" : Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 12; elide: Text.ElideRight
                    }
                }
            }
            Loader {
                width: parent.width
                active: parent.complete && controller.hasReport
                visible: active
                sourceComponent: RoomCorrectionReportPanel { report: controller.reportMap }
            }
            Column {
                visible: parent.complete && !controller.hasReport
                width: parent.width; spacing: 8
                ResultRow { objectName: "measurement-result-range"; label: S.processedFrequencyRange; value: (parent.parent.r.correctionStartHz || 0) + "\u2013" + (parent.parent.r.correctionEndHz || 0) + " Hz" }
                ResultRow { label: S.stableRoomPeaks; value: "L " + (parent.parent.r.leftStablePeakCount || 0) + " \u00B7 R " + (parent.parent.r.rightStablePeakCount || 0) }
                ResultRow { label: S.roomMeasurementQualitySnr; value: "L " + Number(parent.parent.r.leftSnrDb || 0).toFixed(1) + " dB \u00B7 R " + Number(parent.parent.r.rightSnrDb || 0).toFixed(1) + " dB" }
                Label { text: S.originalSoundPreservedAbove; color: Qt.rgba(1, 1, 1, 0.45); font.pixelSize: 12 }
            }
            Column {
                visible: parent.complete
                width: parent.width; spacing: 8
                Item { width: 1; height: 12 }
                WizardPrimaryButton {
                    objectName: "measurement-save-candidate"
                    width: parent.width
                    text: S.roomCandidateSaveNew
                    enabled: !controller.saving
                    onClicked: controller.saveCandidate()
                }
                Label {
                    objectName: "measurement-profile-limit"
                    visible: controller.atProfileLimit
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    text: S.message("roomProfileLimitReached", [controller.maxProfiles])
                    color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 12; wrapMode: Text.Wrap
                }
                Button {
                    objectName: "measurement-discard-candidate"
                    width: parent.width; flat: true
                    enabled: !controller.saving
                    text: S.roomCandidateDiscard
                    font.capitalization: Font.MixedCase
                    palette.buttonText: Qt.rgba(1, 1, 1, 0.55)
                    onClicked: controller.discardCandidateAndClose()
                }
            }
        }
    }
    Component {
        id: failedActions
        WizardPrimaryButton { objectName: "measurement-retry"; text: S.retry; onClicked: controller.retry() }
    }

    WizardDialog {
        id: dialog
        onAnsweredWith: answer => controller.answerDialog(answer)
    }
}
