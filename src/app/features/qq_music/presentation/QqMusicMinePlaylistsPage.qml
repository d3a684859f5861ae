import QtQuick
import Vessany

QqMusicLibraryPage { kind: "playlists" }
