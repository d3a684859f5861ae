/*
 * Browses DNS-SD services through avahi-daemon, with Avahi's poll interface built on Qt socket
 * notifiers and timers. startBrowse opens one client shared by the browses and a browser per
 * service type; a found instance gets a resolver, whose answer goes out as serviceResolved. A pass
 * ends once the browser has reported ALL_FOR_NOW and no counted resolver is pending, and
 * browsePassFinished follows. The static callbacks reach the shared state through a raw Private
 * pointer, so browsers and client must be freed before Private goes.
 */
#include "platform/avahi_service_discovery_plugin.h"
#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/timeval.h>
#include <sys/time.h>
#include "core/log/log_categories.h"

// --- AvahiPoll on Qt's event loop ------------------------------------------

struct AvahiWatch {
    int fd = -1;
    AvahiWatchEvent events = AvahiWatchEvent(0);
    AvahiWatchEvent fired = AvahiWatchEvent(0);
    AvahiWatchCallback callback = nullptr;
    void* userdata = nullptr;
    std::unique_ptr<QSocketNotifier> readNotifier, writeNotifier;
    bool dead = false;
};

struct AvahiTimeout {
    QTimer timer;
    AvahiTimeoutCallback callback = nullptr;
    void* userdata = nullptr;
    bool dead = false;
};

namespace {

// Avahi may free a watch or timeout from inside its own callback.
template <class T>
void destroyLater(T* object) {
    object->dead = true;
    // The delete waits until control is back in the event loop, so neither the notifier or timer
    // that is still emitting nor the code reading dead after the callback touches freed memory.
    QTimer::singleShot(0, qApp, [object] { delete object; });
}

void applyEvents(AvahiWatch* w, AvahiWatchEvent events) {
    w->events = events;
    w->readNotifier->setEnabled(events & AVAHI_WATCH_IN);
    w->writeNotifier->setEnabled(events & AVAHI_WATCH_OUT);
}

// Reports readiness to Avahi, which may ask for fired from inside the callback and may also free
// the watch there. In that case fired is left alone, and the dead object stays readable until its
// deferred delete.
void fire(AvahiWatch* w, AvahiWatchEvent event) {
    if (w->dead) return;
    w->fired = event;
    w->callback(w, w->fd, event, w->userdata);
    if (!w->dead) w->fired = AvahiWatchEvent(0);
}

AvahiWatch* watchNew(const AvahiPoll*, int fd, AvahiWatchEvent events, AvahiWatchCallback cb, void* userdata) {
    auto* w = new AvahiWatch;
    w->fd = fd;
    w->callback = cb;
    w->userdata = userdata;
    w->readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    w->writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    QObject::connect(w->readNotifier.get(), &QSocketNotifier::activated, [w] { fire(w, AVAHI_WATCH_IN); });
    QObject::connect(w->writeNotifier.get(), &QSocketNotifier::activated, [w] { fire(w, AVAHI_WATCH_OUT); });
    applyEvents(w, events);
    return w;
}

void watchUpdate(AvahiWatch* w, AvahiWatchEvent events) { applyEvents(w, events); }
AvahiWatchEvent watchGetEvents(AvahiWatch* w) { return w->fired; }

void watchFree(AvahiWatch* w) {
    w->readNotifier->setEnabled(false);
    w->writeNotifier->setEnabled(false);
    destroyLater(w);
}

void armTimeout(AvahiTimeout* t, const struct timeval* tv) {
    if (!tv) {
        t->timer.stop();
        return;
    }
    const AvahiUsec usec = -avahi_age(tv);  // time left until tv
    // Rounds up to whole milliseconds, so rounding alone never makes the timer early: 1500
    // microseconds left give (1500 + 999) / 1000 = 2 ms. A time already past comes out negative
    // and is raised to 0.
    t->timer.start(int(qMax<AvahiUsec>(0, (usec + 999) / 1000)));
}

AvahiTimeout* timeoutNew(const AvahiPoll*, const struct timeval* tv, AvahiTimeoutCallback cb, void* userdata) {
    auto* t = new AvahiTimeout;
    t->callback = cb;
    t->userdata = userdata;
    t->timer.setSingleShot(true);
    QObject::connect(&t->timer, &QTimer::timeout, [t] {
        if (!t->dead) t->callback(t, t->userdata);
    });
    armTimeout(t, tv);
    return t;
}

void timeoutUpdate(AvahiTimeout* t, const struct timeval* tv) { armTimeout(t, tv); }

void timeoutFree(AvahiTimeout* t) {
    t->timer.stop();
    destroyLater(t);
}

const AvahiPoll kQtPoll = {nullptr, watchNew, watchUpdate, watchGetEvents, watchFree,
                           timeoutNew, timeoutUpdate, timeoutFree};

}  // namespace

// --- The plug-in ------------------------------------------------------------

