/*
 * Keeps track of which songs of a paged list are picked, either as a set of identities or as
 * everything minus a set of exceptions. Loaded pages enter through updateSongs and addLoadedSongs,
 * which store hashed keys for counting and full songs for later lookup. Toggles edit whichever set
 * the current mode uses, and snapshot hands out the result with the songs it still knows. Changes
 * to the selection or the available keys end in notify, which raises the revision before changed
 * is emitted.
 */
#include "presentation/screens/library/song_selection_controller.h"
#include <QHashFunctions>
#include <QtGlobal>

SongSelectionController::SongSelectionController(QObject* parent) : QObject(parent) {}

quint64 SongSelectionController::keyOf(const QString& identity) {
    // Seeded per run, so no list can be made whose songs share a key.
    const size_t seed = QHashSeed::globalSeed();
    // A 32-bit size_t holds half the width needed, so a second hash with the inverted seed fills
    // the lower half.
    if constexpr (sizeof(size_t) >= sizeof(quint64))
        return quint64(qHash(identity, seed));
    else
        return (quint64(qHash(identity, seed)) << 32) | quint64(qHash(identity, ~seed));
}

qint64 SongSelectionController::effectiveTotal() const {
    const qint64 loaded = m_availableKeys.size();
    return qMax(m_totalCount.value_or(loaded), loaded);
}

qint64 SongSelectionController::selectedCount() const {
    if (!m_allSelectedMode) return m_selectedIds.size();
    const qint64 total = effectiveTotal();
    // With 1000 songs and 3 exceptions this gives 997; the bounds keep it at 0 when the exceptions
    // outnumber a total that shrank.
    return qBound<qint64>(0, total - m_excludedIds.size(), total);
}

bool SongSelectionController::areAllSelected() const {
    if (!hasSongs()) return false;
    if (m_allSelectedMode) return m_excludedIds.isEmpty();
    // With 200 of 450 songs loaded, picking those 200 is not all: 200 differs from 450.
    if (m_selectedIds.size() != effectiveTotal()) return false;
    // Every shown song is selected when as many of the selected ones were shown.
    qsizetype shown = 0;
    for (const QString& id : m_selectedIds) shown += m_availableKeys.contains(keyOf(id));
    return shown == m_availableKeys.size();
}

bool SongSelectionController::isSelected(const QString& identity) const {
    return m_allSelectedMode ? !m_excludedIds.contains(identity) : m_selectedIds.contains(identity);
}

void SongSelectionController::notify() {
    ++m_revision;
    emit changed();
}

void SongSelectionController::remember(const MusicModel& song) {
    const QString id = song.playbackIdentity();
    // A song seen again keeps its place in the order while its record is replaced.
    if (!m_knownSongs.contains(id)) m_knownOrder << id;
    m_knownSongs.insert(id, song);
}

void SongSelectionController::toggle(const QString& identity) {
    m_selectionMode = true;
    // In all mode a toggle edits the exceptions, so inserting an identity there unticks the song.
    QSet<QString>& active = m_allSelectedMode ? m_excludedIds : m_selectedIds;
    if (!active.remove(identity)) active.insert(identity);
    notify();
}

void SongSelectionController::toggleSong(const MusicModel& song) {
    remember(song);
    toggle(song.playbackIdentity());
}

void SongSelectionController::toggleAll() {
    if (!hasSongs()) return;
    // Read before the mode and the sets change, since the answer depends on them. If all were
    // selected, an empty explicit set is left and selection mode stays on.
    const bool all = areAllSelected();
    m_selectionMode = true;
    m_allSelectedMode = !all;
    m_selectedIds.clear();
    m_excludedIds.clear();
    notify();
}

void SongSelectionController::clear() {
    if (!m_selectionMode) return;
    m_selectionMode = false;
    m_allSelectedMode = false;
    m_selectedIds.clear();
    m_excludedIds.clear();
    notify();
}

void SongSelectionController::replaceSelection(const QList<MusicModel>& songs) {
    m_selectionMode = !songs.isEmpty();
    m_allSelectedMode = false;
    m_selectedIds.clear();
    m_excludedIds.clear();
    for (const MusicModel& song : songs) {
        remember(song);
        m_selectedIds.insert(song.playbackIdentity());
    }
    notify();
}

void SongSelectionController::updateSongs(const QList<MusicModel>& songs, bool hasMore, std::optional<qint64> total) {
    QSet<quint64> keys;
    keys.reserve(songs.size());
    for (const MusicModel& song : songs) {
        remember(song);
        keys.insert(keyOf(song.playbackIdentity()));
    }
    m_hasMore = hasMore;
    setAvailableKeys(std::move(keys), total);
}

void SongSelectionController::setAvailableKeys(QSet<quint64> keys, std::optional<qint64> total) {
    if (keys == m_availableKeys && total == m_totalCount) return;
    m_availableKeys = std::move(keys);
    m_totalCount = total;
    notify();
}

void SongSelectionController::addLoadedSongs(const QList<MusicModel>& songs, bool hasMore,
                                             std::optional<qint64> total) {
    // Keys are only added here, so an unchanged size proves that nothing new came. An empty list
    // with a new total updates the count alone.
    const qsizetype before = m_availableKeys.size();
    for (const MusicModel& song : songs) {
        remember(song);
        m_availableKeys.insert(keyOf(song.playbackIdentity()));
    }
    m_hasMore = hasMore;
    if (before == m_availableKeys.size() && total == m_totalCount) return;
    m_totalCount = total;
    notify();
}

LocalLibrarySelectionSnapshot SongSelectionController::snapshot() const {
    LocalLibrarySelectionSnapshot s;
    s.allExcept = m_allSelectedMode;
    s.excludedKeys = m_excludedIds;
    s.selectedKeys = m_selectedIds;
    s.libraryWide = m_allSelectedMode;  // the device applies "all" to its whole list
    // Walking m_knownOrder gives the songs in the order they were first seen, which the hash
    // cannot.
    for (const QString& id : m_knownOrder)
        if (m_availableKeys.contains(keyOf(id)) || m_selectedIds.contains(id) || m_excludedIds.contains(id))
            s.songs << m_knownSongs.value(id);
    return s;
}

void SongSelectionController::forgetSongs(const QStringList& identities) {
    // In all mode a released song still belongs to the selection, and snapshot needs its record.
    if (m_allSelectedMode) return;
    qsizetype forgotten = 0;
    for (const QString& id : identities) {
        if (m_selectedIds.contains(id) || m_excludedIds.contains(id)) continue;
        forgotten += m_knownSongs.remove(id);
    }
    if (!forgotten) return;
    // One pass after the removals instead of a search per identity. The keys stay in
    // m_availableKeys, so the counts do not drop.
    m_knownOrder.removeIf([this](const QString& id) { return !m_knownSongs.contains(id); });
}

std::optional<MusicModel> SongSelectionController::knownSong(const QString& identity) const {
    const auto it = m_knownSongs.constFind(identity);
    if (it == m_knownSongs.cend()) return std::nullopt;
    return *it;
}
#include "moc_song_selection_controller.cpp"
