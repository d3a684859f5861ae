import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Vessany

// How the player treats PCM before output: bypass, upsampling with a factor
// and a window, or DSD128. The page shows the provider's settings and sends
// one option per tap.
DevicesPageFrame {
    id: page
    objectName: "pcmUpsamplingSettingsScreen"
    property string screenName
    pageTitle: S.pcmUpsamplingTitle
    readonly property alias controller: controller
    readonly property var provider: controller.upsampling
    readonly property var settings: provider ? provider.settings : ({})
    readonly property bool known: settings.mode !== undefined
    readonly property bool reading: provider ? provider.reading : false
    readonly property bool busy: provider ? provider.busy : false
    readonly property color tileColor: ThemeProvider.isLight ? "#14000000" : "#26FFFFFF"

    PcmUpsamplingController {
        id: controller
        upsampling: PcmUpsamplingProvider
        onSelectFailed: ToastUtils.show(S.operationFailedRetry)
    }
    Component.onCompleted: Qt.callLater(() => { if (page.provider) page.provider.reload() })
    onBackRequested: navigation.back()

    component SectionTitle: Text {
        width: parent ? parent.width : 0
        color: page.textColor
        font.pixelSize: 16; font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        topPadding: 20
        bottomPadding: 8
    }
    component Explanation: Text {
        width: parent ? parent.width : 0
        color: page.mutedColor
        font.pixelSize: 14
        lineHeight: 1.5
        wrapMode: Text.Wrap
    }
    component Option: ItemDelegate {
        id: option
        property string label
        property string key
        property string value
        property bool selected: false
        objectName: "pcm-" + key + "-" + value
        width: parent ? parent.width : 0
        height: 52
        // A delegate takes no focus of its own: each choice is a Tab stop.
        focusPolicy: Qt.TabFocus
        enabled: !selected && !page.busy
        onClicked: controller.select(key, value)
        background: Rectangle { radius: 12; color: page.tileColor; opacity: option.enabled || option.selected ? 1 : 0.6 }
        contentItem: RowLayout {
            Text { Layout.fillWidth: true; text: option.label; color: page.textColor; font.pixelSize: 15; elide: Text.ElideRight }
            Text { objectName: "check"; visible: option.selected; text: "\u2713"; color: "#13A8E8"; font.pixelSize: 18; font.bold: true }
        }
        FocusRing {}
    }
    component Detail: Rectangle {
        id: detail
        property string label
        property string value
        width: parent ? parent.width : 0
        height: detailRow.implicitHeight + 24
        radius: 12
        color: page.tileColor
        RowLayout {
            id: detailRow
            x: 14; width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            Text { Layout.preferredWidth: 1; Layout.fillWidth: true; text: detail.label; color: page.textColor; font.pixelSize: 14; wrapMode: Text.Wrap }
            Text { Layout.preferredWidth: 2; Layout.fillWidth: true; text: detail.value; color: page.mutedColor; font.pixelSize: 14; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignRight }
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: !page.known && page.reading
        running: visible
    }

    Column {
        objectName: "pcmUnavailable"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        visible: !page.known && !page.reading
        Text { width: parent.width; text: S.pcmUpsamplingUnavailable; color: page.mutedColor; font.pixelSize: 15; wrapMode: Text.Wrap; horizontalAlignment: Text.AlignHCenter }
        Button {
            objectName: "pcmRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: "\u21BB  " + S.pcmUpsamplingRetry
            onClicked: page.provider.reload()
        }
    }

    Flickable {
        anchors.fill: parent
        visible: page.known
        contentHeight: body.implicitHeight + 32 + 120
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            x: (parent.width - width) / 2
            y: 16
            width: Math.min(page.width - 32, 720)
            spacing: 4

            SectionTitle { text: S.pcmUpsamplingMode; topPadding: 0 }
            Option { label: S.pcmUpsamplingBypass; key: "ui_mode"; value: "bypass"; selected: page.settings.mode === "bypass" }
            Option { label: S.pcmUpsamplingPcm; key: "ui_mode"; value: "pcm"; selected: page.settings.mode === "pcm" }
            Option { label: S.pcmUpsamplingDsd128; key: "ui_mode"; value: "dsd128"; selected: page.settings.mode === "dsd128" }

            Column {
                width: parent.width
                spacing: 4
                visible: page.settings.mode === "bypass"
                SectionTitle { text: S.pcmUpsamplingCompatibilityTitle }
                Explanation { text: S.pcmUpsamplingBypassSummary }
            }

            Column {
                width: parent.width
                spacing: 4
                visible: page.settings.mode === "pcm"
                SectionTitle { text: S.pcmUpsamplingFactor }
                Repeater {
                    model: [2, 4, 8]
                    Option {
                        required property int modelData
                        label: modelData + "\u00D7"
                        key: "factor"
                        value: String(modelData)
                        selected: page.settings.factor === modelData
                    }
                }
                SectionTitle { text: S.pcmUpsamplingAlgorithm }
                Option { label: S.pcmUpsamplingKaiser; key: "algorithm"; value: "kaiser"; selected: page.settings.algorithm === "kaiser" }
                Option {
                    label: S.pcmUpsamplingBlackmanNuttall
                    key: "algorithm"; value: "blackman_nuttall"
                    selected: page.settings.algorithm === "blackman_nuttall"
                }
                SectionTitle { text: S.pcmUpsamplingSoundSignatureTitle }
                Explanation { text: S.pcmUpsamplingKaiserExplanation }
                Explanation { text: S.pcmUpsamplingBlackmanNuttallExplanation; topPadding: 8 }
                SectionTitle { text: S.pcmUpsamplingCompatibilityTitle }
                Explanation { text: S.pcmUpsamplingPcmCompatibility }
            }

            Column {
                width: parent.width
                spacing: 4
                visible: page.settings.mode === "dsd128"
                SectionTitle { text: S.pcmUpsamplingDsdSpecsTitle }
                Detail { label: S.pcmUpsamplingDsdArchLabel; value: S.pcmUpsamplingDsdArchValue }
                Detail { label: S.pcmUpsamplingDsdTargetRateLabel; value: S.pcmUpsamplingDsdTargetRateValue }
                Detail { label: S.pcmUpsamplingDsdTransportLabel; value: S.pcmUpsamplingDsdTransportValue }
                SectionTitle { text: S.pcmUpsamplingSoundSignatureTitle }
                Explanation { text: S.pcmUpsamplingDsdSoundDesc }
                SectionTitle { text: S.pcmUpsamplingCompatibilityTitle }
                Explanation { text: S.pcmUpsamplingDsdCompatibility }
            }
        }
    }
}
