#pragma once
// The translator interface held by windows, controls, the message dispatcher and the selection
// control. The object behind it belongs to whoever created it; the interface never frees it.

#include <string>

class TComponent;

class IdocTranslator {
public:
  virtual ~IdocTranslator() = default;
  virtual void Translate(const std::string &text, std::string &result) = 0;
  virtual void Translate(TComponent *component) = 0;
};

// A component that translates its own texts. TranslateWith answers true when it has done so;
// it may clear TranslateOwned to keep the walk out of the components it owns.
class IdocTranslatableComponent {
public:
  virtual ~IdocTranslatableComponent() = default;
  virtual bool TranslateWith(IdocTranslator *Translator, bool &TranslateOwned) = 0;
};