struct AvahiServiceDiscoveryPlugin::Private {
    AvahiServiceDiscoveryPlugin* q = nullptr;
    AvahiClient* client = nullptr;

    struct Browse {
        AvahiServiceBrowser* browser = nullptr;
        int pendingResolves = 0;
        bool allForNow = false;
        // Number of the current browser for this type, raised by openBrowser. Resolver answers
        // carry the number they were started under, so late ones from a replaced browser do not
        // disturb the new count.
        quint64 pass = 0;
    };
    QHash<QString, Browse> browses;

    // Travels through Avahi as a resolver's userdata. It names its browse by type and pass, not by
    // pointer, since the browse may be gone or replaced when the answer comes.
    struct ResolveContext {
        Private* d;
        QString type;
        quint64 pass;
        AvahiProtocol addressProtocol;
    };

    bool ensureClient(QString* error) {
        if (client) return true;
        int code = 0;
        client = avahi_client_new(&kQtPoll, AvahiClientFlags(0), &Private::clientCallback, this, &code);
        if (!client) {
            *error = QString::fromUtf8(avahi_strerror(code));
            return false;
        }
        return true;
    }

    static void clientCallback(AvahiClient* c, AvahiClientState state, void* userdata) {
        auto* d = static_cast<Private*>(userdata);
        // Avahi also calls this from within avahi_client_new, before client is set. Such early
        // states are ignored; ensureClient reports a failure at that point itself.
        if (state != AVAHI_CLIENT_FAILURE || !d->client || c != d->client) return;
        const QString reason = QString::fromUtf8(avahi_strerror(avahi_client_errno(c)));
        qCWarning(lcPlatform).noquote() << "[ServiceDiscovery] avahi client failed: " + reason;
        // Copied first, because dropAll empties browses. The signals go out after the clean-up, so
        // a slot that calls startBrowse gets a new client.
        const QStringList types = d->browses.keys();
        d->dropAll();
        for (const QString& type : types) emit d->q->browseFailed(type, reason, true);
    }

    void dropAll() {
        // Browsers go first: avahi_client_free also frees those still attached to it, so freeing
        // them afterwards would free them twice.
        for (auto& b : browses)
            if (b.browser) avahi_service_browser_free(b.browser);
        browses.clear();
        if (client) avahi_client_free(client);
        client = nullptr;
    }

    // Starts a new pass for the type, replacing any browser it already has; client must not be
    // null. On the first call browses[type] creates the entry and pass becomes 1, and a refresh
    // makes it 2. Resetting pendingResolves relies on resolveCallback ignoring answers from older
    // passes.
    bool openBrowser(const QString& type) {
        Browse& b = browses[type];
        if (b.browser) avahi_service_browser_free(b.browser);
        ++b.pass;
        b.pendingResolves = 0;
        b.allForNow = false;
        b.browser = avahi_service_browser_new(client, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.toUtf8().constData(),
                                              nullptr, AvahiLookupFlags(0), &Private::browseCallback, this);
        return b.browser != nullptr;
    }

    // Called after the events that can end a pass. If ALL_FOR_NOW comes with two resolvers
    // pending, nothing is emitted until the second answer brings the count to 0. Clearing
    // allForNow keeps instances found later from ending the same pass again.
    void maybeFinishPass(const QString& type) {
        auto it = browses.find(type);
        if (it == browses.end() || !it->allForNow || it->pendingResolves > 0) return;
        it->allForNow = false;
        emit q->browsePassFinished(type);
    }

    void resolve(AvahiIfIndex iface, AvahiProtocol protocol, const char* name, const char* type, const char* domain,
                 AvahiProtocol addressProtocol) {
        const QString key = QString::fromUtf8(type);
        auto it = browses.find(key);
        if (it == browses.end()) return;
        auto* ctx = new ResolveContext{this, key, it->pass, addressProtocol};
        if (avahi_service_resolver_new(client, iface, protocol, name, type, domain, addressProtocol,
                                       AvahiLookupFlags(0), &Private::resolveCallback, ctx)) {
            // Only a resolver that was created is counted, and resolveCallback then deletes its
            // ctx. Counting a failed one would keep the pass from finishing.
            ++it->pendingResolves;
        } else {
            delete ctx;
        }
    }

