#include "relations/Frm_RelationTools.h"

#include "buildings/Dm_WizRenumberProjects.h"
#include "buildings/Frm_HernummerProject.h"
#include "buildings/Frm_BuildingTypes.h"
#include "buildings/Frm_InvoerRayons.h"
#include "buildings/Frm_ProjectGegevens.h"
#include "buildings/Frm_ProjectSpaces.h"
#include "buildings/Frm_ProjectTimeSheet.h"
#include "buildings/Frm_ProjectTypesMaintenance.h"
#include "buildings/Frm_TypeDEspaces.h"
#include "relations/DM_Relations.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_Links.h"
#include "relations/Frm_OneRelatie.h"
#include "relations/Frm_RelatieInstellingen.h"
#include "buildings/DM_ProjectSpaces.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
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
bool IsProject(int relId) {
  return SelectSingleValue("select count(*) from TBL_RELATIONS where REL_ID = :ID and REL_KIND_ID = 1", {{"ID", relId}})
             .AsInteger() > 0;
}
const TQVSession *Session() {
  TQVSessionList *list = GetSessionList();
  return list ? list->CurrentSession() : nullptr;
}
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
  (void)TFrmLinks::StaticClass();
  (void)TfrmLinkEdit::StaticClass();
  (void)TFrmRelatieInstellingen::StaticClass();
  ChooseRelationFile = Choose;
}

