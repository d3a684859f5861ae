#pragma once
#include "app_export.h"
#include <QJsonObject>

// How the genre list page reads the device's genre-category reply.
enum class GenreCategoryResponseState { data, empty, error };

APP_EXPORT GenreCategoryResponseState classifyGenreCategoryResponse(const QJsonObject& reply);
