#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class FakePlayer;

// A player's "/scan/music/list": the songs the library holds under a scanned
// folder. Flat and unsorted it pages by number (page, pageSize); the folder
// display ("browseMode=hierarchy") and a sort page by token and echo what
// they were asked for, the folder display with the folder's sub-folders on
// its first page. `echoSort`, when set, is echoed in place of the sort asked.
class FakeScanMusicList {
public:
    struct Folder {
        int songs = 0;
        QStringList children;  // sub-folder names
    };
    QHash<QString, Folder> folders;
    QString echoSort;
    // Flat pages (by number) that fail once with HTTP 500.
    mutable QSet<int> failingPagesOnce;

    void install(FakePlayer& player) const;
};
