/*
 * Builds the model categories of a brand, keeps track of the chosen one and emits the page that
 * Next opens. The category list is not stored: current() rebuilds it from the feedback's catalogue
 * and the brand on each use. The choice is kept as a series name, and selectedIndex() finds its
 * place in the fresh list. Setting services or changing the brand puts the choice back to the
 * brand's default.
 */
#include "presentation/screens/devices/device_model_selection_controller.h"
#include "app_localizations.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"

// The order matters, since index 0 is the usual default and selectCategory() takes an index into
// this list. Both brands use the same model code for their all-in-one category.
QList<DeviceModelSelectionController::Category> DeviceModelSelectionController::categoriesOf(const S& s, Brand brand) {
    if (brand == Tormel)
        return {{s.dmpSeries(), QStringLiteral("wifi"), kTormelPlayerModel},
                {s.aioSeries(), QStringLiteral("wifi"), kAllInOneModel}};
    return {{s.dmpSeries(), QStringLiteral("wifi"), kPlayerModel},
            {s.dacSeries(), QStringLiteral("bluetooth"), kDacModel},
            {s.aioSeries(), QStringLiteral("wifi"), kAllInOneModel}};
}

// Tormel starts on its all-in-one category, index 1 of its two rows, and Vessany on index 0. An
// empty list gives -1, which callers turn into an empty name.
int DeviceModelSelectionController::defaultCategoryIndex(const QList<Category>& categories, Brand brand) {
    if (categories.isEmpty()) return -1;
    if (brand == Tormel)
        for (qsizetype i = 0; i < categories.size(); ++i)
            if (categories[i].model == kAllInOneModel) return int(i);
    return 0;
}

DeviceModelSelectionController::DeviceModelSelectionController(QObject* parent) : QObject(parent) { resetSelection(); }

DevicesServices* DeviceModelSelectionController::services() const { return m_services; }

void DeviceModelSelectionController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    m_services = services;
    // Must follow the assignment above, because the default's name is read from the new services'
    // catalogue.
    resetSelection();
    if (m_services && m_services->store()) setHasHistory(!m_services->store()->savedDevices().isEmpty());
    emit servicesChanged();
}

void DeviceModelSelectionController::resetSelection() {
    const auto list = current();
    const int index = defaultCategoryIndex(list, m_brand);
    m_selectedName = index >= 0 ? list[index].seriesName : QString();
    emit selectionChanged();
}

void DeviceModelSelectionController::setHasHistory(bool hasHistory) {
    if (hasHistory == m_hasHistory) return;
    m_hasHistory = hasHistory;
    emit historyChanged();
}

QList<DeviceModelSelectionController::Category> DeviceModelSelectionController::current() const {
    return categoriesOf(m_services && m_services->feedback() ? m_services->feedback()->catalogue() : S(), m_brand);
}

// Gives -1 when the list has no such name; hasSelection() is then false and goNext() emits
// nothing.
int DeviceModelSelectionController::selectedIndex() const {
    const auto list = current();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].seriesName == m_selectedName) return int(i);
    return -1;
}

QVariantList DeviceModelSelectionController::categories() const {
    QVariantList rows;
    const int selected = selectedIndex();
    const auto list = current();
    for (qsizetype i = 0; i < list.size(); ++i)
        rows.append(QVariantMap{{"seriesName", list[i].seriesName},
                                {"wifi", list[i].connectionType == u"wifi"},
                                {"model", list[i].model},
                                {"selected", i == selected}});
    return rows;
}

void DeviceModelSelectionController::selectBrand(int brand) {
    // Any number but Tormel's counts as Vessany, so 7 selects the same brand as 0.
    const Brand next = brand == Tormel ? Tormel : Vessany;
    if (next == m_brand) return;
    m_brand = next;
    const auto list = current();
    const int index = defaultCategoryIndex(list, m_brand);
    m_selectedName = index >= 0 ? list[index].seriesName : QString();
    emit selectionChanged();
}

void DeviceModelSelectionController::selectCategory(int index) {
    const auto list = current();
    if (index < 0 || index >= list.size()) return;
    m_selectedName = list[index].seriesName;
    emit selectionChanged();
}

void DeviceModelSelectionController::goNext() {
    const int index = selectedIndex();
    if (index < 0) return;
    const Category category = current().at(index);
    if (category.connectionType == u"bluetooth") emit openBluetoothSetup(category.model, category.seriesName);
    else emit openDeviceSearch(category.model);
}
#include "moc_device_model_selection_controller.cpp"
