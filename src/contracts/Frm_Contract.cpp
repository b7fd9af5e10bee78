#include "contracts/Frm_Contract.h"

#include <cmath>

#include "contracts/Frm_Handeling.h"
#include "db/DBUtils.h"
#include "planning/frm_BaseTerugkeerpatroon.h"
#include "planning/un_ReturnItemFormat.h"
#include "planning/un_TerugkeerList.h"
#include "platform/db/DB.h"
#include "platform/grid/cxGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/Frm_DescriptionSelection.h"
#include "ui/Frm_SmallDialogs.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmContract, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrmContract, Frm_Contract)

TL_PUBLISHED(TFrmContract) {
  P.Method<TNotifyEvent>("actNieuwContractExecute", &TFrmContract::actNieuwContractExecute);
  P.Method<TNotifyEvent>("actContractBeeindigenExecute", &TFrmContract::actContractBeeindigenExecute);
  P.Method<TNotifyEvent>("actFactuurschemaExecute", &TFrmContract::actFactuurschemaExecute);
  P.Method<TNotifyEvent>("actTariefExecute", &TFrmContract::actTariefExecute);
  P.Method<TNotifyEvent>("actTaakNieuwExecute", &TFrmContract::actTaakNieuwExecute);
  P.Method<TNotifyEvent>("actTaakWijzigenExecute", &TFrmContract::actTaakWijzigenExecute);
  P.Method<TNotifyEvent>("actPatroonExecute", &TFrmContract::actPatroonExecute);
  P.Method<TNotifyEvent>("actTaakVerwijderenExecute", &TFrmContract::actTaakVerwijderenExecute);
  P.Method<TNotifyEvent>("actRoostertakenExecute", &TFrmContract::actRoostertakenExecute);
  P.Method<TNotifyEvent>("actVervallenTakenExecute", &TFrmContract::actVervallenTakenExecute);
  P.Method<TNotifyEvent>("actTariefVerwijderenExecute", &TFrmContract::actTariefVerwijderenExecute);
  P.Method<TNotifyEvent>("actVervallenTarievenExecute", &TFrmContract::actVervallenTarievenExecute);
}

std::string PatternLine(const TTerugkeerItem &it); // Frm_Handeling.cpp

namespace {
struct TColumn {
  const char *Field, *Caption;
  bool Editing;
};
void Columns(TvizDBGrid *grid, TDataSource *source, const char *key, std::initializer_list<TColumn> columns) {
  grid->SetDataSource(source);
  grid->SetKeyField(key);
  bool anyEditing = false;
  for (const TColumn &c : columns) {
    TcxGridColumn *col = grid->CreateColumn();
    col->SetFieldName(c.Field);
    col->SetCaption(TranslateText(c.Caption));
    col->SetEditing(c.Editing);
    anyEditing = anyEditing || c.Editing;
  }
  grid->View()->SetEditing(anyEditing);
  grid->View()->SetGroupByBox(false);
}
} // namespace

void TFrmContract::BindComponents() {
  TFrmQuorvanel::BindComponents();
  Bind(dbgContracts, "dbgContracts");
  Bind(dbgContract, "dbgContract");
  Bind(dbgFactuur, "dbgFactuur");
  Bind(dbgTarieven, "dbgTarieven");
  Bind(dbgHandelingen, "dbgHandelingen");
  Bind(dbgWerkbonnen, "dbgWerkbonnen");
  Bind(pgContract, "pgContract");
  Bind(tabFinancieel, "tabFinancieel");
  Bind(tabTaken, "tabTaken");
  Bind(tabWerkbonnen, "tabWerkbonnen");
  Bind(lblPatroon, "lblPatroon");
  Bind(memFactuurtekst, "memFactuurtekst");
  Bind(actNieuwContract, "actNieuwContract");
  Bind(actContractBeeindigen, "actContractBeeindigen");
  Bind(actFactuurschema, "actFactuurschema");
  Bind(actTarief, "actTarief");
  Bind(actTaakNieuw, "actTaakNieuw");
  Bind(actTaakWijzigen, "actTaakWijzigen");
  Bind(actPatroon, "actPatroon");
  Bind(actTaakVerwijderen, "actTaakVerwijderen");
  Bind(actRoostertaken, "actRoostertaken");
  Bind(actVervallenTaken, "actVervallenTaken");
  Bind(actTariefVerwijderen, "actTariefVerwijderen");
  Bind(actVervallenTarieven, "actVervallenTarieven");
}

