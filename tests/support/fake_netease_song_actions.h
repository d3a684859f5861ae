#pragma once
#include "features/netease_music/data/netease_song_actions.h"
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// NetEase Cloud Music's song sheet and pages as a test scripts them; every call is logged.
namespace FakeSongActions {

struct NetEase final : NetEaseSongActions {
    std::optional<QString> choice;  // none: "not available"
    QList<StreamingSongSheetRequest> sheets;
    QList<NetEaseQueueCard> albums, artists;
    QCoro::Task<Outcome<StreamingSongSheetAnswer>> showSongSheet(StreamingSongSheetRequest request) override {
        sheets.append(request);
        if (!choice) co_return Failure{OutcomeKind::Unsupported, "not available"};
        co_return StreamingSongSheetAnswer{.chosen = *choice};
    }
    QCoro::Task<Outcome<>> openArtist(NetEaseQueueCard card) override {
        artists.append(card);
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openAlbum(NetEaseQueueCard card) override {
        albums.append(card);
        co_return Outcome<>();
    }
};

}  // namespace FakeSongActions
