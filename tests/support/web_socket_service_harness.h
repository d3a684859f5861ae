#pragma once
#include "fake_clock.h"
#include "platform/preferences_plugin.h"
#include "data/services/realtime/web_socket_service.h"
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

// A WebSocketService on a fake clock and an in-memory preference store,
// with everything it publishes recorded.
struct WebSocketServiceHarness {
    FakeClock clock;
    PreferencesPlugin preferences;
    WebSocketService service{clock, &preferences};
    QList<WebSocketConnectionStatus> statuses;
    QStringList messages;

    WebSocketServiceHarness();

    // Starts a coroutine and keeps its answer once it has one.
    template <class T>
    static std::shared_ptr<std::optional<T>> start(QCoro::Task<T> task) {
        auto out = std::make_shared<std::optional<T>>();
        [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> {
            *o = co_await t;
        }(std::move(task), out);
        return out;
    }

    // Connects and spins real time until the handshake is over.
    bool connectTo(const QUrl& url);
};
