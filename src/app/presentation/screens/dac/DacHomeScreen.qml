import QtQuick
import QtQuick.Controls
import Vessany

// The Home tab while a DAC is the device in use: its model, decode card,
// input and output cards and the volume bar, all from the DAC provider.
Rectangle {
    id: page
    objectName: "dacHomeScreen"
    color: "black"
    readonly property alias controller: controller
    readonly property color inputAccent: "#2A73FF"
    readonly property color outputAccent: "#FFAF57"
    readonly property real margin: width < 600 ? 16 : 32

    DacHomeController {
        id: controller
        dac: DacDeviceProvider
        dacInputs: DacInputsProvider
        dacPlayback: DacPlaybackProvider
        dacVolume: DacVolumeProvider
        localeName: LocaleProvider.localeName
        onMessage: text => ToastUtils.show(text)
        onOutputChosen: outputSheet.close()
        onInputSheetRequested: if (!outputSheet.opened) inputSheet.open()
        onInputChosen: inputSheet.close()
    }

    Flickable {
        id: scroller
        objectName: "dacHomeScroller"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        interactive: contentHeight > height + 1
        clip: true
        Column {
            id: column
            x: page.margin
            y: 24
            width: page.width - 2 * page.margin
            spacing: 16

            Text {
                objectName: "dacHomeTitle"
                horizontalAlignment: Text.AlignLeft
                width: parent.width
                text: controller.title
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 26; font.weight: Font.Bold
                elide: Text.ElideRight; maximumLineCount: 1
            }

            Rectangle {
                objectName: "dacDecodeCard"
                width: parent.width
                height: 168
                radius: 20
                color: "#1C1D21"
                Text {
                    objectName: "dacFormatText"
                    anchors { left: parent.left; top: parent.top; margins: 20 }
                    text: controller.formatText
                    textFormat: Text.PlainText
                    color: controller.formatText === "--" ? "#8D8E91" : page.inputAccent
                    font.pixelSize: 18; font.weight: Font.DemiBold
                }
                Row {
                    anchors { right: parent.right; top: parent.top; margins: 20 }
                    spacing: 6
                    DacTintedIcon {
                        width: 18; height: 18
                        anchors.verticalCenter: parent.verticalCenter
                        source: "qrc:/Vessany/assets/images/svg/dac_input_bluetooth.svg"
                        tint: controller.bluetoothConnected ? page.inputAccent : "#8D8E91"
                    }
                    Text {
                        objectName: "dacBluetoothText"
                        text: controller.bluetoothText
                        color: controller.bluetoothConnected ? page.inputAccent : "#8D8E91"
                        font.pixelSize: 14
                    }
                }
                Row {
                    anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: 14 }
                    spacing: 8
                    Text {
                        id: rate
                        objectName: "dacRateText"
                        text: controller.rateText
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 56; font.weight: Font.Bold
                    }
                    Text {
                        objectName: "dacUnitText"
                        visible: text !== ""
                        anchors.baseline: rate.baseline
                        text: controller.unitText
                        textFormat: Text.PlainText
                        color: "#8D8E91"
                        font.pixelSize: 20
                    }
                }
            }

            // The trailing card keeps clear of the floating volume button's lane, its press in full.
            Row {
                readonly property real lane: Math.max(0, ShellServices.bottomChromeScopeOf(scroller, scroller.parent).trailingLane - page.margin)
                x: LayoutMirroring.enabled ? lane : 0
                width: parent.width - lane
                spacing: 12
                DacHomeControlCard {
                    objectName: "dacInputCard"
                    width: (parent.width - parent.spacing) / 2
                    title: controller.inputTitle
                    value: controller.inputValue
                    picture: controller.inputIcon
                    accent: page.inputAccent
                    onClicked: controller.openInputSources()
                }
                DacHomeControlCard {
                    objectName: "dacOutputCard"
                    width: (parent.width - parent.spacing) / 2
                    title: controller.outputTitle
                    value: controller.outputValue
                    picture: controller.outputIcon
                    accent: page.outputAccent
                    onClicked: outputSheet.open()
                }
            }

            DacVolumeBar {
                objectName: "dacVolumeBar"
                width: parent.width
                value: controller.volume
                dbLabel: controller.dbLabel
                muted: controller.muted
                accent: page.inputAccent
                takesWheel: !scroller.interactive
                onMuteTapped: controller.toggleMuted()
                onMoved: v => controller.dragVolume(v)
                onReleased: v => controller.commitVolume(v)
            }
        }
    }

    DacOptionSheet {
        id: inputSheet
        objectName: "dacInputSheet"
        title: controller.inputSheetTitle
        options: controller.inputOptions
        accent: page.inputAccent
        onChosen: index => controller.chooseInput(index)
    }

    DacOptionSheet {
        id: outputSheet
        objectName: "dacOutputSheet"
        title: controller.outputSheetTitle
        options: controller.outputOptions
        accent: page.outputAccent
        onChosen: index => controller.chooseOutput(index)
    }
}
