#include "relations/Frm_RelationTools.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "relations/DM_ImportDebtorsUnit4.h"
#include "relations/Frm_ConvertAddresses.h"
#include "relations/RelationToolHooks.h"
#include "relations/dm_ImportRelaties.h"
#include "relations/dm_RenameRelations.h"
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
  (void)TdmRenameRelations::StaticClass();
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

bool RunAnonymising() {
  const std::string title = TranslateText("Relaties");
  if (MessageDlgTitled(title,
                       TranslateText("Alle namen, adressen en communicatiegegevens van deze administratie worden "
                                     "onherroepelijk vervangen door voorbeeldteksten. Doe dit alleen in een kopie van "
                                     "de administratie. Wilt u doorgaan?"),
                       mtConfirmation, mbYesNo, mbNo) != mrYes)
    return false;
  try {
    if (const std::string reason = TdmRenameRelations::RefusalReason(); !reason.empty()) {
      MessageDlgTitled(title, reason, mtWarning, mbOK, mbOK);
      return false;
    }
    // The second question: the user names the copy by its database file.
    const std::string file = TdmRenameRelations::DatabaseFileName();
    std::string typed;
    if (!InputQuery(title,
                    Format(TranslateText("Typ ter bevestiging de naam van het databasebestand (%s):"), {file}), typed))
      return false;
    if (Trim(typed) != file) {
      MessageDlgTitled(title, TranslateText("De naam komt niet overeen; er is niets gewijzigd."), mtInformation, mbOK,
                       mbOK);
      return false;
    }
    auto dm = TDMQuorvanel::Make<TdmRenameRelations>();
    dm->AnonymiseRelations();
    MessageDlgTitled(title, TranslateText("De administratie is geanonimiseerd."), mtInformation, mbOK, mbOK);
    return true;
  } catch (const Exception &e) {
    MessageDlgTitled(title, TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return false;
  }
}

} // namespace tl::relations
