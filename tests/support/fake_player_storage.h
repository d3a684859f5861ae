#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class FakePlayer;

// A player's storage behind "/server/list/folder": its volumes
// (serverType=local) and the folders on them (serverType=local_twe), from a
// small tree the test builds. A volume can be pulled out and listings made
// to fail.
class FakePlayerStorage {
public:
    struct Volume {
        QString name;
        QString path;
        QString available;  // empty: the device leaves the field out
        QString total;
    };
    struct Folder {
        QStringList folders;  // names of sub-folders
        QStringList files;    // names of files
        QStringList scanned;  // sub-folders already scanned into the library
    };

    void addVolume(const Volume& volume) { m_volumes.append(volume); }
    void removeVolume(const QString& path);
    // The folder at `path`; created empty when missing.
    Folder& folder(const QString& path) { return m_folders[path]; }
    // A folder of `count` files "track-00001.flac"...
    void fillFolder(const QString& path, int count);

    // Volume listings answered 500 (a failed check), counted down per request.
    int failVolumeListings = 0;
    // Folder listings of this path answer {isSuccess:false} with this text.
    QMap<QString, QString> failingFolders;

    void install(FakePlayer& player);

    QByteArray volumesReply() const;
    QByteArray folderReply(const QString& path) const;

private:
    QList<Volume> m_volumes;
    QMap<QString, Folder> m_folders;
};
