#include "reports/exchange/DM_ImportExportLayouts.h"

#include "core/session/un_ApplicationSettings.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "core/objects/docMessage.h"
#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"
#include "platform/vcl/Dialogs.h"
#include "reports/exchange/ReportExchange.h"
#include "ui/Frm_DescriptionSelection.h"

TL_IMPLEMENT_COMPONENT(TDmImportExportLayouts, TDMQuorvanel)

namespace {

const char *const kFilter = "Layout bestanden (*.lay)|*.lay|Sjabloon bestanden (*.sja)|*.sja|Alle bestanden (*.*)|*.*";

using tl::db::Tr;
void Inform(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

std::string InstallFolder() { return GetApplicationSettings().PathSettings.InstallPath; }

} // namespace

TDmImportExportLayouts::TDmImportExportLayouts(TComponent *owner) : TDMQuorvanel(owner) {
  qryIs = new TUniQvQuery(this);
  qryIs->SetName("qryIs");
  qryIs->SetDatabaseName(DefaultDatabaseName);
  qryIs->SQL()->SetText("select * from TBL_WORKFLOW_DESC where WFD_ID = :ID");
  QryLayoutAvailable = new TUniQvQuery(this);
  QryLayoutAvailable->SetName("QryLayoutAvailable");
  QryLayoutAvailable->SetDatabaseName(DefaultDatabaseName);
  QryLayoutAvailable->SQL()->SetText("select * from TBL_WORKFLOW_DESC where WFD_KIND=:kind");
  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->SetName("OpenDialog1");
  OpenDialog1->SetTitle("Importeren");
  OpenDialog1->SetDefaultExt("lay");
  OpenDialog1->SetFilter(Tr(kFilter));
  OpenDialog1->SetOptions(ofFileMustExist);
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetName("SaveDialog1");
  SaveDialog1->SetTitle("Exporteren");
  SaveDialog1->SetDefaultExt("lay");
  SaveDialog1->SetFilter(Tr(kFilter));
  SaveDialog1->SetOptions(ofPathMustExist | ofOverwritePrompt);
}

std::string TDmImportExportLayouts::ReplaceSelectionList(int Kind) const {
  switch (Kind) {
  case 1: return "FACL";
  case 3: return "BONL";
  case 4: return "BESLAY";
  case 6: return "AANLAY";
  case 7: return "LEVLAY";
  case 8: return "ARTLAY";
  // Kind 9 is the cost overviews' kind in the cost-overview module, which prints with it.
  case 9: return "KOSTL";
  case 12: return "VERLOFLAY";
  case 16: return "PASLAY";
  case 18: return "BIJSJABLN";
  case 19: return "ONDSJABLN";
  case 22: return "RELSJABLN";
  case 23: return "MELDINGLAY";
  case 41: return "PERSJABLN";
  default: return FileKind == 0 ? "LAYOUTS" : "SJABLOON";
  }
}

std::string TDmImportExportLayouts::ProposedFileName(const std::string &Description) const {
  std::string name = Description;
  for (char &ch : name)
    if (std::string("\\/:*><|?\"").find(ch) != std::string::npos) ch = ' ';
  return Trim(name) + (FileKind == 0 ? ".lay" : ".sja");
}

void TDmImportExportLayouts::ExportLayout(int LayoutId) {
  std::string description;
  if (LayoutId == -1) {
    std::string value, code;
    if (!SelectDescription(FileKind == 0 ? "LAYOUTS" : "SJABLOON", value, description, code, "", -1))
      return;
    LayoutId = StrToIntDef(Trim(value), -1);
  }
  this->LayoutId = LayoutId;
  qryIs->Close();
  qryIs->ParamByName("ID")->SetAsInteger(LayoutId);
  qryIs->Open();
  if (qryIs->IsEmpty()) {
    Inform(Tr("Fout bij bepalen van layout kind."));
    return;
  }
  LayoutKind = qryIs->FieldByName("WFD_KIND")->AsInteger();
  SaveDialog1->SetInitialDir(InstallFolder());
  SaveDialog1->SetFilterIndex(FileKind == 0 ? 1 : 2);
  SaveDialog1->SetFileName(ProposedFileName(description));
  if (!SaveDialog1->Execute())
    return;
  tl::WriteFileAtomic(SaveDialog1->FileName(), qryIs->FieldByName("WFD_REPORT")->AsString());
  qryIs->Close();
  const std::string text = Tr(FileKind == 0 ? "De layout is geëxporteerd." : "Het sjabloon is geëxporteerd.");
  Inform(text);
  WriteDbLogAction(0, 7, -1, "-1", text + " " + SaveDialog1->FileName());
}

void TDmImportExportLayouts::ImportLayout() {
  OpenDialog1->SetFilterIndex(FileKind == 0 ? 1 : 2);
  OpenDialog1->SetInitialDir(InstallFolder());
  if (!OpenDialog1->Execute())
    return;
  const std::string file = OpenDialog1->FileName();
  std::string value, description, code;
  if (!SelectDescription(FileKind == 0 ? "LAYTYPE" : "SJABLTYPE", value, description, code, "", -1))
    return;
  LayoutKind = StrToIntDef(Trim(value), 0);

  bool replace = false;
  QryLayoutAvailable->Close();
  QryLayoutAvailable->ParamByName("kind")->SetAsInteger(LayoutKind);
  QryLayoutAvailable->Open();
  const bool available = !QryLayoutAvailable->IsEmpty();
  QryLayoutAvailable->Close();
  if (available &&
      tl::db::Tell(tl::db::ApplicationTitle(),
                   Tr(FileKind == 0 ? "Wilt u een bestaande layout vervangen?" : "Wilt u een bestaand sjabloon vervangen?"),
                   3) == awYes) {
    std::string picked, pickedName;
    if (!SelectDescription(ReplaceSelectionList(LayoutKind), picked, pickedName, code, "", -1))
      return;
    LayoutId = StrToIntDef(Trim(picked), -1);
    qryIs->Close();
    qryIs->ParamByName("ID")->SetAsInteger(LayoutId);
    qryIs->Open();
    const bool found = !qryIs->IsEmpty();
    qryIs->Close();
    if (!found) {
      Inform(Tr("Fout bij bepalen van layout kind."));
      return;
    }
    replace = true;
  }

  // The file is read whole before anything is written.
  const std::string bytes = tl::ReadFileBytes(file);
  if (replace) {
    // A replaced row keeps its id, name and kind; only its layout changes. It is marked changed,
    // so that a designer that read the old layout is refused at its save, not writing it back.
    tl::db::ExecWith(DefaultDatabaseName,
                     "update TBL_WORKFLOW_DESC set WFD_REPORT = :R, WFD_DATE_MODIFIED = current_timestamp where "
                     "WFD_ID = :I",
                     {{"R", Variant(bytes)}, {"I", Variant(LayoutId)}});
  } else {
    LayoutId = static_cast<int>(tl::reports::NextKey("GN_WORKFLOW_DESC", "TBL_WORKFLOW_DESC", "WFD_ID"));
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_WORKFLOW_DESC (WFD_ID, WFD_TO, WFD_DESCRIPTION, WFD_KIND, WFD_REPORT) "
                     "values (:I, :T, :D, :K, :R)",
                     {{"I", Variant(LayoutId)},
                      {"T", FileKind == 1 ? Variant(10) : Variant::Null()},
                      {"D", Variant(ChangeFileExt(ExtractFileName(file), ""))},
                      {"K", Variant(LayoutKind)},
                      {"R", Variant(bytes)}});
  }
  std::string text;
  if (FileKind == 0) text = replace ? "De layout is vervangen." : "De layout is toegevoegd.";
  else text = replace ? "De bestaande sjabloon is vervangen." : "De sjabloon is toegevoegd.";
  text = Tr(text);
  Inform(text);
  WriteDbLogAction(0, 7, -1, "-1", text + " " + file);
}

void RunLayoutFileAction(bool Import, int FileKind) {
  try {
    auto dm = TDMQuorvanel::Make<TDmImportExportLayouts>();
    dm->FileKind = FileKind;
    if (Import) dm->ImportLayout();
    else dm->ExportLayout(-1);
  } catch (const std::exception &e) {
    tl::db::Tell(tl::db::ApplicationTitle(), tl::db::TranslateUserMessageVia(e.what()), 0);
  }
}
