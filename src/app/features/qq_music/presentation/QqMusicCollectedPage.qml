import QtQuick
import Vessany

QqMusicLibraryPage { kind: "collected" }
