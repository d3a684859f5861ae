#pragma once
#include "app_export.h"
#include "data/models/library/local_library_selection_snapshot.h"
#include "data/models/library/music_model.h"
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

// The songs tab's multi-select state. The list is paged, so "select all"
// cannot be a list of loaded songs: it is either an explicit set, or every
// song of the list except a set, counted against the total the list reports.
class APP_EXPORT SongSelectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY changed)
    Q_PROPERTY(bool allSelectedMode READ allSelectedMode NOTIFY changed)
    Q_PROPERTY(qint64 selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool areAllSelected READ areAllSelected NOTIFY changed)
    Q_PROPERTY(bool hasSongs READ hasSongs NOTIFY changed)
    // Grows with every change, so delegates re-ask isSelected.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    explicit SongSelectionController(QObject* parent = nullptr);

    bool selectionMode() const { return m_selectionMode; }
    bool allSelectedMode() const { return m_allSelectedMode; }
    qint64 selectedCount() const;
    bool areAllSelected() const;
    bool hasSongs() const { return !m_availableKeys.isEmpty(); }
    int revision() const { return m_revision; }
    // The total that counts: the reported one, never below what is loaded.
    qint64 effectiveTotal() const;

    Q_INVOKABLE bool isSelected(const QString& identity) const;
    Q_INVOKABLE void toggle(const QString& identity);
    void toggleSong(const MusicModel& song);
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void clear();
    void replaceSelection(const QList<MusicModel>& songs);
    // The list as loaded so far, whether pages remain and its reported total.
    void updateSongs(const QList<MusicModel>& songs, bool hasMore, std::optional<qint64> total);
    // Adds one loaded page without rebuilding the whole set (large libraries).
    void addLoadedSongs(const QList<MusicModel>& songs, bool hasMore, std::optional<qint64> total);
    LocalLibrarySelectionSnapshot snapshot() const;
    // A long list let these rows go: their songs are forgotten unless a
    // selection names them (all of them are kept while everything is selected).
    void forgetSongs(const QStringList& identities);
    // Every song the controller was shown, by identity; none for an unknown one.
    std::optional<MusicModel> knownSong(const QString& identity) const;

signals:
    void changed();

private:
    void remember(const MusicModel& song);
    void notify();
    // The songs the list has shown are known by a keyed 64-bit digest of their
    // identity: a long library scrolled to its end would otherwise keep every
    // song's path for as long as the page is open, only to count them.
    static quint64 keyOf(const QString& identity);
    void setAvailableKeys(QSet<quint64> keys, std::optional<qint64> total);

    bool m_selectionMode = false;
    bool m_allSelectedMode = false;
    QSet<quint64> m_availableKeys;
    QSet<QString> m_selectedIds;
    QSet<QString> m_excludedIds;
    std::optional<qint64> m_totalCount;
    QHash<QString, MusicModel> m_knownSongs;
    QStringList m_knownOrder;
    bool m_hasMore = true;
    int m_revision = 0;
};
