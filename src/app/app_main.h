#pragma once
#include "app_export.h"

class PluginRegistry;
struct AppStart;

namespace App {
// The library's one entry point: fills the program's window with the app's
// pages and runs it on the existing QGuiApplication until the last window
// closes. Takes the start's engine.
APP_EXPORT int main(PluginRegistry& registry, AppStart& start);
}  // namespace App
