import QtQuick
import Vessany

// One audiobook rank or category; opened with its title, numbers and `listingKind`.
QqMusicLibraryPage { kind: "audiobooks" }