void TFrmContract::FormCreate(TObject *Sender) {
  TFrmQuorvanel::FormCreate(Sender);
  Contract = TDMQuorvanel::Create<TDMContract>(this);
  Columns(dbgContracts, Contract->DSProjectContract, "PC_CONTRACT_ID",
          {{"DescReference", "Nummer", false}, {"DescContract", "Omschrijving", false}});
  Columns(dbgContract, Contract->DSContract, "CON_ID",
          {{"CON_REFERENCE", "Nummer", true}, {"CON_DESCRIPTION", "Omschrijving", true}, {"CON_FROM", "Van", true},
           {"CON_UNTIL", "Tot", true}});
  Columns(dbgFactuur, Contract->DSFactuur, "CF_ID",
          {{"CF_LINENBR", "Schema", false}, {"CF_KIND_ID", "Afhandeling", true}, {"CF_TIMEUNIT_ID", "Periode", true},
           {"CF_TIMES_PER", "Aantal per periode", true}});
  Columns(dbgTarieven, Contract->DSTariffFactuur, "CT_ID",
          {{"CT_LINENBR", "Nummer", false}, {"CT_DESCRIPTION", "Omschrijving", true}, {"CT_TARIFF_SALES", "Verkoop", true},
           {"CT_TIMEUNIT_SALES_ID", "Eenheid verkoop", true}, {"CT_TARIFF_PURCHASE", "Inkoop", true},
           {"CT_FROM", "Van", true}, {"CT_UNTIL", "Tot", true}});
  Columns(dbgHandelingen, Contract->DSHandeling, "CH_ID",
          {{"CH_DESCRIPTION", "Omschrijving", true}, {"CH_FROM", "Ingangsdatum", true}, {"CH_UNTIL", "Vervaldatum", true},
           {"CH_DURATION", "Uren", true}, {"CH_PRINT_KIND", "Soort handeling", false}});
  Columns(dbgWerkbonnen, Contract->DSWorkflow, "WF_ID",
          {{"WF_BONNR", "Werkbon", false}, {"WF_DAT_PLN_START", "Gepland", false}, {"WF_STARTED", "Gestart", false},
           {"WF_TIMEAMOUNT", "Uren", false}});
  dbgHandelingen->OnDblClick = [this](TObject *) { actTaakWijzigenExecute(nullptr); };
  auto scrolled = Contract->QryHandelingen->AfterScroll;
  Contract->QryHandelingen->AfterScroll = [this, scrolled](TDataSet *ds) {
    if (scrolled)
      scrolled(ds);
    RefreshPatternText();
  };
  auto opened = Contract->QryHandelingen->AfterOpen;
  Contract->QryHandelingen->AfterOpen = [this, opened](TDataSet *ds) {
    if (opened)
      opened(ds);
    RefreshPatternText();
  };
  auto contractScrolled = Contract->QryContract->AfterScroll;
  Contract->QryContract->AfterScroll = [this, contractScrolled](TDataSet *ds) {
    if (contractScrolled)
      contractScrolled(ds);
    LoadContractText();
  };
  auto contractOpened = Contract->QryContract->AfterOpen;
  Contract->QryContract->AfterOpen = [this, contractOpened](TDataSet *ds) {
    if (contractOpened)
      contractOpened(ds);
    LoadContractText();
  };
  auto contractClosing = Contract->QryContract->BeforeClose;
  Contract->QryContract->BeforeClose = [this, contractClosing](TDataSet *ds) {
    SaveContractText();
    if (contractClosing)
      contractClosing(ds);
  };
  memFactuurtekst->OnExit = [this](TObject *) { SaveContractText(); };
  pgContract->SetActivePage(tabTaken);
}

void TFrmContract::LoadContractText() {
  TDataSet *c = Contract->QryContract;
  FTextContract = c->Active() && !c->IsEmpty() ? c->FieldByName("CON_ID")->AsInteger() : -1;
  memFactuurtekst->SetText(FTextContract > 0 ? TDMContract::LoadMemo(110, FTextContract) : std::string());
}

void TFrmContract::SaveContractText() {
  if (FTextContract < 1)
    return;
  std::string text = memFactuurtekst->Text();
  if (text != TDMContract::LoadMemo(110, FTextContract))
    try {
      TDMContract::SaveMemo(110, FTextContract, text);
    } catch (const std::exception &e) {
      ShowError(e);
    }
}

void TFrmContract::ShowError(const std::exception &e) {
  MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
}

