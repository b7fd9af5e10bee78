#include "buildings/Dm_WizRenumberProjects.h"

#include <map>

#include "buildings/DM_OmnummerProject.h"
#include "buildings/Frm_WizRenumberProjects.h"
#include "core/objects/docLogger.h"
#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "ui/un_Translate.h"
#include "ui/vizWizard.h"

TL_IMPLEMENT_COMPONENT(TDmWizRenumberProjects, TDMQuorvanel)
TL_REGISTER_CLASS(TDmWizRenumberProjects)

namespace {
TkbmMemTable *WizMemTable(TComponent *owner, const char *name,
                       std::initializer_list<std::tuple<const char *, TFieldType, int>> fields) {
  auto *t = new TkbmMemTable(owner);
  t->SetName(name);
  for (const auto &[field, type, size] : fields)
    t->FieldDefs().Add(field, type, size);
  return t;
}
TDataSource *WizSource(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}
const char *const kJoin = "from TBL_CONTACTS c inner join TBL_RELATIONS r on c.CN_ID = r.REL_NAME_ID ";
} // namespace

TDmWizRenumberProjects::TDmWizRenumberProjects(TComponent *owner) : TDMQuorvanel(owner) {
  kbmDebtors = WizMemTable(this, "kbmDebtors",
                        {{"RENUMBER", ftBoolean, 0}, {"NUMBER", ftInteger, 0}, {"DEBTOR", ftString, 40},
                         {"SEARCHNAME", ftString, 40}, {"RELID", ftInteger, 0}});
  kbmProjects = WizMemTable(this, "kbmProjects",
                         {{"MODIFY", ftBoolean, 0}, {"DEBTORS", ftString, 60}, {"PROJECTNAME", ftString, 40},
                          {"PROJECTNEWNO", ftInteger, 0}, {"PROJECTOLDNO", ftInteger, 0}});
  dsDebtors = WizSource(this, "dsDebtors", kbmDebtors);
  dsProjects = WizSource(this, "dsProjects", kbmProjects);
  auto *w = new TvizWizard(this);
  w->SetName("wizRenumberProjects");
  wizRenumberProjects = w;
  w->Title = "Project Renumbering";
  w->WizardType = wztEmpty;
  w->Width = 650;
  w->Height = 450;
  w->LeftPanelWidth = 150;
  w->TopPanelHeight = 75;
  w->SetLeftPictureResourceString("WIZ_INSERT");
  w->NextCaption = "Next &>";
  w->BackCaption = "&< Back";
  w->CancelCaption = "&Cancel";
  w->FinishCaption = "&Finish";
  w->NextShortCut = 13;
  w->FinishShortCut = 13;
  w->ShowProgressInTitle = true;
  w->ConfirmCancelText = "Are you sure you want to cancel?";
  w->Restart = false;
  TvizWizardItem *first = w->Items()->AddItem();
  first->SetName("Select debtors");
  first->SetForm(TFrmWizRenumberProjects10::StaticClass()->ClassName());
  first->HtmlDescription()->SetHtml(
      "<BR><B>Project renumbering</B><BR><BR><IND x=\"40\">Select debtors for whom to renumber projects<BR><BR>");
  TvizWizardItem *second = first->Children()->AddItem();
  second->SetName("Select projects");
  second->SetForm(TFrmWizRenumberProjects20::StaticClass()->ClassName());
  second->HtmlDescription()->SetHtml(
      "<BR><B>Project renumbering</B><BR><BR><IND x=\"40\">Select projects to be saved with new numbers<BR><BR>");
  w->OnExecute = [this](TvizWizard *, bool, bool &) { LoadDebtors(); };
  w->AfterFinish = [this](TvizWizard *) { ApplyRenumbering(); };
  OnCreate = [this](TObject *s) { DataModuleCreate(s); };
}

TDmWizRenumberProjects::~TDmWizRenumberProjects() { DataModuleDestroy(this); }

void TDmWizRenumberProjects::DataModuleCreate(TObject *) {
  FTranslator = GetTranslator().GetModuleTranslate(miMsgEng);
  if (FTranslator) {
    FSavedIgnoreAmpersand = FTranslator->IgnoreAmpersand();
    FTranslator->SetIgnoreAmpersand(true);
    FTranslator->Translate(this);
  }
}

void TDmWizRenumberProjects::DataModuleDestroy(TObject *) {
  if (FTranslator) {
    FTranslator->SetIgnoreAmpersand(FSavedIgnoreAmpersand);
    FTranslator = nullptr;
  }
}

bool TDmWizRenumberProjects::Execute() { return wizRenumberProjects->Execute(); }