    static void browseCallback(AvahiServiceBrowser* b, AvahiIfIndex iface, AvahiProtocol protocol,
                               AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                               AvahiLookupResultFlags, void* userdata) {
        auto* d = static_cast<Private*>(userdata);
        QString key;
        // The browser pointer tells which type the event belongs to. key is a copy, so it outlives
        // the entry that the failure case removes.
        for (auto it = d->browses.begin(); it != d->browses.end(); ++it)
            if (it->browser == b) key = it.key();
        if (key.isEmpty()) return;
        switch (event) {
        case AVAHI_BROWSER_NEW:
            d->resolve(iface, protocol, name, type, domain, AVAHI_PROTO_INET);
            break;
        case AVAHI_BROWSER_REMOVE:
            // Has the same name.type.domain form as instanceName in resolveCallback, for instance
            // Kitchen._http._tcp.local, so a lost service can be matched to a resolved one.
            emit d->q->serviceLost(QString::fromUtf8(name) + '.' + key + '.' + QString::fromUtf8(domain), key);
            break;
        case AVAHI_BROWSER_ALL_FOR_NOW:
            d->browses[key].allForNow = true;
            d->maybeFinishPass(key);
            break;
        case AVAHI_BROWSER_FAILURE: {
            const QString reason = QString::fromUtf8(avahi_strerror(avahi_client_errno(d->client)));
            avahi_service_browser_free(d->browses[key].browser);
            d->browses.remove(key);
            emit d->q->browseFailed(key, reason, true);
            break;
        }
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
            break;
        }
    }

    static void resolveCallback(AvahiServiceResolver* r, AvahiIfIndex iface, AvahiProtocol protocol,
                                AvahiResolverEvent event, const char* name, const char* type, const char* domain,
                                const char* hostName, const AvahiAddress* address, uint16_t port,
                                AvahiStringList* txt, AvahiLookupResultFlags, void* userdata) {
        std::unique_ptr<ResolveContext> ctx(static_cast<ResolveContext*>(userdata));
        Private* d = ctx->d;
        avahi_service_resolver_free(r);
        auto it = d->browses.find(ctx->type);
        if (it == d->browses.end() || it->pass != ctx->pass) return;  // browse restarted meanwhile
        --it->pendingResolves;
        if (event == AVAHI_RESOLVER_FOUND) {
            ResolvedService s;
            s.instanceName = QString::fromUtf8(name) + '.' + QString::fromUtf8(type) + '.' + QString::fromUtf8(domain);
            s.type = ctx->type;
            s.host = QString::fromUtf8(hostName);
            s.port = port;
            char text[AVAHI_ADDRESS_STR_MAX];
            avahi_address_snprint(text, sizeof text, address);
            s.addresses << QHostAddress(QString::fromLatin1(text));
            for (AvahiStringList* p = txt; p; p = avahi_string_list_get_next(p))
                s.txt << QByteArray(reinterpret_cast<const char*>(avahi_string_list_get_text(p)),
                                    int(avahi_string_list_get_size(p)));
            emit d->q->serviceResolved(s);
        } else if (ctx->addressProtocol == AVAHI_PROTO_INET) {
            // No IPv4 address: an instance may announce IPv6 only.
            d->resolve(iface, protocol, name, type, domain, AVAHI_PROTO_INET6);
        }
        // Finds the entry again by type instead of using the iterator, which a slot on
        // serviceResolved may have invalidated by starting or stopping a browse.
        d->maybeFinishPass(ctx->type);
    }
};

AvahiServiceDiscoveryPlugin::AvahiServiceDiscoveryPlugin(QObject* parent)
    : ServiceDiscoveryPlugin(parent), d(std::make_unique<Private>()) {
    d->q = this;
}

AvahiServiceDiscoveryPlugin::~AvahiServiceDiscoveryPlugin() { d->dropAll(); }

bool AvahiServiceDiscoveryPlugin::startBrowse(const QString& serviceType) {
    QString error;
    if (!d->ensureClient(&error)) {
        qCInfo(lcPlatform).noquote() << "[ServiceDiscovery] avahi-daemon not reachable: " + error;
        emit browseFailed(serviceType, error, true);
        return false;
    }
    if (!d->openBrowser(serviceType)) {
        error = QString::fromUtf8(avahi_strerror(avahi_client_errno(d->client)));
        d->browses.remove(serviceType);
        emit browseFailed(serviceType, error, true);
        return false;
    }
    return true;
}

// Emits browsePassFinished at once when no new pass could be started, so a caller waiting for the
// end of one still hears it. The order of the tests matters: openBrowser needs a client and would
// create an entry for an unknown type.
void AvahiServiceDiscoveryPlugin::refreshBrowse(const QString& serviceType) {
    // A fresh browser gets every cached instance again and asks the network.
    if (!d->client || !d->browses.contains(serviceType) || !d->openBrowser(serviceType))
        emit browsePassFinished(serviceType);
}

void AvahiServiceDiscoveryPlugin::stopBrowse(const QString& serviceType) {
    auto it = d->browses.find(serviceType);
    if (it == d->browses.end()) return;
    if (it->browser) avahi_service_browser_free(it->browser);
    d->browses.erase(it);
    // The last browse to stop closes the connection to the daemon; the next startBrowse opens a
    // new one through ensureClient.
    if (d->browses.isEmpty() && d->client) {
        avahi_client_free(d->client);
        d->client = nullptr;
    }
}
#include "moc_avahi_service_discovery_plugin.cpp"