void TFrmContract::SetProject(int projectId, int debtorId) {
  try {
    Contract->SetProject(projectId, debtorId);
  } catch (const std::exception &e) {
    ShowError(e);
  }
}

std::string TFrmContract::PatternText() {
  TDataSet *q = Contract->QryHandelingen;
  if (!q->Active() || q->IsEmpty())
    return std::string();
  TTerugkeerList list;
  list.LoadFor(q->FieldByName("CH_ID")->AsInteger(), 101);
  std::string text;
  for (int i = 0; i < list.Count(); ++i)
    text += (i ? "\n" : "") + PatternLine(list.GetItem(i));
  return text;
}

void TFrmContract::RefreshPatternText() {
  try {
    std::string text = PatternText();
    lblPatroon->SetCaption(text.empty() ? TranslateText("Geen terugkeerpatroon") : text);
  } catch (const std::exception &) {
    lblPatroon->SetCaption("");
  }
}

void TFrmContract::Insertrecord() { actNieuwContractExecute(nullptr); }

void TFrmContract::actNieuwContractExecute(TObject *) {
  if (Contract->ProjectId() < 1) {
    MessageDlgTitled(Application->Title(), TranslateText("Kies eerst een project."), mtInformation, mbOK, mbOK);
    return;
  }
  auto *dlg = TForm::Create<TFrmInvoeg>(this);
  dlg->SetCaptions(TranslateText("Contract"));
  dlg->InvoegEdit->SetText(std::to_string(TDMContract::NextContractNumber()));
  dlg->cxdConStartdate->SetDate(TDMContract::FirstOfCurrentMonth());
  const bool ok = dlg->ShowModal() == mrOk;
  std::string number = Trim(dlg->InvoegEdit->Text());
  TDateTime start = dlg->cxdConStartdate->Date();
  dlg->Free();
  if (!ok)
    return;
  Contract->NewContractStartDate = start;
  std::string value, description;
  if (!SelectFromQuery("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'CS' order by DS_VALUE",
                       TranslateText("Standaard contracten"), false, "", value, description) ||
      value.empty())
    return;
  try {
    int con = Contract->CreateContractFromStandard(StrToIntDef(value, 0), description, start, Contract->DebtorId(),
                                                   Contract->ProjectId(), number == "0" ? "1" : number);
    Contract->SetProject(Contract->ProjectId(), Contract->DebtorId());
    Contract->QryProjectContract->Locate("PC_CONTRACT_ID", Variant(con));
  } catch (const std::exception &e) {
    ShowError(e);
  }
}

void TFrmContract::actContractBeeindigenExecute(TObject *) {
  int con = Contract->CurrentContractId();
  if (con < 1)
    return;
  auto *dlg = TForm::Create<TFrmInvoeg>(this);
  dlg->SetCaption(TranslateText("Einddatum contract"));
  dlg->pnlNaam->SetVisible(false);
  TDataSet *q = Contract->QryContract;
  TDateTime until = q->FieldByName("CON_UNTIL")->IsNull() ? 0 : q->FieldByName("CON_UNTIL")->AsDateTime();
  dlg->cxdConStartdate->SetDate(until > 0 ? until : Date());
  const bool ok = dlg->ShowModal() == mrOk;
  TDateTime end = dlg->cxdConStartdate->Date();
  dlg->Free();
  if (!ok)
    return;
  try {
    Contract->EndContract(con, end);
  } catch (const std::exception &e) {
    ShowError(e);
  }
  Contract->ReopenDetails();
}

void TFrmContract::actFactuurschemaExecute(TObject *) {
  try {
    Contract->AddSchedule();
  } catch (const std::exception &e) {
    ShowError(e);
  }
}

void TFrmContract::actTariefExecute(TObject *) {
  try {
    Contract->AddTariff();
  } catch (const std::exception &e) {
    ShowError(e);
  }
}

