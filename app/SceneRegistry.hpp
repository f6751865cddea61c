#pragma once
// What every scene and popup name of the navigation makes: the app flow, the one place that knows
// every scene class, fills the registry before the first scene runs.

/// Registers every scene and popup of the game (idempotent).
void registerGameScenes();
