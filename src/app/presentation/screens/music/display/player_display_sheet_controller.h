#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/device/vu_display_device_binding.h"
#include "data/models/playback/vu_display_style.h"
#include "data/models/playback/vu_display_styles_result.h"
#include "presentation/screens/music/display/device_player_display.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The player display sheet of the now-playing page: the device pages it can
// open, the styles of its playback page and its VU meter styles. One command
// at a time per group; an answer that comes after the sheet closed or after
// the device changed says nothing.
class APP_EXPORT PlayerDisplaySheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DevicePlayerDisplay* display READ display WRITE setDisplay NOTIFY displayChanged REQUIRED)
    Q_PROPERTY(QVariantList controlRows READ controlRows CONSTANT)
    Q_PROPERTY(QVariantList styleRows READ styleRows CONSTANT)
    Q_PROPERTY(int pendingStyle READ pendingStyle NOTIFY changed)
    Q_PROPERTY(bool vuLoading READ vuLoading NOTIFY changed)
    // [{id, source, selected}] in the app's order.
    Q_PROPERTY(QVariantList vuStyles READ vuStyles NOTIFY changed)
    Q_PROPERTY(bool vuApplying READ vuApplying NOTIFY changed)
    // The line shown instead of the styles; empty while they show.
    Q_PROPERTY(QString vuMessageKey READ vuMessageKey NOTIFY changed)
    Q_PROPERTY(bool vuRetryShown READ vuRetryShown NOTIFY changed)

public:
    using QObject::QObject;
    ~PlayerDisplaySheetController() override;

    DevicePlayerDisplay* display() const { return m_display; }
    void setDisplay(DevicePlayerDisplay* display);

    QVariantList controlRows() const;
    QVariantList styleRows() const;
    int pendingStyle() const { return m_pendingStyle; }
    bool vuLoading() const { return m_vuLoading; }
    QVariantList vuStyles() const;
    bool vuApplying() const { return m_pendingVuStyle.has_value(); }
    QString vuMessageKey() const;
    bool vuRetryShown() const { return !m_vuLoading && m_catalogue.status == VuDisplayStylesStatus::failed; }

    // The sheet opened: bind it to the current device and read its VU styles.
    Q_INVOKABLE void opened();
    // The sheet closed: answers still on their way are dropped.
    Q_INVOKABLE void closed();
    Q_INVOKABLE void selectControl(int index);
    Q_INVOKABLE void selectStyle(int index);
    Q_INVOKABLE void loadVuStyles();
    Q_INVOKABLE void selectVuStyle(int index);
    Q_INVOKABLE int previewWidth(double tileWidth, double devicePixelRatio) const;

signals:
    void displayChanged();
    void changed();
    // A catalogue key, and the key of its one argument when it takes one.
    void feedback(QString key, QString argumentKey);
    // The device the sheet was opened for is no longer the current one.
    void closeRequested();

private:
    bool bindingCurrent() const;
    void onDeviceChanged();
    QCoro::Task<> runControl(int index, quint64 session);
    QCoro::Task<> runStyle(int index, quint64 session);
    QCoro::Task<> runVuLoad(quint64 load);
    QCoro::Task<> runVuStyle(QString styleId, quint64 session);

    QPointer<DevicePlayerDisplay> m_display;
    std::optional<VuDisplayDeviceBinding> m_binding;
    // Raised when the sheet opens or closes; every answer checks it.
    quint64 m_session = 0;
    quint64 m_vuLoad = 0;
    bool m_closeRequested = false;
    int m_pendingStyle = -1;
    bool m_vuLoading = false;
    VuDisplayStylesResult m_catalogue;
    QList<VuDisplayStyle> m_visibleVu;
    std::optional<QString> m_selectedVuStyle;
    std::optional<QString> m_pendingVuStyle;
    CancelToken m_catalogueCancel;
    CancelToken m_applyCancel;
};
