#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class FakePlayer;

// A player's scan folders over the older protocol: "/scan/list" (the folders
// with name, path, status and count), "/scan/progress" (path; the folder's
// percent and count while it scans) and the scan, remove and play-all
// commands through "/music/command". A scan command marks the folder as
// scanning at 0 %; `advance` moves every scanning folder on.
class FakeScanSources {
public:
    struct Folder {
        QString name;
        QString path;
        QString status;  // the player's own words: "已扫描", "扫描中", "扫描失败", "已失效"
        int songs = 0;
        int progress = 0;
    };
    QList<Folder> folders{{"Music", "/mnt/usb/Music", "已扫描", 1240, 0},
                          {"Jazz", "/mnt/usb/Jazz", "扫描中", 86, 42},
                          {"Old Rips", "/mnt/usb/Old Rips", "已失效", 0, 0}};
    // While set, "/scan/list" answers with this status and no folders.
    int listFailureStatus = 0;

    QByteArray listReply() const;
    QByteArray progressReply(const QString& path) const;
    void install(FakePlayer& player);
};
