#pragma once
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service.h"
#include <QStringList>

// A streaming service of the tests' own, registered beside the app's: its
// entry lists the player's app "Fake Music", opens the page its test names
// and notes every call the app makes of it.
class FakeStreamingEntry final : public StreamingEntry {
public:
    StreamingEntryPage opens;
    QString badge;
    mutable QStringList calls;

    bool listsApp(const QString& appName) const override { return appName == u"Fake Music"; }
    bool isQuickApp(const QString& canonicalName) const override { return canonicalName == u"fakemusic"; }
    StreamingEntryPage page() const override {
        calls << QStringLiteral("page");
        return opens;
    }
    QCoro::Task<Outcome<QString>> badgeText() override {
        calls << QStringLiteral("badge");
        co_return badge;
    }

    // The player's source: "fake radio" names the service, its app on the
    // player is "com.example.FakeMusic" with its own icon.
    // Asked without noting a call: the navigators ask it on every push.
    QString pageRoute() const override { return opens.route; }
    QStringList sourceAliases() const override { return {QStringLiteral("fake radio")}; }
    QHash<QString, QString> sourceIcons() const override {
        return {{QStringLiteral("com.example.FakeMusic"), QStringLiteral("svg/fake_music_source.svg")}};
    }
    QString sourceEntryName() const override { return QStringLiteral("fakeMusic"); }
    QString sourceEntryLabel() const override { return QStringLiteral("Fake Music"); }
};

class FakeStreamingService final : public StreamingService {
public:
    // Its entry opens the app's page of route `page` (empty: none).
    explicit FakeStreamingService(const QString& page = {}) { fakeEntry.opens = {page, {}}; }
    QString packageName() const override { return QStringLiteral("com.example.fakemusic"); }
    QString sourceKind() const override { return QStringLiteral("fakeMusic"); }
    StreamingEntry* entry() override { return &fakeEntry; }
    FakeStreamingEntry fakeEntry;
};
