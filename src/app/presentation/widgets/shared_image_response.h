#pragma once
#include <QImage>
#include <QMutex>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <memory>

// What an asynchronous image response and the work behind it share. The
// engine may delete the response on its own thread; `response` is cleared
// under the lock then, so late work only drops its result.
struct SharedImageResponseState {
    QMutex mutex;
    QQuickImageResponse* response = nullptr;
    QImage image;
    QString error;
    bool cancelled = false;

    bool isCancelled() {
        QMutexLocker lock(&mutex);
        return cancelled || !response;
    }
    void finish(QImage result, QString failure) {
        QMutexLocker lock(&mutex);
        image = std::move(result);
        error = std::move(failure);
        if (response) emit response->finished();
    }
};

class SharedImageResponse : public QQuickImageResponse {
public:
    explicit SharedImageResponse(std::shared_ptr<SharedImageResponseState> state) : m_state(std::move(state)) {
        m_state->response = this;
    }
    ~SharedImageResponse() override {
        QMutexLocker lock(&m_state->mutex);
        m_state->response = nullptr;
    }
    // Read after finished(): the state no longer changes then.
    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(m_state->image);
    }
    QString errorString() const override { return m_state->error; }
    void cancel() override {
        QMutexLocker lock(&m_state->mutex);
        m_state->cancelled = true;
    }

private:
    std::shared_ptr<SharedImageResponseState> m_state;
};
