#include "presentation/screens/library/music_management_controller.h"
#include "core/log/log_categories.h"
#include <QtGlobal>

namespace {
// Serials are identifiers: only their tail goes to the log.
QString maskedSerial(const QString& sn) {
    if (sn.isEmpty()) return QStringLiteral("<none>");
    return QStringLiteral("***") + sn.right(qMin<qsizetype>(4, sn.size() / 2));
}
QString countText(const std::optional<qint64>& count) {
    return count ? QString::number(*count) : QStringLiteral("--");
}
}  // namespace

MusicManagementController::MusicManagementController(QObject* parent) : QObject(parent) {}

void MusicManagementController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) connect(m_services, &LibraryPageServices::deviceChanged, this, &MusicManagementController::readDeviceSn);
    emit servicesChanged();
}

void MusicManagementController::setInitialTabIndex(int index) {
    const int clamped = qBound(kOverviewTab, index, kSourcesTab);
    if (clamped == m_initialTabIndex && clamped == m_currentTabIndex) return;
    m_initialTabIndex = clamped;
    m_currentTabIndex = clamped;
    emit initialTabIndexChanged();
    emit currentTabIndexChanged();
}

QStringList MusicManagementController::countTexts() const {
    return {QString(),
            countText(m_songCount),
            countText(m_albumCount),
            countText(m_artistCount),
            QString::number(m_genreCount),
            countText(m_sourceCount)};
}

void MusicManagementController::setSongSortType(const QString& sort) {
    if (sort == m_songSortType) return;
    m_songSortType = sort;
    emit songSortTypeChanged();
}

void MusicManagementController::setSongFormatFilter(const QString& format) {
    const QString trimmed = format.trimmed();
    if (trimmed == m_songFormatFilter) return;
    m_songFormatFilter = trimmed;
    emit songFormatFilterChanged();
    emit countsChanged();
}

QVariant MusicManagementController::totalSongCount() const {
    if (!m_songFormatFilter.isEmpty() || !m_songCount) return {};
    return QVariant::fromValue(*m_songCount);
}

void MusicManagementController::initialize() { readDeviceSn(); }

void MusicManagementController::readDeviceSn() {
    if (!m_services) return;
    const std::optional<QString> sn = m_services->currentDeviceSn();
    qCInfo(lcUi).noquote() << "[MusicManagementPage] 当前设备SN: " + maskedSerial(sn.value_or(QString()));
    if (sn == m_deviceSn) return;
    const bool hadDevice = m_deviceSn.has_value();
    m_deviceSn = sn;
    emit deviceSnChanged();
    // Another player: the tabs must not keep, or send, the old one's lists.
    if (hadDevice) refreshAll();
}

void MusicManagementController::selectTab(int index) {
    const int tab = qBound(kOverviewTab, index, kSourcesTab);
    if (tab == m_currentTabIndex) return;
    const int previous = m_currentTabIndex;
    m_currentTabIndex = tab;
    qCDebug(lcUi).noquote() << "[MusicManagementPage] 切换到标签页 " + QString::number(tab);
    emit currentTabIndexChanged();
    if (tab == kOverviewTab && previous != kOverviewTab) refreshOverview();
}

MusicManagementController::BackAction MusicManagementController::handleBack() {
    if (m_currentTabIndex != kOverviewTab) {
        selectTab(kOverviewTab);
        return BackAction::ShowOverview;
    }
    return BackAction::Pop;
}

void MusicManagementController::takeOverviewCounts(double songs, double albums, double artists, double sources) {
    const auto next = [](double v) { return std::optional<qint64>(qint64(v)); };
    if (next(songs) == m_songCount && next(albums) == m_albumCount && next(artists) == m_artistCount &&
        next(sources) == m_sourceCount)
        return;
    m_songCount = next(songs);
    m_albumCount = next(albums);
    m_artistCount = next(artists);
    m_sourceCount = next(sources);
    emit countsChanged();
}

void MusicManagementController::takeGenreCount(int count) {
    if (count == m_genreCount) return;
    m_genreCount = count;
    emit countsChanged();
}

void MusicManagementController::takeSourceCount(const QVariant& count) {
    const std::optional<qint64> next = count.isValid() && !count.isNull() ? std::optional(count.toLongLong()) : std::nullopt;
    if (next == m_sourceCount) return;
    m_sourceCount = next;
    emit countsChanged();
}

void MusicManagementController::refreshOverview() {
    ++m_overviewRefreshCounter;
    emit overviewRefreshCounterChanged();
}

void MusicManagementController::refreshAll() {
    qCDebug(lcUi).noquote() << "[MusicManagementPage] 刷新所有数据";
    ++m_refreshCounter;
    emit refreshCounterChanged();
    refreshOverview();
}

void MusicManagementController::toggleCurrentTabView() {
    if (m_currentTabIndex == kAlbumsTab)
        m_albumsGrid = !m_albumsGrid;
    else if (m_currentTabIndex == kArtistsTab)
        m_artistsGrid = !m_artistsGrid;
    else
        return;
    emit gridModeChanged();
}

void MusicManagementController::appResumed() {
    qCDebug(lcUi).noquote() << "[MusicManagementPage] App resumed";
    if (m_currentTabIndex == kOverviewTab) refreshOverview();
}

QString MusicManagementController::backendSongSort(const QString& sortId) {
    if (sortId == u"nameAZ") return QStringLiteral("NAME_ASC");
    if (sortId == u"nameZA") return QStringLiteral("NAME_DESC");
    if (sortId == u"addedTimeAsc") return QStringLiteral("CREATED_ASC");
    if (sortId == u"addedTimeDesc") return QStringLiteral("CREATED_DESC");
    return {};
}
#include "moc_music_management_controller.cpp"
