#pragma once

namespace engine {
class Node;
}

/// Lays a loading screen over `parent`: a background (tag 7777), a spinner turning 200 degrees
/// a second (tag 7778) and, for languages that have one, a title picture (tag 7779).
void AddLoadingScreen(engine::Node* parent);
/// Removes one child of each loading-screen tag from `parent`, with clean-up.
void RemoveLoadingScreen(engine::Node* parent);
/// The title picture of the loading screen for a language index, or null when it has none.
const char* LoadingTitleForLanguage(int languageID);
