import QtQuick
import Vessany

// The artistic lyrics style sheet and what follows a choice: the player is
// asked to show that style, and a toast says how it went.
Item {
    id: picker
    readonly property alias controller: choices
    readonly property alias sheet: sheet

    function open() {
        if (choices.begin()) sheet.open()
    }

    ArtLyricsStyleController {
        id: choices
        display: DevicePlayerDisplay
        onFeedback: (key, argumentKey) => ToastUtils.show(argumentKey !== ""
                                                          ? S.message(key, [S.message(argumentKey, [], S.localeName)], S.localeName)
                                                          : S.message(key, [], S.localeName))
    }
    ArtLyricsStyleSheet {
        id: sheet
        styles: choices.styles
        onAnswered: (style) => choices.finish(style)
    }
}
