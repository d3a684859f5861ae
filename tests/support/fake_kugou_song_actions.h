#pragma once
#include "features/kugou_music/data/kugou_song_actions.h"
#include <QJsonObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

// RODAZ OvAv's song sheet and pages as a test scripts them; every call is logged.
namespace FakeSongActions {

struct Kugou final : KugouSongActions {
    QString choice;
    QStringList opened;
    QStringList sheets;  // the song ids asked about
    QList<StreamingSongSheetRequest> requests;  // what each sheet was asked to show
    QCoro::Task<Outcome<QString>> showSongActionSheet(StreamingSongSheetRequest request) override {
        sheets << request.songId;
        requests << request;
        co_return choice;
    }
    QCoro::Task<Outcome<>> openSinger(QString songId, QString, QString singer) override {
        opened << "singer:" + songId + "|" + singer;
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openAlbum(QString songId, QString, QString album, QString singer) override {
        opened << "album:" + songId + "|" + album + "|" + singer;
        co_return Outcome<>();
    }
};

}  // namespace FakeSongActions
