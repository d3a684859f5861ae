#pragma once
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service.h"
#include <QStringList>

// A streaming service of the tests' own, registered beside the app's: its
// entry lists the player's app "Fake Music", opens the page its test names
// and notes every call the app makes of it.
class FakeStreamingEntry final : public StreamingEntry {
public:
    StreamingEntryPage opens{QStringLiteral("FavoritePage"), {}};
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
};

class FakeStreamingService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.example.fakemusic"); }
    QString sourceKind() const override { return QStringLiteral("fakeMusic"); }
    StreamingEntry* entry() override { return &fakeEntry; }
    FakeStreamingEntry fakeEntry;
};
