/*
 * Declares the QML singleton through which a search is started, cancelled and watched. The
 * properties share one notify signal, and reading them goes through to the SearchState given to
 * the constructor. The calls return nothing, so QML follows a search through the flags, results
 * and error.
 */
#pragma once
#include "app_export.h"
#include <QObject>
#include <QVariantList>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class SearchState;

// The app's one search, as QML sees it: a thin façade over SearchState.
class APP_EXPORT SearchProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentQuery READ currentQuery NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(bool isSearchingSingles READ isSearchingSingles NOTIFY changed)
    Q_PROPERTY(bool isSearchingAlbums READ isSearchingAlbums NOTIFY changed)
    Q_PROPERTY(bool isSearchingArtists READ isSearchingArtists NOTIFY changed)
    Q_PROPERTY(bool isLoadingSingles READ isLoadingSingles NOTIFY changed)
    Q_PROPERTY(bool isRemoteSearching READ isRemoteSearching NOTIFY changed)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QVariantList localSongs READ localSongs NOTIFY changed)

public:
    // Same order as SearchScope.
    enum Scope { All, Singles, Albums, Artists };
    // The numbers are cast straight to SearchScope, so a change to the order must be made in both
    // enums.
    Q_ENUM(Scope)

    explicit SearchProvider(SearchState& state, QObject* parent = nullptr);
    static SearchProvider* create(QQmlEngine*, QJSEngine*);

    // Gives C++ callers the mutable state itself, even from a const provider.
    SearchState& state() const { return m_state; }
    QString currentQuery() const;
    bool isSearching() const;
    bool isSearchingSingles() const;
    bool isSearchingAlbums() const;
    bool isSearchingArtists() const;
    bool isLoadingSingles() const;
    bool isRemoteSearching() const;
    bool hasResults() const;
    // Empty when there is no error.
    QString errorMessage() const;
    QVariantList localSongs() const;

    Q_INVOKABLE void searchMusic(const QString& keyword, int scope = All);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void cancelSearch();
    Q_INVOKABLE void clearError();

signals:
    void changed();

private:
    // Held by reference and not owned, so it must outlive this provider.
    SearchState& m_state;
};
