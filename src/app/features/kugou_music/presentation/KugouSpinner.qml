import QtQuick
import Vessany

// Kugou's pages wait in their own gold, not in the app's blue.
AccentSpinner {
    accent: "#E6B07A"
}
