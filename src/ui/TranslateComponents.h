#pragma once
// The component callback of the window translation: the controls of the grid and editor packs,
// the bars and docking components, the report and script components, and the program's own and
// other controls that the translator's walk does not know itself. Installed on every translator
// at start-up, together with the routines that translate the module-level texts of the grids.

#include <string>

class TComponent;
class IdocTranslator;
class IdocMessageSink;

bool TranslateDevExpressControl(TComponent *Component, IdocTranslator *Translator, IdocMessageSink *Context,
                                bool &TranslateChildren);
bool TranslateDevExpressBarsAndDocking(TComponent *Component, IdocTranslator *Translator, IdocMessageSink *Context,
                                       bool &TranslateChildren);
bool TranslateReportComponent(TComponent *Component, IdocTranslator *Translator, IdocMessageSink *Context,
                              bool &TranslateChildren);
bool TranslateComponentCallback(TComponent *Component, IdocTranslator *Translator, IdocMessageSink *Context,
                                bool &TranslateChildren);

// The two hint formats of the search grids ("%s" stands for the search column's title) and the
// captions of the date drop-down's today and clear buttons, as translated at start-up.
struct TModuleTexts {
  std::string DateToday = "Vandaag";
  std::string DateClear = "Leeg";
  std::string SearchIntegerPrompt = "Toets %s in en druk op enter";
  std::string SearchTextPrompt = "Toets (gedeeltelijke) %s in en druk op enter";
  std::string VarstIntegerPrompt = "Toets %s in en druk op enter";
  std::string VarstTextPrompt = "Toets (gedeeltelijke) %s in en druk op enter";
};
TModuleTexts &ModuleTexts();
void TranslateDatePopupTexts(IdocTranslator *Translator);
void TranslateSearchGridPrompts(IdocTranslator *Translator);
void TranslateGridVarstPrompts(IdocTranslator *Translator);

// Installs the callback on the text translator and every module translator and translates the
// module-level texts; the translation start-up calls it.
void InstallComponentTranslation();
