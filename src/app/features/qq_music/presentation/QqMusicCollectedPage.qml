import QtQuick
import Vessany

QqMusicLibraryPage { kind: "collected"; cardSubtitles: true }
