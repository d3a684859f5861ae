#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

class FakePlayer;

// The player's network servers: "/server/list" (a bare JSON list, as some
// players answer), the login and the manual add, and a server's levels behind
// "/server/list/folder" keyed by the folder value asked for. The player
// remembers where it was, so "go_back" answers the level before the last.
class FakePlayerServers {
public:
    struct Level {
        QList<QPair<QString, QString>> folders;  // name, path
        QList<QPair<QString, QString>> files;    // name, filesPath
    };
    QByteArray listReply;
    QByteArray loginReply = R"({"code":1,"message":"ok","data":true})";
    QByteArray addReply = R"({"code":1,"message":"Added","data":true})";
    QMap<QString, Level> levels;

    void install(FakePlayer& player);
    QByteArray levelReply(const QString& folder);

private:
    QStringList m_visited;
};
