#pragma once
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class FakePlayer;

// The file favourites of the player's file manager: the list on
// "/server/favorites", a favourite's folders page by page on
// "/server/favorites/browse" (cursor "at<offset>", each page reaching back
// `overlap` entries into the one before, as players do after a change), and
// the plays on "/server/favorites/play".
class FakePlayerFileFavorites {
public:
    struct Folder {
        QStringList folders;  // names; a folder's node reference is "<parent>/<name>"
        QStringList files;
    };
    QByteArray listReply;
    // By node reference; "" is a favourite's root.
    QMap<QString, Folder> tree;
    int overlap = 0;
    // Cursors whose page fails once.
    QSet<QString> failingOnce;

    void install(FakePlayer& player);
    QByteArray page(const QString& nodeRef, const QString& cursor, int limit);
};
