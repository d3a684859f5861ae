#include "presentation/screens/device/pcm_upsampling_controller.h"
#include "core/async/detached_task.h"

PcmUpsamplingController::PcmUpsamplingController(QObject* parent) : QObject(parent) {}

void PcmUpsamplingController::setUpsampling(PcmUpsamplingProvider* upsampling) {
    if (m_upsampling == upsampling) return;
    m_upsampling = upsampling;
    emit upsamplingChanged();
}

void PcmUpsamplingController::select(const QString& key, const QString& value) {
    if (!m_upsampling) return;
    Async::startDetached([](QPointer<PcmUpsamplingController> self, QPointer<PcmUpsamplingProvider> upsampling, QString key,
                            QString value) -> QCoro::Task<> {
        const bool taken = co_await upsampling->setOption(key, value);
        if (self && !taken) emit self->selectFailed();
    }(this, m_upsampling, key, value), "PCM upsampling option");
}
#include "moc_pcm_upsampling_controller.cpp"
