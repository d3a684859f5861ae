import QtQuick
import Vessany

QqMusicLibraryPage { kind: "followed" }
