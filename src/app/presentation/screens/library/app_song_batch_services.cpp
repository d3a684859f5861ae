/*
 * Builds the batch gateway from the root's API client, repository and library actions, and asks
 * the play commands about control.
 */
#include "presentation/screens/library/app_song_batch_services.h"
#include "data/services/commands/play_commands.h"

AppSongBatchServices::AppSongBatchServices(Services services, QObject* parent)
    : SongBatchServices(parent), m_s(services), m_gateway(services.api, services.repository, services.actions) {}

bool AppSongBatchServices::isPrimaryControlAvailable() const { return m_s.play.isPrimaryControlAvailable(); }
#include "moc_app_song_batch_services.cpp"
