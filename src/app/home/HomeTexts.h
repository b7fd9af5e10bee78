#pragma once
// The home screen's own texts: the English ones are translated as user messages, the Dutch ones
// as the rest of the interface.

#include <string>

#include "ui/un_Translate.h"

inline std::string HomeText(const std::string &text) { return TranslateUserMessage(text); }
inline std::string HomeTextNl(const std::string &text) { return TranslateText(text); }
