#include "reports/un_PreviewTexts.h"

#include <map>
#include <memory>
#include <string>

#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "ui/docTranslator.h"

void TranslatePreviewTexts(IdocTranslator *Translator) {
  auto table = std::make_shared<std::map<std::string, std::string>>();
  for (const auto *texts : {&tl::report::PreviewTexts(), &tl::report::DesignerTexts()})
    for (const std::string &text : *texts) {
      std::string result = text;
      if (Translator) Translator->Translate(text, result);
      if (result.empty()) result = text;
      (*table)[text] = result;
    }
  tl::report::SetPreviewTextHook([table](const std::string &text) {
    auto it = table->find(text);
    return it == table->end() ? text : it->second;
  });
}