bool TFrmContract::RunTaskDialog(bool editing) {
  int con = Contract->CurrentContractId();
  if (con < 1) {
    MessageDlgTitled(Application->Title(), TranslateText("Maak eerst een contract aan."), mtInformation, mbOK, mbOK);
    return false;
  }
  TDataSet *c = Contract->QryContract;
  TDateTime conFrom = c->FieldByName("CON_FROM")->IsNull() ? 0 : std::floor(c->FieldByName("CON_FROM")->AsDateTime());
  TDateTime conUntil = c->FieldByName("CON_UNTIL")->IsNull() ? 0 : std::floor(c->FieldByName("CON_UNTIL")->AsDateTime());
  if (!editing && conUntil >= 1 && conUntil < Date()) {
    MessageDlgTitled(Application->Title(), TranslateText("Contract is afgesloten."), mtInformation, mbOK, mbOK);
    return false;
  }
  TDataSet *t = Contract->QryHandelingen;
  if (editing && (!t->Active() || t->IsEmpty()))
    return false;
  auto *dlg = TForm::Create<TFrmHandeling>(this);
  dlg->SetContractModule(Contract);
  int taskId = 0;
  if (editing) {
    taskId = t->FieldByName("CH_ID")->AsInteger();
    dlg->EditMode = true;
    dlg->SetTaskId(taskId);
    dlg->SetWorkKind(t->FieldByName("CH_HANDELING_ID")->AsInteger());
    dlg->SetTaskKind(t->FieldByName("CH_PRINT_KIND")->AsInteger());
    dlg->SetTariff(t->FieldByName("CH_CONTRACT_TARIFF_ID")->AsInteger());
    dlg->SetDescription(t->FieldByName("CH_DESCRIPTION")->AsString());
    dlg->SetStartDate(t->FieldByName("CH_FROM")->AsDateTime());
    dlg->SetEndDate(t->FieldByName("CH_UNTIL")->IsNull() ? 0 : t->FieldByName("CH_UNTIL")->AsDateTime());
    dlg->SetHours(t->FieldByName("CH_DURATION")->AsFloat());
    dlg->SetPlannedHours(t->FieldByName("CH_PLANNED_HOURS")->AsFloat());
    dlg->SetClosedOnHolidays(t->FieldByName("CH_FEESTDAGEN_SLUITING")->AsInteger());
    Variant memo = SelectSingleValue("select TM_MEMO from TBL_MEMO where TM_ORIGIN = 4 and TM_MASTER = :T",
                                     {{"T", Variant(taskId)}});
    dlg->SetTaskText(memo.IsNullOrEmpty() ? std::string() : memo.AsString());
  } else {
    taskId = static_cast<int>(NextGeneratorValue(0, DefaultDatabaseName, "GN_CONTRACT_HANDELING", 1));
    dlg->SetTaskId(taskId);
    TDataSet *tf = Contract->QryTariffFactuur;
    if (tf->Active() && !tf->IsEmpty())
      dlg->SetTariff(tf->FieldByName("CT_ID")->AsInteger());
    dlg->SetStartDate(std::max(Date(), conFrom));
    dlg->SetDescription(TranslateText("Taak ") + std::to_string(taskId));
    dlg->SetHours(0);
    dlg->SetClosedOnHolidays(c->FieldByName("CON_FEESTDAGEN_SLUITING")->AsInteger() == 1 ? 1 : 0);
  }
  const bool ok = dlg->ShowModal() == mrOk;
  if (ok) {
    try {
      TDateTime oldEnd = editing && !t->FieldByName("CH_UNTIL")->IsNull() ? std::floor(t->FieldByName("CH_UNTIL")->AsDateTime()) : 0;
      if (editing) {
        t->Edit();
      } else {
        t->Append();
        t->FieldByName("CH_ID")->SetAsInteger(taskId);
        t->FieldByName("CH_CONTRACT_ID")->SetAsInteger(con);
        t->FieldByName("CH_PROJECT_ID")->SetAsInteger(Contract->ProjectId());
        t->FieldByName("CH_FREQUENCY")->SetAsInteger(1);
        t->FieldByName("CH_PRINT")->SetAsString("T");
      }
      t->FieldByName("CH_HANDELING_ID")->SetAsInteger(dlg->WorkKindCode);
      t->FieldByName("CH_DESCRIPTION")->SetAsString(dlg->GetDescription());
      if (dlg->TariffId > 0)
        t->FieldByName("CH_CONTRACT_TARIFF_ID")->SetAsInteger(dlg->TariffId);
      t->FieldByName("CH_PRINT_KIND")->SetAsInteger(dlg->TaskKind);
      t->FieldByName("CH_FROM")->SetValue(Variant::FromDate(std::floor(dlg->GetStartDate())));
      t->FieldByName("CH_DEPARTMENT_ID")->SetAsInteger(dlg->DepartmentId);
      t->FieldByName("CH_LAYOUT_ID")->SetAsInteger(dlg->LayoutId);
      t->FieldByName("CH_DURATION")->SetAsFloat(dlg->GetHours());
      t->FieldByName("CH_FEESTDAGEN_SLUITING")->SetAsInteger(dlg->ClosedOnHolidays);
      t->FieldByName("CH_VAKANTIE_SLUITING")->SetAsInteger(1);
      t->FieldByName("CH_PLANNED_HOURS")->SetAsFloat(dlg->GetPlannedHours());
      t->Post();
      // An end date typed in the dialog is carried into the task's return items and staff.
      TDateTime newEnd = std::floor(dlg->GetEndDate());
      if (newEnd != oldEnd) {
        Contract->PreviousTaskEndDate = oldEnd > 0 ? oldEnd : -1;
        Contract->SetTaskEndDate(taskId, oldEnd, newEnd);
      }
      std::string text = dlg->GetTaskText();
      if (!Trim(text).empty()) {
        Variant memo = SelectSingleValue("select TM_ID from TBL_MEMO where TM_ORIGIN = 4 and TM_MASTER = :T",
                                         {{"T", Variant(taskId)}});
        if (memo.IsNullOrEmpty())
          tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO, TM_PRN_BON) "
                                                "values (gen_id(GN_MEMO, 1), 4, :T, :M, 'F')",
                           {{"T", Variant(taskId)}, {"M", Variant(text)}});
        else
          tl::db::ExecWith(DefaultDatabaseName, "update TBL_MEMO set TM_MEMO = :M where TM_ID = :ID",
                           {{"M", Variant(text)}, {"ID", memo}});
      }
    } catch (const std::exception &e) {
      if (t->IsEditing())
        t->Cancel();
      ShowError(e);
    }
    Contract->QryHandelingen->Close();
    Contract->QryHandelingen->Open();
    Contract->QryHandelingen->Locate("CH_ID", Variant(taskId));
  }
  dlg->Free();
  RefreshPatternText();
  return ok;
}

