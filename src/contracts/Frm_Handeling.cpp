#include "contracts/Frm_Handeling.h"

#include <cmath>

#include "contracts/DM_Contract.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "planning/frm_BaseTerugkeerpatroon.h"
#include "planning/un_ReturnItemFormat.h"
#include "platform/db/DB.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolEdit.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmHandeling, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmHandeling, Frm_Handeling)

TL_PUBLISHED(TFrmHandeling) {
  P.Method<TNotifyEvent>("btnPatroonNieuwClick", &TFrmHandeling::btnPatroonNieuwClick);
  P.Method<TNotifyEvent>("btnPatroonWijzigenClick", &TFrmHandeling::btnPatroonWijzigenClick);
  P.Method<TNotifyEvent>("btnPatroonVerwijderenClick", &TFrmHandeling::btnPatroonVerwijderenClick);
  P.Method<TNotifyEvent>("cmbHandelingChange", &TFrmHandeling::cmbHandelingChange);
}

namespace {
double ParseNumber(const std::string &text) {
  std::string t = StringReplace(Trim(text), ",", ".", {rfReplaceAll});
  char *end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  return t.empty() || !end || *end ? 0 : v;
}
std::string NumberText(double v) { return FormatFloat("0.##", v); }
} // namespace

// The lines of a pattern list: period, term and times.
std::string PatternLine(const TTerugkeerItem &it) {
  if (!it.DatumVan)
    return std::string();
  auto item = TTerugkeerList::ToReturnItem(it);
  TReturnItemFormat format;
  std::string period, term, times;
  format.PeriodText(*item, period);
  if (period.empty())
    period = Format(TranslateText("patroon van %d dagen"), {it.ElkeNDagen});
  format.TermText(*item, term);
  format.TimeText(*item, false, times);
  return period + "; " + term + "; " + times;
}

TFrmHandeling::TFrmHandeling(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
TFrmHandeling::~TFrmHandeling() = default;

void TFrmHandeling::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(cmbHandeling, "cmbHandeling");
  Bind(edtTarief, "edtTarief");
  Bind(edtOmschrijving, "edtOmschrijving");
  Bind(edtUren, "edtUren");
  Bind(edtGepland, "edtGepland");
  Bind(edtIngangsdatum, "edtIngangsdatum");
  Bind(edtVervaldatum, "edtVervaldatum");
  Bind(chkFeestdagen, "chkFeestdagen");
  Bind(memTaaktekst, "memTaaktekst");
  Bind(grpPatroon, "grpPatroon");
  Bind(lstPatronen, "lstPatronen");
  Bind(btnPatroonNieuw, "btnPatroonNieuw");
  Bind(btnPatroonWijzigen, "btnPatroonWijzigen");
  Bind(btnPatroonVerwijderen, "btnPatroonVerwijderen");
}

void TFrmHandeling::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Handeling gegevens"), TranslateText("Hier voert u de gegevens van een handeling in."));
  btnOk->SetModalResult(mrNone);
  btnOk->OnClick = [this](TObject *s) { btnOkClick(s); };
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select KODE_SOORT_WERK, OMSCHRIJVING from TBL_ALGEMEEN_SOORT_WERK order by KODE_SOORT_WERK");
  for (; !q->Eof(); q->Next()) {
    FWorkKinds.push_back(q->Fields()[0]->AsInteger());
    cmbHandeling->Items()->Add(q->Fields()[1]->AsString());
  }
  cmbHandeling->OnChange = [this](TObject *s) { cmbHandelingChange(s); };
  SetClosedOnHolidays(1);
}

void TFrmHandeling::SetTaskId(int Id) {
  TaskId = Id;
  FPatterns.LoadFor(Id, 101);
  ShowPatterns();
}

void TFrmHandeling::SetWorkKind(int Code) {
  WorkKindCode = Code;
  for (size_t i = 0; i < FWorkKinds.size(); ++i)
    if (FWorkKinds[i] == Code)
      cmbHandeling->SetItemIndex(static_cast<int>(i));
  Variant kind = SelectSingleValue("select KODE_SOORT_GROEP from TBL_ALGEMEEN_SOORT_WERK where KODE_SOORT_WERK = :K",
                                   {{"K", Variant(Code)}});
  if (!kind.IsNullOrEmpty())
    SetTaskKind(kind.AsInteger());
}

void TFrmHandeling::cmbHandelingChange(TObject *) {
  int i = cmbHandeling->ItemIndex();
  if (i >= 0 && i < static_cast<int>(FWorkKinds.size()))
    SetWorkKind(FWorkKinds[i]);
}

void TFrmHandeling::SetTariff(int Id) {
  TariffId = Id;
  Variant d = SelectSingleValue("select CT_DESCRIPTION from TBL_CONTRACT_TARIFFS where CT_ID = :T", {{"T", Variant(Id)}});
  edtTarief->SetText(d.IsNullOrEmpty() ? std::string() : d.AsString());
}

