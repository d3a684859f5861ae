import QtQuick
import QtQuick.Controls
import Vessany

// Explains how the device changes the current track's sample rate: the
// signal path from the source to the output, then two short sections.
AppBottomSheet {
    id: sheet
    objectName: "pcm-upsampling-info-sheet"
    readonly property color accent: "#00B4FF"
    // Runs when the user asks for the device's upsampling settings.
    signal openSettingsRequested()

    PcmUpsamplingInfo {
        id: info
        music: MusicProvider
    }

    Item {
        width: parent.width
        height: 56
        Label {
            objectName: "pcm-upsampling-info-title"
            anchors { left: parent.left; leftMargin: 20; right: closeButton.left; verticalCenter: parent.verticalCenter }
            text: info.dsd ? S.pcmUpsamplingDsdInfoTitle : S.pcmUpsamplingInfoTitle
            color: sheet.textColor
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        AbstractButton {
            id: closeButton
            objectName: "pcm-upsampling-info-close"
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 40; height: 40
            Accessible.name: S.closeLabel
            contentItem: Image {
                source: "qrc:/Vessany/assets/images/search/icon_close.svg"
                sourceSize: Qt.size(40, 40)
                width: 20; height: 20
                fillMode: Image.PreserveAspectFit
            }
            onClicked: sheet.close()
        }
    }

    // The signal path.
    Rectangle {
        objectName: "pcm-upsampling-signal-chain"
        x: 20
        width: parent.width - 40
        height: chain.implicitHeight + 28
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.06)
        Column {
            id: chain
            x: 14; y: 14
            width: parent.width - 28
            spacing: 12
            Label { text: S.pcmUpsamplingSignalChain; color: sheet.secondaryTextColor; font.pixelSize: 12 }
            Row {
                id: path
                width: parent.width
                readonly property real blockWidth: (width - badge.width) / 2
                Column {
                    width: path.blockWidth
                    Label {
                        objectName: "pcm-upsampling-source-rate"
                        width: parent.width; elide: Text.ElideRight
                        text: info.sourceLabel
                        color: sheet.textColor; font.pixelSize: 20; font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Label {
                        width: parent.width; elide: Text.ElideRight
                        text: info.dsd ? S.pcmUpsamplingDsdSource : S.pcmUpsamplingSource
                        color: sheet.secondaryTextColor; font.pixelSize: 12
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
                Row {
                    id: badge
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle { width: 12; height: 1; color: "#F3C18A"; anchors.verticalCenter: parent.verticalCenter }
                    Rectangle {
                        width: conversion.implicitWidth + 12
                        height: conversion.implicitHeight + 6
                        radius: 4
                        color: Qt.rgba(0.95, 0.76, 0.54, 0.15)
                        border.color: "#F3C18A"
                        Label {
                            id: conversion
                            objectName: "pcm-upsampling-conversion"
                            anchors.centerIn: parent
                            text: info.conversionLabel
                            color: "#F3C18A"
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                    Rectangle { width: 12; height: 1; color: "#F3C18A"; anchors.verticalCenter: parent.verticalCenter }
                    ForwardChevron { color: "#F3C18A"; font.pixelSize: 16; anchors.verticalCenter: parent.verticalCenter }
                }
                Column {
                    width: path.blockWidth
                    Label {
                        objectName: "pcm-upsampling-output-rate"
                        width: parent.width; elide: Text.ElideRight
                        text: info.outputLabel
                        color: sheet.textColor; font.pixelSize: 20; font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                    }
                    Label {
                        width: parent.width; elide: Text.ElideRight
                        text: info.dsd ? S.pcmUpsamplingDsdOutput : S.pcmUpsamplingOutput
                        color: sheet.secondaryTextColor; font.pixelSize: 12
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
        }
    }

    Repeater {
        model: [
            { title: info.dsd ? S.pcmUpsamplingDsdSectionTitle : S.pcmUpsamplingFilterTitle,
              text: info.dsd ? S.pcmUpsamplingDsdExplanation : S.pcmUpsamplingPcmExplanation },
            { title: info.dsd ? S.pcmUpsamplingDsdSoundTitle : S.pcmUpsamplingSoundTitle,
              text: info.dsd ? S.pcmUpsamplingDsdSoundExplanation : S.pcmUpsamplingSoundExplanation }
        ]
        Column {
            required property var modelData
            x: 20
            width: sheet.width - 40
            topPadding: 16
            spacing: 6
            Label { width: parent.width; text: modelData.title; color: sheet.textColor; font.pixelSize: 15; font.bold: true; wrapMode: Text.Wrap }
            Label { width: parent.width; text: modelData.text; color: sheet.secondaryTextColor; font.pixelSize: 13; wrapMode: Text.Wrap; lineHeight: 1.2 }
        }
    }

    Row {
        x: 20
        width: parent.width - 40
        topPadding: 20
        spacing: 12
        Button {
            objectName: "pcm-upsampling-go-to-settings"
            width: (parent.width - 12) / 2
            text: S.pcmUpsamplingGoToSettings
            flat: true
            contentItem: Label { text: parent.text; color: sheet.accent; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight }
            background: Rectangle { radius: 20; color: "transparent"; border.color: sheet.accent; implicitHeight: 40 }
            onClicked: { sheet.close(); sheet.openSettingsRequested() }
        }
        Button {
            objectName: "pcm-upsampling-got-it"
            width: (parent.width - 12) / 2
            text: S.pcmUpsamplingGotIt
            contentItem: Label { text: parent.text; color: "white"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight }
            background: Rectangle { radius: 20; color: sheet.accent; implicitHeight: 40 }
            onClicked: sheet.close()
        }
    }
}
