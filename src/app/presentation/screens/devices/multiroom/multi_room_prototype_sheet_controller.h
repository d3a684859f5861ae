#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_discovery_result.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_result.h"
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include "presentation/screens/devices/multiroom/multi_room_sheet_actions.h"
#include <memory>
#include <optional>
#include <qqmlregistration.h>

// The grouping sheet while it is open: the candidates, the user's picks, the
// search, confirm and unlink runs. It sends nothing itself: everything goes
// through the actions of its opener. Answers that arrive after the sheet
// was closed are dropped.
class APP_EXPORT MultiRoomPrototypeSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened by the Devices tab")
    Q_PROPERTY(bool editMode READ editMode CONSTANT)
    Q_PROPERTY(QString currentName READ currentName CONSTANT)
    Q_PROPERTY(QString currentSubtitle READ currentSubtitle CONSTANT)
    // [{id, name, subtitle, chosen}] in list order.
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY changed)
    Q_PROPERTY(bool discovering READ discovering NOTIFY changed)
    Q_PROPERTY(QString discoveryMessage READ discoveryMessage NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool unlinking READ unlinking NOTIFY changed)
    Q_PROPERTY(bool confirmEnabled READ confirmEnabled NOTIFY changed)
    // Disabled and not running its own confirm: drawn faded.
    Q_PROPERTY(bool confirmFaded READ confirmFaded NOTIFY changed)
    Q_PROPERTY(bool confirmRunning READ confirmRunning NOTIFY changed)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
    Q_PROPERTY(bool unlinkEnabled READ unlinkEnabled NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)

public:
    MultiRoomPrototypeSheetController(MultiRoomPrototypeSheetMode mode, MultiRoomPrototypeDevice currentDevice,
                                      QList<MultiRoomPrototypeDevice> devices, QStringList selectedIds,
                                      std::unique_ptr<MultiRoomSheetActions> actions, S texts,
                                      QObject* parent = nullptr);
    ~MultiRoomPrototypeSheetController() override;

    MultiRoomPrototypeSheetMode mode() const { return m_mode; }
    bool editMode() const { return m_mode == MultiRoomPrototypeSheetMode::edit; }
    QString currentName() const { return m_current.name; }
    QString currentSubtitle() const;
    QVariantList candidates() const;
    const QList<MultiRoomPrototypeDevice>& availableDevices() const { return m_devices; }
    bool discovering() const { return m_discovering; }
    QString discoveryMessage() const { return m_message; }
    bool busy() const { return m_busy; }
    bool unlinking() const { return m_unlinking; }
    bool confirmEnabled() const;
    bool confirmFaded() const { return !confirmEnabled() && !confirmRunning(); }
    bool confirmRunning() const { return m_busy && !m_unlinking; }
    QString confirmLabel() const;
    bool unlinkEnabled() const { return !m_busy; }
    QStringList selectedIds() const { return m_selected; }
    bool isOpen() const { return m_open; }
    const std::optional<MultiRoomPrototypeSheetResult>& result() const { return m_result; }

    // Runs the first search; the dialog calls it once it is on screen.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void unlinkAll();
    // A scrim tap or back: refused while an action runs; else closes without a result.
    Q_INVOKABLE bool requestClose();

    QCoro::Task<> discover();
    QCoro::Task<> submit();
    QCoro::Task<> unlinkGroup();

signals:
    void changed();
    // The sheet is done: with a result after a successful action, without one when dismissed.
    void closed();

private:
    void close(std::optional<MultiRoomPrototypeSheetResult> result);

    MultiRoomPrototypeSheetMode m_mode;
    MultiRoomPrototypeDevice m_current;
    QList<MultiRoomPrototypeDevice> m_devices;
    QStringList m_initiallySelected;
    QStringList m_selected;  // insertion order
    std::unique_ptr<MultiRoomSheetActions> m_actions;
    S m_texts;
    bool m_discovering = true;
    bool m_busy = false;
    bool m_unlinking = false;
    bool m_open = true;
    QString m_message;
    std::optional<MultiRoomPrototypeSheetResult> m_result;
};
