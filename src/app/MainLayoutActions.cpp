#include "app/MainLayoutActions.h"

#include <memory>
#include <vector>

#include "app/Frm_MainTamberlode.h"
#include "platform/report/Report.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/Dialogs.h"
#include "reports/data/DM_Reporting.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxDesgn.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/un_Translate.h"

namespace {

enum TLayoutWork { lwDesign, lwEdit, lwCopy };

struct TLayoutGroup {
  const char *Group;
  int Kind;
  const char *ModuleClass;
  std::vector<const char *> Design, Edit, Copy;
};

// The copy action of the article lists has no work: it stays out of this table.
const std::vector<TLayoutGroup> &LayoutGroups() {
  static const std::vector<TLayoutGroup> groups = {
      {"FACL", 1, "TDMFactuurPrint", {"ActOntwerpFactuurLayout", "ActnewReport"}, {"ActBewerkfactuurlayout", "ActReportEditor"}, {"ActCopyfactuurlayout"}},
      {"BONL", 3, "TDMWerkbonPrint", {}, {"ActBewerkwerkbon"}, {}},
      {"BESLAY", 4, "TDMBestellingPrint", {"ActOntwerpBestelformulier"}, {"ActBewerkBestelformulier"}, {"ActCopyBestelformulier"}},
      {"AANLAY", 6, "TDMAanmaningPrint", {"ActOntwerpAanmaningLayout"}, {"ActBewerkAanmaningLayout"}, {"ActCopyLayoutAanmaning"}},
      {"LEVLAY", 7, "TDMLeveringPrint", {"ActOntwerpLevering"}, {"ActBewerkLevering"}, {"ActCopyLevering"}},
      {"ARTLAY", 8, "TDMArtikelprint", {"ActArtikelOverzicht"}, {"ACtBewerkArtikeloverzicht"}, {}},
      {"KOSTL", 9, "TDMKostenoverzicht", {"ActOntwerpKostenoverzicht"}, {"ActBewerkkostenoverzicht"}, {"ActCopykostenoverzicht"}},
  };
  return groups;
}

bool Find(const std::string &action, const TLayoutGroup *&group, TLayoutWork &work) {
  for (const TLayoutGroup &g : LayoutGroups())
    for (auto [list, w] : {std::pair{&g.Design, lwDesign}, std::pair{&g.Edit, lwEdit}, std::pair{&g.Copy, lwCopy}})
      for (const char *name : *list)
        if (action == name) {
          group = &g;
          work = w;
          return true;
        }
  return false;
}

// The group's own print module when the program has it; until its area brings it, the common
// print module set to the group's layout kind does the layout work, which is all the same.
TDMQuorvanel::Ptr<TDMReporting> MakeModule(const TLayoutGroup &group) {
  TDMReporting *module = nullptr;
  if (const TMetaClass *meta = GetClass(group.ModuleClass); meta && meta->InheritsFrom(TDMReporting::StaticClass())) {
    module = static_cast<TDMReporting *>(meta->Create(Application));
    TDMQuorvanel::FinishCreation(module);
  } else {
    module = TDMQuorvanel::Create<TDMReporting>(Application);
  }
  TDMQuorvanel::Ptr<TDMReporting> owned(module);
  owned->SetReportKind(group.Kind);
  return owned;
}

void CopyLayout(TDMReporting &module, const TLayoutGroup &group) {
  const int source = module.ChooseReport(group.Group);
  if (source <= 0)
    return;
  const std::string caption = std::string(group.Group) == "LEVLAY" ? "Geef naam document" : "Geef naam document ";
  std::string name = TranslateText("nieuwe naam");
  if (!InputQuery(TranslateText(caption), TranslateText("Naam"), name))
    return;
  const int copy = module.CopyReport(name, source);
  if (copy > 0)
    module.EditReport(group.Kind, group.Group, false, copy);
}

// The program's designer window on a layout's definition: what the user saves comes back as the
// new definition.
bool DesignDefinition(std::string &definition, const std::string &, bool, const std::vector<std::string> &) {
  TfrxReport report;
  if (!definition.empty())
    report.Engine().LoadFromXml(definition);
  TfrxDesigner designer;
  TfrxDesigner *previous = frxDesignerComp();
  bool saved = false;
  designer.OnSaveReport = [&](TfrxReport *r, bool) {
    definition = (r ? r : &report)->Engine().SaveToXml();
    saved = true;
    return true;
  };
  SetFrxDesignerComp(&designer);
  try {
    report.DesignReport(true, false);
  } catch (...) {
    SetFrxDesignerComp(previous);
    throw;
  }
  SetFrxDesignerComp(previous);
  return saved;
}

} // namespace

bool LayoutGroupOf(const std::string &group, std::string &moduleClass, int &kind) {
  for (const TLayoutGroup &g : LayoutGroups())
    if (group == g.Group) {
      moduleClass = g.ModuleClass;
      kind = g.Kind;
      return true;
    }
  return false;
}

bool RunLayoutAction(TFrm_MainTamberlode *, const std::string &action) {
  const TLayoutGroup *group = nullptr;
  TLayoutWork work = lwDesign;
  if (!Find(action, group, work))
    return false;
  auto module = MakeModule(*group);
  switch (work) {
  case lwDesign:
    module->NewReport(group->Kind, group->Group);
    break;
  case lwEdit:
    module->EditReport(group->Kind, group->Group, true, 0);
    break;
  case lwCopy:
    CopyLayout(*module, *group);
    break;
  }
  return true;
}

void InstallLayoutEditing() {
  TDMReporting::SetSelectHook([](const std::string &selection, std::string &value, std::string &description) {
    std::string code;
    return SelectDescription(selection, value, description, code, "", -1);
  });
  TDMReporting::SetInputHook([](const std::string &title, const std::string &prompt, std::string &value) {
    return InputQuery(title, prompt, value);
  });
  TQRepDesignerDialog::SetDesignerHook(DesignDefinition);
}
