#include "relations/Frm_RelationTools.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "relations/DM_ImportDebtorsUnit4.h"
#include "relations/Frm_ConvertAddresses.h"
#include "relations/RelationToolHooks.h"
#include "relations/dm_ImportRelaties.h"
#include "ui/un_Translate.h"

namespace tl::relations {

std::function<std::string(bool, const std::string &, const std::string &)> ChooseRelationFile;

namespace {
std::string CsvFilter() {
  return "CSV " + TranslateText("bestanden") + "(*.csv)|*.csv|" + TranslateText("Alle bestanden") + "(*.*)|*.*";
}
std::string Choose(bool save, const std::string &folder, const std::string &defaultName) {
  std::unique_ptr<TOpenDialog> dlg(save ? new TSaveDialog(nullptr) : new TOpenDialog(nullptr));
  dlg->SetInitialDir(folder);
  dlg->SetFilter(CsvFilter());
  dlg->SetDefaultExt("*.csv");
  dlg->SetFileName(defaultName);
  return dlg->Execute() ? dlg->FileName() : std::string();
}
} // namespace

void LinkRelationTools() {
  (void)TFrmConvertAddresses::StaticClass();
  (void)TdmImportRelaties::StaticClass();
  (void)TDMImportDebtorsUnit4::StaticClass();
  ChooseRelationFile = Choose;
}

void RunRelationImport(int kind) {
  auto dm = TDMQuorvanel::Make<TdmImportRelaties>();
  switch (kind) {
  case 11: dm->ImportDebtors(); break;
  case 12: dm->ImportCreditors(); break;
  case 1: dm->ImportProjects(); break;
  default: dm->ImportProspects(); break;
  }
}

void RunRelationExport(int kind) {
  auto dm = TDMQuorvanel::Make<TdmImportRelaties>();
  dm->ExportRelations(kind);
}

void RunDebtorImportUnit4() {
  const std::string file = Choose(false, "", "");
  if (file.empty())
    return;
  auto dm = TDMQuorvanel::Make<TDMImportDebtorsUnit4>();
  dm->ImportFile(TranslateText("Importeer debiteuren"), file, TDMImportDebtorsUnit4::ErrorFileNameOf(file));
}

} // namespace tl::relations
