/*
 * Gives the batch code its gateway, its task store and the control check. The gateway is a member
 * of this object, while the store belongs to the root.
 */
#pragma once
#include "app_export.h"
#include "data/services/library_batch/api_local_library_batch_gateway.h"
#include "presentation/screens/library/song_batch_services.h"

class PlayCommands;

// The batch services over the root's device API client, music repository,
// preference store and play commands.
class APP_EXPORT AppSongBatchServices final : public SongBatchServices {
    Q_OBJECT
public:
    struct Services {
        ApiService& api;
        MusicRepository& repository;
        LibraryActionsApi& actions;
        PreferencesPlugin& store;
        PlayCommands& play;
    };
    explicit AppSongBatchServices(Services services, QObject* parent = nullptr);

    // The pointer is never null and stays owned here, so callers must not delete it or keep it
    // longer than this object.
    LocalLibraryBatchGateway* gateway() override { return &m_gateway; }
    PreferencesPlugin* taskStore() override { return &m_s.store; }
    bool isPrimaryControlAvailable() const override;

private:
    Services m_s;
    ApiLocalLibraryBatchGateway m_gateway;
};
