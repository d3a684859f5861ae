#pragma once
#include "app_export.h"
#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

// The default picture of a name: one name always gets the same one of six
// pictures, on every screen and in every run, so a list without covers still
// looks varied and an item keeps its picture from screen to screen.
class APP_EXPORT LocalDefaultArtwork : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class LocalArtworkKind { Album, Artist, Playlist };
    Q_ENUM(LocalArtworkKind)

    using QObject::QObject;

    static const QStringList& suffixes();
    // 0 to 5; FNV-1a over the UTF-16 code units, stable across runs and machines.
    Q_INVOKABLE static int suffixFor(const QString& name);
    // The same pick as its suffix's text ("one" … "sex"), as a page takes it.
    Q_INVOKABLE static QString suffixTextFor(const QString& name);
    Q_INVOKABLE static QString pathForSuffix(LocalDefaultArtwork::LocalArtworkKind kind, const QString& suffix);
    Q_INVOKABLE static QString path(LocalDefaultArtwork::LocalArtworkKind kind, const QString& name);
    // The song picture of a track's display title; an empty title gets the plain note picture.
    Q_INVOKABLE static QString songPath(const QString& title);
    Q_INVOKABLE static QColor gradientColor(const QString& path);

    static constexpr QRgb kNoGradient = 0xFF242424;
    static QString kindName(LocalArtworkKind kind);
};
