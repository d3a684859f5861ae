#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class FakePlayer;

// The player's cloud drive and WebDAV share behind "/server/list/folder"
// (serverType "cloud" and "webdav"), its Baidu sign-in check and the two play
// routes, from small trees the test builds. A folder's sub-folder lives at
// parent + "/" + name; the root is "" (WebDAV's "/" reads the same).
class FakePlayerCloudDrives {
public:
    struct Folder {
        QStringList folders;
        QList<QPair<QString, QString>> files;  // name, filesPath (may be empty)
    };
    // The folder of `serverType` at `path`; created empty when missing.
    Folder& folder(const QString& serverType, const QString& path) { return m_folders[key(serverType, path)]; }
    // Listings of this serverType and path answer {isSuccess:false} with this text.
    void failFolder(const QString& serverType, const QString& path, const QString& message) {
        m_failing[key(serverType, path)] = message;
    }
    void clearFailures() { m_failing.clear(); }

    bool baiduSignedIn = true;
    QByteArray cloudPlayReply = R"({"code":1,"data":true})";
    QByteArray webDavPlayReply = R"({"code":1,"data":true})";

    void install(FakePlayer& player);
    QByteArray folderReply(const QString& serverType, const QString& path) const;

private:
    static QString key(const QString& serverType, const QString& path) {
        return serverType + QLatin1Char(':') + (path == u"/" ? QString() : path);
    }
    QMap<QString, Folder> m_folders;
    QMap<QString, QString> m_failing;
};