void TDmWizRenumberProjects::LoadDebtors() {
  kbmDebtors->Close();
  kbmDebtors->Open();
  auto q = NewQuery();
  q->SQL()->SetText(std::string("select c.CN_ID, c.CN_MORE_ID, c.CN_LASTNAME, c.CN_SEARCHNAME, r.REL_ID ") + kJoin +
                    "where r.REL_KIND_ID = 11");
  q->Open();
  for (; !q->Eof(); q->Next())
    kbmDebtors->AppendRecord({Variant(false), q->FieldByName("CN_MORE_ID")->AsVariant(),
                              Variant(q->FieldByName("CN_LASTNAME")->AsString().substr(0, 40)),
                              Variant(q->FieldByName("CN_SEARCHNAME")->AsString().substr(0, 40)),
                              q->FieldByName("REL_ID")->AsVariant()});
  kbmDebtors->First();
}

int TDmWizRenumberProjects::FreeProjectNumber(int DebtorNumber, int &Counter, int ProjectContactId) {
  for (;;) {
    const int candidate = DebtorNumber * 100 + Counter;
    auto it = FProjects.find(candidate);
    if (it == FProjects.end() || it->second == ProjectContactId)
      return candidate;
    ++Counter;
  }
}

void TDmWizRenumberProjects::LoadProjects() {
  if (kbmDebtors->IsEditing())
    kbmDebtors->Post();
  kbmProjects->Close();
  kbmProjects->Open();
  FProjects.clear();
  auto all = NewQuery();
  all->SQL()->SetText(std::string("select c.CN_ID, c.CN_MORE_ID ") + kJoin + "where r.REL_KIND_ID = 1");
  all->Open();
  for (; !all->Eof(); all->Next())
    FProjects[all->FieldByName("CN_MORE_ID")->AsInteger()] = all->FieldByName("CN_ID")->AsInteger();
  all->Close();
  // Per debtor its projects, the most recently created first.
  std::multimap<int, std::tuple<int, int, std::string>> byParent;
  auto projects = NewQuery();
  projects->SQL()->SetText(std::string("select c.CN_ID, c.CN_MORE_ID, c.CN_LASTNAME, REL_PARENT_ID ") + kJoin +
                           "where r.REL_KIND_ID = 1 order by c.CN_ID desc");
  projects->Open();
  for (; !projects->Eof(); projects->Next())
    byParent.emplace(projects->FieldByName("REL_PARENT_ID")->AsInteger(),
                     std::tuple{projects->FieldByName("CN_ID")->AsInteger(), projects->FieldByName("CN_MORE_ID")->AsInteger(),
                                projects->FieldByName("CN_LASTNAME")->AsString()});
  kbmDebtors->DisableControls();
  const auto mark = kbmDebtors->RecNo();
  for (kbmDebtors->First(); !kbmDebtors->Eof(); kbmDebtors->Next()) {
    if (!kbmDebtors->FieldByName("RENUMBER")->AsBoolean())
      continue;
    const int debtorNumber = kbmDebtors->FieldByName("NUMBER")->AsInteger();
    const std::string debtor = kbmDebtors->FieldByName("DEBTOR")->AsString() + " - " + std::to_string(debtorNumber);
    int counter = 0;
    auto [from, to] = byParent.equal_range(kbmDebtors->FieldByName("RELID")->AsInteger());
    for (auto it = from; it != to; ++it) {
      const auto &[contactId, number, name] = it->second;
      ++counter;
      const int newNumber = FreeProjectNumber(debtorNumber, counter, contactId);
      kbmProjects->AppendRecord({Variant(true), Variant(debtor.substr(0, 60)), Variant(name.substr(0, 40)),
                                 Variant(newNumber), Variant(number)});
    }
  }
  if (mark > 0 && mark <= kbmDebtors->RecordCount())
    kbmDebtors->SetRecNo(mark);
  kbmDebtors->EnableControls();
  kbmProjects->First();
}

void TDmWizRenumberProjects::ApplyRenumbering() {
  if (kbmProjects->IsEditing())
    kbmProjects->Post();
  TDMOmnummerProject renumber;
  renumber.ClearConversions();
  TDataSet *t = renumber.Tbl_Conversie;
  t->Close();
  t->Open();
  for (kbmProjects->First(); !kbmProjects->Eof(); kbmProjects->Next()) {
    if (!kbmProjects->FieldByName("MODIFY")->AsBoolean())
      continue;
    t->Append();
    renumber.Tbl_ConversieCOL1()->SetAsInteger(kbmProjects->FieldByName("PROJECTOLDNO")->AsInteger());
    renumber.Tbl_ConversieCOL2()->SetAsInteger(kbmProjects->FieldByName("PROJECTNEWNO")->AsInteger());
    t->Post();
  }
  t->Close();
  // The run checks the typed numbers as the pairs window's are checked: a number another project
  // holds is refused and nothing moves.
  renumber.RenumberProjects();
}

void RunRenumberProjectsWizard() {
  auto dm = TDMQuorvanel::Make<TDmWizRenumberProjects>();
  dm->Execute();
}
