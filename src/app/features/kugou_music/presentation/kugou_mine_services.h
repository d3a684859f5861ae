#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class KugouAuthService;
class KugouBiReportService;
class KugouCatalogueService;
class KugouFavoriteOperations;
class KugouMineAccountService;
class KugouMusicDeviceControlService;
class KugouMusicHomeService;
class KugouRecentPlays;
class KugouSongSheet;
class MusicProvider;
class PreferencesPlugin;
class SearchPlayCommands;
class StreamingSongActions;
class QJSEngine;
class QQmlEngine;

// What the account's list pages read and change, handed to their controllers.
// Without a client every pointer is null and the pages show their failure.
class APP_EXPORT KugouMineServices final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Links {
        KugouMusicHomeService* home = nullptr;
        KugouRecentPlays* recent = nullptr;
        KugouMusicDeviceControlService* device = nullptr;
        KugouMineAccountService* mine = nullptr;
        KugouSongSheet* sheet = nullptr;
        KugouAuthService* auth = nullptr;
        // The album, playlist and singer pages' catalogue, favourites and exposure reports.
        KugouCatalogueService* catalogue = nullptr;
        KugouFavoriteOperations* favorites = nullptr;
        KugouBiReportService* bi = nullptr;
        // Every row's song sheet opens through these, over `sheet`.
        StreamingSongActions* songActions = nullptr;
    };
    explicit KugouMineServices(Links links, QObject* parent = nullptr) : QObject(parent), m_links(links) {}
    static KugouMineServices* create(QQmlEngine*, QJSEngine*);
    const Links& links() const { return m_links; }
    // The song actions a row's sheet opens through; null without the sheet.
    StreamingSongActions* sheetActions() const { return m_links.sheet ? m_links.songActions : nullptr; }
    // The root's pieces the search page plays and keeps its history with, and the player the
    // account's and the catalogue's lists mark their rows by; the QML factory sets them.
    struct RootPieces {
        SearchPlayCommands* searchPlay = nullptr;
        PreferencesPlugin* preferences = nullptr;
        MusicProvider* music = nullptr;
    };
    void useRootPieces(RootPieces pieces) { m_root = pieces; }
    const RootPieces& rootPieces() const { return m_root; }

private:
    Links m_links;
    RootPieces m_root;
};