void TFrmContract::actTaakNieuwExecute(TObject *) { RunTaskDialog(false); }
void TFrmContract::actTaakWijzigenExecute(TObject *) { RunTaskDialog(true); }

void TFrmContract::actPatroonExecute(TObject *) {
  TDataSet *t = Contract->QryHandelingen;
  if (!t->Active() || t->IsEmpty())
    return;
  int taskId = t->FieldByName("CH_ID")->AsInteger();
  TTerugkeerList list;
  list.LoadFor(taskId, 101);
  auto *editor = TForm::Create<TfrmBaseTerugkeerPatroon>(this);
  editor->ParentID = taskId;
  editor->ResourceKind = 101;
  editor->AvailabilityGroup = "HLBSTP";
  editor->SetParentCaption("Handeling");
  editor->SetParentText(t->FieldByName("CH_DESCRIPTION")->AsString());
  int index = list.Count() > 0 ? 0 : -1;
  if (index >= 0)
    list.ShowInEditor(index, editor);
  else {
    editor->DateFrom = t->FieldByName("CH_FROM")->AsDateTime();
    editor->AvailabilityTypeID = 1;
  }
  if (editor->ShowModal() == mrOk) {
    try {
      list.StoreFromEditor(editor, index);
      list.SaveItems();
    } catch (const std::exception &e) {
      ShowError(e);
    }
  }
  editor->Free();
  RefreshPatternText();
}

void TFrmContract::actTaakVerwijderenExecute(TObject *) {
  try {
    Contract->DeleteTask();
  } catch (const std::exception &e) {
    ShowError(e);
  }
  RefreshPatternText();
}

// The toggles show or hide the roster tasks and what ended before this month.
void TFrmContract::actRoostertakenExecute(TObject *) {
  Contract->SetShowRosterTasks(!Contract->ShowRosterTasks);
  actRoostertaken->SetChecked(Contract->ShowRosterTasks);
}

void TFrmContract::actVervallenTakenExecute(TObject *) {
  Contract->SetShowClosedTasks(!Contract->ShowClosedTasks);
  actVervallenTaken->SetChecked(Contract->ShowClosedTasks);
}

void TFrmContract::actTariefVerwijderenExecute(TObject *) {
  try {
    Contract->DeleteTariff();
  } catch (const std::exception &e) {
    ShowError(e);
  }
}

void TFrmContract::actVervallenTarievenExecute(TObject *) {
  Contract->SetShowClosedTariffs(!Contract->ShowClosedTariffs);
  actVervallenTarieven->SetChecked(Contract->ShowClosedTariffs);
}