void AddRelationTools(TForm *w) {
  auto *bar = dynamic_cast<TToolBar *>(w->FindComponent("tbHoofdModule"));
  if (!bar || w->FindComponent("alRelationTools"))
    return;
  auto *list = new TActionList(w);
  list->SetName("alRelationTools");
  auto *menu = new TPopupMenu(w);
  menu->SetName("pmRelationTools");
  const TQVSession *session = Session();
  auto allowed = [session](int right) { return right == 0 || !session || session->HasUserRight(right) != 0; };
  TMenuItem *group = nullptr;
  auto sub = [&](const char *name, const char *caption) {
    group = new TMenuItem(w);
    group->SetName(name);
    group->SetCaption(TranslateText(caption));
    menu->Items()->Add(group);
  };
  auto add = [&](const char *name, const char *caption, int right, std::function<void()> work, bool inGroup) {
    auto *a = new TAction(w);
    a->SetName(name);
    a->SetCaption(TranslateText(caption));
    a->SetActionList(list);
    a->SetVisible(allowed(right));
    a->OnExecute = [work](TObject *) { work(); };
    auto *item = new TMenuItem(w);
    item->SetName(std::string("mni") + name);
    item->SetAction(a);
    (inGroup && group ? group : menu->Items())->Add(item);
  };
  sub("mniImporteren", "Importeren");
  add("actImportDebiteuren", "Debiteuren", 0, [] {
    // Without the right of the relation import the user may still read the accountancy file.
    const TQVSession *s = Session();
    if (!s || s->HasUserRight(1090))
      RunRelationImport(11);
    else if (s->HasUserRight(1200))
      RunDebtorImportUnit4();
  }, true);
  add("actImportCrediteuren", "Crediteuren", 1091, [] { RunRelationImport(12); }, true);
  add("actImportProjects", "Projecten", 1092, [] { RunRelationImport(1); }, true);
  add("actImportProspects", "Prospects", 1093, [] { RunRelationImport(23); }, true);
  add("actImportDebiteurenUnit4", "Debiteuren uit de boekhouding", 1200, [] { RunDebtorImportUnit4(); }, true);
  sub("mniExporteren", "Exporteren");
  add("actExportDebiteuren", "Debiteuren", 1094, [] { RunRelationExport(11); }, true);
  add("actExportCrediteuren", "Crediteuren", 1095, [] { RunRelationExport(12); }, true);
  add("actExportAannemers", "Aannemers", 1096, [] { RunRelationExport(4); }, true);
  add("actExportProjecten", "Projecten", 1098, [] { RunRelationExport(1); }, true);
  add("actExportProspects", "Prospects", 1089, [] { RunRelationExport(23); }, true);
  group = nullptr;
  add("actConvertHouseNumbers", "Splitsen van huisnummer en huisnummertoevoeging", 1099, [] { RunAddressConversion(0); },
      false);
  add("actSplitStreetHouseNumber", "Splits straatnaam && huisnummer", 0, [] { RunAddressConversion(1); }, false);
  add("actProjectenOmnummeren", "Projecten omnummeren", 0, [] {
    auto *f = TForm::Create<TFrmHernummerProject>(nullptr);
    f->SetProjectsOnly();
    f->ShowModal();
    f->Free();
  }, false);
  add("actHernummerAlleProjecten", "Hernummer alle projecten", 0, [] { RunRenumberProjectsWizard(); }, false);
  add("actProjectGroepen", "Project groepen", 0, [] {
    auto *f = TForm::Create<TFrmInvoerProjectgroepen>(nullptr);
    f->ShowModal();
    f->Free();
  }, false);
  add("actProjectSpaces", "Ruimtes van het project", 0, [w] {
    auto *hub = dynamic_cast<TFrmAllRelation *>(w);
    const int relId = hub && hub->RelationsModule ? hub->RelationsModule->CurrentId : -1;
    if (relId <= 0 || !IsProject(relId)) {
      MessageDlgTitled(TranslateText("Relaties"), TranslateText("Kies eerst een project."), mtInformation, mbOK, mbOK);
      return;
    }
    auto *f = TForm::Create<TfrmProjectSpaces>(nullptr);
    f->SetBorderStyle(bsSizeable);
    f->SetCaption(TranslateText("Espaces de nettoyage"));
    f->SetProject(relId);
    f->ShowModal();
    f->Free();
  }, false);
  // The project pages, for the current project, until the single-relation window embeds them.
  auto projectPage = [w](auto show) {
    auto *hub = dynamic_cast<TFrmAllRelation *>(w);
    const int relId = hub && hub->RelationsModule ? hub->RelationsModule->CurrentId : -1;
    if (relId <= 0 || !IsProject(relId)) {
      MessageDlgTitled(TranslateText("Relaties"), TranslateText("Kies eerst een project."), mtInformation, mbOK, mbOK);
      return;
    }
    show(relId);
  };
  add("actProjectGegevens", "Projectgegevens", 0, [projectPage] {
    projectPage([](int relId) {
      auto *f = TForm::Create<TFrmProjectGegevens>(nullptr);
      f->SetBorderStyle(bsSizeable);
      f->ShowRelation(relId);
      f->ShowModal();
      f->Free();
    });
  }, false);
  add("actProjectTimeSheet", "Externe tijdregistratie", 0, [projectPage] {
    projectPage([](int relId) {
      auto *f = TForm::Create<TFrmProjectTimeSheet>(nullptr);
      f->SetBorderStyle(bsSizeable);
      f->ShowRelation(relId);
      f->ShowModal();
      f->Free();
    });
  }, false);
  add("actRoomTemplates", "Room Templates", 0, [] {
    auto *f = TForm::Create<TfrmProjectSpacesTreeTemplates>(nullptr);
    f->SetMode("Edit");
    f->ShowModal();
    f->Free();
  }, false);
  add("actTypeDEspaces", "Type d'espaces", 0, [] {
    auto *f = TForm::Create<TfrmTypeDEspaces>(nullptr);
    f->ShowModal();
    f->Free();
  }, false);
  add("actProjectTypes", "Projecttypes", 0, [] {
    auto *f = TForm::Create<TFrmProjectTypesMaintenance>(nullptr);
    f->ShowModal();
    f->Free();
  }, false);
  add("actBuildingType", "Building Type", 0, [] {
    auto *f = TForm::Create<TFrmBuildingTypes>(nullptr);
    f->ShowModal();
    f->Free();
  }, false);
  add("actLinks", "Verbindingen", 0, [w] {
    auto *hub = dynamic_cast<TFrmAllRelation *>(w);
    const int relId = hub && hub->RelationsModule ? hub->RelationsModule->CurrentId : -1;
    if (relId <= 0)
      return;
    auto *f = TForm::Create<TFrmLinks>(nullptr);
    f->SetRelation(relId);
    f->ShowModal();
    f->Free();
  }, false);
  add("actRelatieInstellingen", "Instellingen relaties", 0, [w] {
    auto *f = TForm::Create<TFrmRelatieInstellingen>(nullptr);
    // The tab sheets of the single-relation window keep their places per user under their names.
    std::string names;
    if (auto *hub = dynamic_cast<TFrmAllRelation *>(w); hub && hub->OneRelation)
      for (int i = 0; i < hub->OneRelation->ComponentCount(); ++i)
        if (auto *sheet = dynamic_cast<TTabSheet *>(hub->OneRelation->Components(i)))
          names += "'" + sheet->Name() + "',";
    f->LayoutSettingNames = names + "'tabForFreeForm'";
    f->ShowModal();
    f->Free();
  }, false);
  add("actCreateDemo", "Demo-administratie maken (anonimiseren)", 0, [] { RunAnonymising(); }, false);
  auto *button = new TToolButton(w);
  button->SetName("btnRelationTools");
  button->SetCaption(TranslateText("Extra"));
  button->SetStyle(tbsDropDown);
  button->SetDropdownMenu(menu);
  button->SetLeft(960);
  button->SetParent(bar);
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
