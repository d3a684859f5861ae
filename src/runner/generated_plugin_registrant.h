#pragma once

class PluginRegistry;

// Registers every native plug-in with the app's registry, in a fixed order.
void registerGeneratedPlugins(PluginRegistry* registry);
