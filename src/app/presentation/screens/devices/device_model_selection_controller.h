#pragma once
#include "app_export.h"
#include <QObject>
#include <QVariantList>
#include <QPointer>
#include <qqmlregistration.h>

class DevicesServices;
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")
class S;

// Which kind of device is added: a brand tab, a model category of it, and
// where Next leads (device search for network players, Bluetooth setup for DACs).
class APP_EXPORT DeviceModelSelectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int selectedBrand READ selectedBrand NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList categories READ categories NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    enum Brand { Vessany = 0, Tormel = 1 };
    Q_ENUM(Brand)

    struct Category {
        QString seriesName;
        QString connectionType;  // "wifi" or "bluetooth"
        QString model;
    };
    static inline const QString kPlayerModel = QStringLiteral("VSN-DMP");
    static inline const QString kDacModel = QStringLiteral("DAC-ZOD1");
    static inline const QString kAllInOneModel = QStringLiteral("VSN-AIO");
    static inline const QString kTormelPlayerModel = QStringLiteral("TRM-DMP");
    static QList<Category> categoriesOf(const S& s, Brand brand);
    static int defaultCategoryIndex(const QList<Category>& categories, Brand brand);

    explicit DeviceModelSelectionController(QObject* parent = nullptr);
    // The texts come from the feedback, the history from the saved players.
    DevicesServices* services() const;
    void setServices(DevicesServices* services);
    void setHasHistory(bool hasHistory);

    int selectedBrand() const { return m_brand; }
    QVariantList categories() const;
    bool hasSelection() const { return selectedIndex() >= 0; }
    bool hasHistory() const { return m_hasHistory; }

    Q_INVOKABLE void selectBrand(int brand);
    Q_INVOKABLE void selectCategory(int index);
    // Next: emits the page to open; nothing without a selection.
    Q_INVOKABLE void goNext();

signals:
    void servicesChanged();
    void selectionChanged();
    void historyChanged();
    void openDeviceSearch(const QString& model);
    void openBluetoothSetup(const QString& model, const QString& seriesName);

private:
    int selectedIndex() const;
    QList<Category> current() const;
    void resetSelection();

    QPointer<DevicesServices> m_services;
    Brand m_brand = Vessany;
    QString m_selectedName;
    bool m_hasHistory = false;
};
