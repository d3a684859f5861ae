import QtQuick
import Vessany

// The mark of a row whose play waits for the player, alike on every service:
// the shared ring, drawn as large as a track number so it reads beside one,
// in the service's accent.
CoverPreparingSpinner {
    objectName: "streaming-preparing-mark"
    size: 22
}
