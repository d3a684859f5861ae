/*
 * Records each status and message the service publishes from construction on, and waits for its
 * connect coroutine to answer.
 */
#include "web_socket_service_harness.h"
#include <QTest>

WebSocketServiceHarness::WebSocketServiceHarness() {
    QObject::connect(&service, &WebSocketService::statusChanged, &service,
                     [this](WebSocketConnectionStatus s) { statuses.append(s); });
    QObject::connect(&service, &WebSocketService::messageReceived, &service,
                     [this](const QString& m) { messages.append(m); });
}

bool WebSocketServiceHarness::connectTo(const QUrl& url) {
    auto result = start(service.connect(url.toString()));
    // An empty optional means the coroutine is still running; false covers both no answer within
    // five seconds and a refused connect.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, 5000)) return false;
    return result->value_or(false);
}
