import QtQuick
import Vessany

// One song hit of a search list, the same on the results and the further
// results page: its preparing, playing and paused looks, press feedback, and
// play next left of the more button. Spotify hits have no buttons.
MusicItemWidget {
    id: hitRow
    required property var hit
    // The play-next button is named this followed by the hit's key.
    property string nextName
    property color tint: "white"
    signal playRequested()
    signal nextRequested()
    signal moreRequested()

    title: hit.title
    album: hit.subtitle
    format: hit.format
    // A service's quality name stands as it is (a file type is spelt in lower case).
    badgeText: hit.qualityTag ?? ""
    isFavorite: hit.favorite
    // A web address as it is; a player's cover path hangs off the player.
    coverSource: LibraryPageServices.coverUrl(hit.coverArt ?? "")
    isPreparing: hit.state === "preparing"
    isPlaying: hit.state === "playing" ? true : undefined
    isCurrent: hit.state === "playing" || hit.state === "paused"
    // Every hit's marks in the results' accent.
    preparingOverlay: Component {
        Rectangle {
            objectName: "search-hit-preparing-overlay"
            radius: 8
            color: "#99000000"
            CoverPreparingSpinner { anchors.centerIn: parent; size: 20; color: "#52C8FF" }
        }
    }
    playingOverlay: Component {
        Rectangle {
            objectName: "search-hit-playing-overlay"
            radius: 8
            color: "#99000000"
            CoverPlayingBars { anchors.centerIn: parent; size: 20; color: "#52C8FF"; isPlaying: true }
        }
    }
    hasFavoriteAction: false
    hasMoreAction: hit.hasActions === true
    moreButtonVisible: hit.hasActions === true
    onMoreTapped: hitRow.moreRequested()
    enabled: true
    // The pressed look lasts past a quick tap; a preparing row ignores taps, and so gives no press feedback.
    // The list's one hold, so the row built anew when the tap changes the hit's state shows it still.
    property TapFeedbackHold pressFeedback: ownPressFeedback
    TapFeedbackHold { id: ownPressFeedback }
    onPressedChanged: if (pressed && hit.tappable === true) pressFeedback.press(hit.key)
    onReleased: if (pressFeedback.pressedKey === hit.key) pressFeedback.release()
    onCanceled: if (pressFeedback.pressedKey === hit.key) pressFeedback.cancel()
    down: pressFeedback.pressed && pressFeedback.pressedKey === hit.key
    // A song its service cannot play now stays greyed.
    opacity: hit.playable === false ? 0.5 : down ? 0.72 : 1
    scale: down ? 0.98 : 1
    Behavior on opacity { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
    Behavior on scale { NumberAnimation { duration: 90; easing.type: Easing.OutCubic } }
    extraAction: hit.hasActions ? nextAction : null
    Component {
        id: nextAction
        SearchPlayNextButton {
            objectName: hitRow.nextName + hitRow.hit.key
            enabled: hitRow.hit.playable !== false
            tint: hitRow.tint
            onClicked: hitRow.nextRequested()
        }
    }
    onClicked: if (hit.tappable) hitRow.playRequested()
}
