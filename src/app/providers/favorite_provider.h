/*
 * Declares the QML singleton through which pages read favourites and start loading them. All
 * properties share one change signal, so any change makes bindings read each of them again.
 */
#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <qqmlregistration.h>

// Forward declarations are enough for references and pointers; the source file includes the full
// FavoriteState.
class FavoriteState;
class QJSEngine;
class QQmlEngine;

// The current device's favourites, as QML sees them: a thin façade over FavoriteState.
class APP_EXPORT FavoriteProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList favoriteSongs READ favoriteSongs NOTIFY changed)
    Q_PROPERTY(QStringList followedArtists READ followedArtists NOTIFY changed)
    Q_PROPERTY(QVariantList favoriteAlbums READ favoriteAlbums NOTIFY changed)
    Q_PROPERTY(bool isLoadingArtists READ isLoadingArtists NOTIFY changed)
    Q_PROPERTY(bool isLoadingAlbums READ isLoadingAlbums NOTIFY changed)

public:
    explicit FavoriteProvider(FavoriteState& state, QObject* parent = nullptr);
    // Factory that the QML engine looks for on a singleton type.
    static FavoriteProvider* create(QQmlEngine*, QJSEngine*);

    // Gives C++ callers the state itself, with the operations that are not repeated here.
    FavoriteState& state() const { return m_state; }
    QVariantList favoriteSongs() const;
    QStringList followedArtists() const;
    QVariantList favoriteAlbums() const;
    bool isLoadingArtists() const;
    bool isLoadingAlbums() const;

    Q_INVOKABLE void loadFavoriteSongs(const QString& key);
    Q_INVOKABLE void loadFavoriteArtists(const QString& key);
    Q_INVOKABLE void loadFavoriteAlbums(const QString& key);
    Q_INVOKABLE void loadAllFavorites(const QString& key);
    Q_INVOKABLE void clearAll();

signals:
    void changed();

private:
    // Not owned: the state must outlive this object.
    FavoriteState& m_state;
};
