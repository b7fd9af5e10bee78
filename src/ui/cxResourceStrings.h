#pragma once
// The built-in texts of the grid and bar packs (menus, filter builder, editor messages, bar
// customisation) as the program shows them: at start-up every row's key passes through the
// pack's translator and the result replaces the pack's own text for the rest of the run.

#include <string>

class IdocTranslator;

struct TResourceStringRow {
  const char *Key;      // looked up in the translator
  const char *PackText; // the pack's own text of the resource string
};

void TranslateGridResourceStrings(IdocTranslator *Translator);
void TranslateBarResourceStrings(IdocTranslator *Translator);

// The text to show for a pack's own text: the value installed for its row, or the text itself.
std::string GridResourceString(const std::string &PackText);
std::string BarResourceString(const std::string &PackText);
int GridResourceStringCount();
int BarResourceStringCount();