void TFrmHandeling::SetDescription(const std::string &Text) { edtOmschrijving->SetText(TranslateText(Text)); }
std::string TFrmHandeling::GetDescription() const { return edtOmschrijving->Text(); }
void TFrmHandeling::SetTaskText(const std::string &Text) { memTaaktekst->SetText(Text); }
std::string TFrmHandeling::GetTaskText() const { return memTaaktekst->Text(); }
void TFrmHandeling::SetHours(double Value) { edtUren->SetText(NumberText(Value)); }
double TFrmHandeling::GetHours() const { return ParseNumber(edtUren->Text()); }
void TFrmHandeling::SetPlannedHours(double Value) { edtGepland->SetText(NumberText(Value)); }
double TFrmHandeling::GetPlannedHours() const { return ParseNumber(edtGepland->Text()); }
void TFrmHandeling::SetStartDate(TDateTime Date) { edtIngangsdatum->SetDate(std::floor(Date)); }
TDateTime TFrmHandeling::GetStartDate() const { return edtIngangsdatum->Date(); }
void TFrmHandeling::SetEndDate(TDateTime Date) {
  if (Date >= 1)
    edtVervaldatum->SetDate(std::floor(Date));
}
TDateTime TFrmHandeling::GetEndDate() const { return edtVervaldatum->Empty() ? 0 : edtVervaldatum->Date(); }
void TFrmHandeling::SetClosedOnHolidays(int Value) {
  ClosedOnHolidays = Value;
  chkFeestdagen->SetChecked(Value == 1);
}

void TFrmHandeling::ShowPatterns() {
  lstPatronen->Items()->Clear();
  for (int i = 0; i < FPatterns.Count(); ++i)
    lstPatronen->Items()->Add(PatternLine(FPatterns.GetItem(i)));
  if (FPatterns.Count() > 0)
    lstPatronen->SetItemIndex(FPatterns.Count() - 1);
}

void TFrmHandeling::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  // The patterns entered here are stored at once, and taken back when the dialog is cancelled.
  if (!FTransaction)
    FTransaction = std::make_unique<tl::db::TTransactionScope>();
}

void TFrmHandeling::EditPattern(int index) {
  auto *editor = TForm::Create<TfrmBaseTerugkeerPatroon>(this);
  editor->ParentID = TaskId;
  editor->ResourceKind = 101;
  editor->AvailabilityGroup = "HLBSTP";
  editor->SetParentCaption("Handeling");
  editor->SetParentText(GetDescription());
  editor->ShowPlanHours = true;
  if (index >= 0) {
    FPatterns.ShowInEditor(index, editor);
  } else {
    editor->DateFrom = GetStartDate();
    editor->AvailabilityTypeID = 1;
  }
  if (editor->ShowModal() == mrOk) {
    try {
      FPatterns.StoreFromEditor(editor, index);
      FPatterns.SaveItems();
      SetHours(FPatterns.TotalWeekHours());
    } catch (const std::exception &e) {
      MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    }
  }
  editor->Free();
  ShowPatterns();
}

void TFrmHandeling::btnPatroonNieuwClick(TObject *) { EditPattern(-1); }

void TFrmHandeling::btnPatroonWijzigenClick(TObject *) {
  int i = lstPatronen->ItemIndex();
  if (i >= 0 && i < FPatterns.Count())
    EditPattern(i);
}

void TFrmHandeling::btnPatroonVerwijderenClick(TObject *) {
  int i = lstPatronen->ItemIndex();
  if (i < 0 || i >= FPatterns.Count())
    return;
  FPatterns.Remove(i);
  SetHours(FPatterns.TotalWeekHours());
  ShowPatterns();
}

void TFrmHandeling::btnOkClick(TObject *) {
  if (Trim(GetDescription()).empty()) {
    MessageDlgTitled(Application->Title(), TranslateText("U dient nog een omschrijving in te vullen"), mtInformation, mbOK,
                     mbOK);
    return;
  }
  if (!RosterMode && FPatterns.Count() == 0) {
    MessageDlgTitled(Application->Title(), TranslateText("U dient nog een terugkeeritem aan te maken"), mtInformation,
                     mbOK, mbOK);
    return;
  }
  ClosedOnHolidays = chkFeestdagen->Checked() ? 1 : 0;
  if (FTransaction) {
    FTransaction->Commit();
    FTransaction.reset();
  }
  SetModalResult(mrOk);
}

void TFrmHandeling::FormClose(TObject *Sender, TCloseAction &Action) {
  // Closed without OK: the patterns entered are taken back.
  FTransaction.reset();
  TFrmQuorvanelOkCancel::FormClose(Sender, Action);
}
