#pragma once
#include "app_export.h"

class PluginRegistry;

namespace App {
// The library's one entry point: runs the app on the existing
// QGuiApplication until the last window closes.
APP_EXPORT int main(PluginRegistry& registry);
}  // namespace App
