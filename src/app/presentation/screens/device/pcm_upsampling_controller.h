#pragma once
#include "app_export.h"
#include "providers/pcm_upsampling_provider.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

// The upsampling page's one action: send an option and say when the player
// did not take it. Everything shown is the provider's.
class APP_EXPORT PcmUpsamplingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PcmUpsamplingProvider* upsampling READ upsampling WRITE setUpsampling NOTIFY upsamplingChanged REQUIRED)

public:
    explicit PcmUpsamplingController(QObject* parent = nullptr);

    PcmUpsamplingProvider* upsampling() const { return m_upsampling; }
    void setUpsampling(PcmUpsamplingProvider* upsampling);

    Q_INVOKABLE void select(const QString& key, const QString& value);

signals:
    void upsamplingChanged();
    void selectFailed();

private:
    QPointer<PcmUpsamplingProvider> m_upsampling;
};
