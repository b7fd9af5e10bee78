#pragma once
// What the data-access core needs from the layers above it and cannot include: the run-time
// translation of texts, the application's title and the program version. The user interface
// and the start-up install the real ones; until then texts pass unchanged.

#include <functional>
#include <string>

class TComponent;

namespace tl::db {

using TTextHook = std::function<std::string(const std::string &)>;

// TranslateText of the user interface (captions, component texts).
void SetTranslateTextHook(TTextHook hook);
std::string TranslateTextVia(const std::string &text);
// Short for TranslateTextVia, for the modules that translate many texts.
inline std::string Tr(const std::string &text) { return TranslateTextVia(text); }
// TranslateUserMessage of the user interface (message texts).
void SetTranslateUserMessageHook(TTextHook hook);
std::string TranslateUserMessageVia(const std::string &text);
// Whether a run-time translator is installed (data modules translate their components then).
bool TranslatorInstalled();
// The run-time translator's translation of a component and what it owns (as windows are
// translated); data modules pass through it once they are created.
using TComponentHook = std::function<void(TComponent *)>;
void SetTranslateComponentHook(TComponentHook hook);
void TranslateComponentVia(TComponent *component);

// The caption of the program's message boxes.
void SetApplicationTitle(const std::string &title);
std::string ApplicationTitle();

// The program version as the application settings give it ("24.1.0.0"); written into the
// database log and the version row of a new administration.
void SetProgramVersion(const std::string &version);
std::string ProgramVersion();

} // namespace tl::db
