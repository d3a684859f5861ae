import QtQuick
import Vessany

// The player's volume slider wherever the player's volume is set (now
// playing, the remote control, the Devices tab): the shared slider over
// `player`, with the user's gradual setting, the limit as its cap and the
// refusal of a locked output told once per press.
HorizontalVolumeControl {
    id: slider
    required property PlayerVolumeController player
    // What the label beside it reads while the slider moves.
    readonly property string label: player.labelFor(model.displayVolume)
    readonly property string spacedLabel: player.spacedLabelFor(model.displayVolume)
    readonly property bool pressed: model.pressed

    minValue: player.minimum
    maxValue: Math.max(player.minimum, player.maximum)
    scaleMaxValue: player.fullScale
    value: player.value
    gradualEnabled: VolumeSliderSettingsProvider.enableGradualVolumeSliding
    canChangeVolume: function () { return slider.player.canAdjust() }
    onInteractionStarted: player.beginInteraction()
    onChanged: v => player.choose(v, true)

    Connections {
        target: slider.player
        function onToastRequested(message, isKey) {
            ToastUtils.show(isKey ? S.message(message, [], S.localeName) : message)
        }
    }
}
