import QtQuick
import Vessany

// The now-playing background: palette gradient, the pre-blurred artwork
// drifting slowly above it, a darkening overlay, then the page. The artwork
// arrives already blurred and small; here it is only scaled and moved.
Item {
    id: root
    objectName: "music-blur-gradient-background"

    // A committed visual state: its key, pre-blurred artwork source, colours,
    // fallback flag and revision.
    property string artworkKey: "fallback"
    property string artwork: ""
    property var colors: []
    property bool isFallback: artwork === ""
    property int revision: 0
    property real blurSigma: 52
    default property alias content: pageHolder.data

    property real t: 1

    function pushVisual() { transition.accept(artworkKey, artwork, colors, isFallback, revision) }
    onRevisionChanged: pushVisual()
    onArtworkKeyChanged: pushVisual()
    Component.onCompleted: pushVisual()

    BackgroundVisualTransition {
        id: transition
        onTransitionStarted: { fade.stop(); root.t = 0; fade.start() }
    }
    NumberAnimation {
        id: fade
        target: root; property: "t"; from: 0; to: 1; duration: 200
        onFinished: transition.finishTransition()
    }
    // Only while someone can see it: not when the window is hidden, minimised
    // or unmapped, nor while another page covers this one; and only while
    // there is an artwork for it to move (the gradient alone stands still).
    readonly property bool animating: visible && WindowExposure.exposed && backdrop.drifts
    // The player whose progress tick the drift steps on; without one, or
    // while that tick stands still, the drift's own timer steps it.
    property var music: null
    BackgroundDrift { id: drift }
    PlaybackFrameClock {
        id: frames
        objectName: "background-frame-clock"
        music: root.music
        stepMs: drift.tickMs
        running: root.animating
        onStep: drift.advance()
    }
    Timer {
        objectName: "background-drift-timer"
        interval: drift.tickMs
        repeat: true
        running: frames.ownTimerRunning
        onTriggered: frames.ownTick()
    }

    function lerpColor(a, b, f) {
        return Qt.rgba(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f)
    }
    function colorAt(list, i) { return list.length ? list[Math.min(i, list.length - 1)] : "#2E2E2E" }
    readonly property var shownColors: {
        const from = transition.fromColors, to = transition.targetColors
        const n = Math.max(from.length, to.length, 2)
        const f = transition.phase === BackgroundVisualTransition.Idle ? 1 : t
        const out = []
        for (let i = 0; i < n; ++i) out.push(lerpColor(colorAt(from, i), colorAt(to, i), f))
        return out
    }
    // Everything behind the page is soft, so it is painted at a quarter of the
    // window's size into one texture that the scene graph scales up: a drift
    // step repaints a small picture and the window draws one quad, once.
    BlurredBackdropPainter {
        id: backdrop
        objectName: "music-blur-backdrop"
        anchors.fill: parent
        colors: root.shownColors
        artwork: transition.phase === BackgroundVisualTransition.Exiting ? transition.fromArtwork
               : transition.phase === BackgroundVisualTransition.Entering ? transition.targetArtwork
               : transition.currentArtwork
        artworkOpacity: transition.phase === BackgroundVisualTransition.Exiting ? 1 - root.t
                      : transition.phase === BackgroundVisualTransition.Entering ? root.t : 1
        driftX: drift.offsetX
        driftY: drift.offsetY
        driftScale: 1.1 * drift.scale
        driftOpacity: drift.opacity
    }
    Item { id: pageHolder; anchors.fill: parent }
}
