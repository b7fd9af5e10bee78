#include "relations/Frm_ConvertAddresses.h"

#include "db/DBHooks.h"
#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "relations/un_AddressConverter.h"
#include "ui/un_Translate.h"
#include "ui/vizDBGrid.h"

TL_IMPLEMENT_FORM(TFrmConvertAddresses, TFrmQuorvanelOkCancel)
TL_FORM_RESOURCE(TFrmConvertAddresses, Frm_ConvertAddresses)

TL_PUBLISHED(TFrmConvertAddresses) {
  P.Method<TNotifyEvent>("cbRelationFilterClick", &TFrmConvertAddresses::cbRelationFilterClick);
}

TFrmConvertAddresses::~TFrmConvertAddresses() {
  if (cxAddresses)
    cxAddresses->SetDataSource(nullptr);
  if (FSource)
    FSource->SetDataSet(nullptr);
}

void TFrmConvertAddresses::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  Bind(cbRelationFilter, "cbRelationFilter");
  Bind(cxAddresses, "cxAddresses");
}

void TFrmConvertAddresses::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(TranslateText("Aanpassen huisnummer toevoeging"),
            TranslateText("Controleer de voorgestelde nummers en toevoegingen. Alleen de aangevinkte adressen worden "
                          "aangepast."));
  cbRelationFilter->OnChange = [this](TObject *s) { cbRelationFilterClick(s); };
  for (const char *item : {"Alle relaties", "Werknemers (Alle)", "Werknemers (Zonder Inleenkrachten)"})
    cbRelationFilter->Items()->Add(TranslateText(item));
  FSource = new TDataSource(this);
  FSource->SetName("dsAddresses");
  struct TCol {
    const char *Field, *Caption;
    bool Visible, Editable, Check;
  };
  const TCol cols[] = {{"Checked", "", true, true, true},
                       {"RelationKind", "Rel Type", true, false, false},
                       {"RelationId", "Rel Id", false, false, false},
                       {"LastName", "Naam", true, false, false},
                       {"Street", "Straat", true, false, false},
                       {"SplitStreet", "Nieuw Straat", true, true, false},
                       {"HouseNumberOrig", "Oud Nummer", true, false, false},
                       {"SplitSuffixOrig", "Oud Toev.", true, false, false},
                       {"SplitHouseNumber", "Nieuw Nummer", true, false, false},
                       {"SplitNumberSuffix", "Nieuw Toevoegsel", true, false, false},
                       {"Note", "Opmerking", true, false, false},
                       {"SearchName", "Zoeknaam", false, false, false},
                       {"AddressKind", "Adres type", false, false, false},
                       {"AddressKindId", "Adres Id", false, false, false}};
  for (const TCol &d : cols) {
    TcxGridColumn *c = cxAddresses->CreateColumn();
    c->SetName(std::string("cxAddresses") + d.Field);
    c->SetFieldName(d.Field);
    c->SetCaption(TranslateText(d.Caption));
    c->SetVisible(d.Visible);
    c->SetEditing(d.Editable);
    if (d.Check)
      c->SetKind(ckCheck);
  }
  cxAddresses->SetKeyField("RelationId");
  cxAddresses->View()->SetGroupByBox(false);
  cxAddresses->View()->SetEditing(true);
}

void TFrmConvertAddresses::Reload() {
  cxAddresses->SetDataSource(nullptr);
  FSource->SetDataSet(nullptr);
  FTable = FConverter->LoadAddresses(FFilter);
  if (FMode == 0)
    FConverter->ProposeHouseNumbers(FTable.get());
  else
    FConverter->ProposeStreetsAndNumbers(FTable.get());
  // The tick is stored as "T"/"F" text; the grid's check box shows it as such.
  FSource->SetDataSet(FTable.get());
  cxAddresses->SetDataSource(FSource);
}

void TFrmConvertAddresses::SetMode(int Mode) {
  FMode = Mode;
  if (Mode != 0 && Mode != 1)
    return;
  FConverter = std::make_unique<TAddressConverter>();
  FFilter.clear();
  if (TcxGridColumn *c = cxAddresses->ColumnByFieldName("SplitStreet"))
    c->SetVisible(Mode == 1);
  for (const char *f : {"HouseNumberOrig", "SplitSuffixOrig"})
    if (TcxGridColumn *c = cxAddresses->ColumnByFieldName(f))
      c->SetVisible(Mode == 0);
  Reload();
}

void TFrmConvertAddresses::cbRelationFilterClick(TObject *) {
  switch (cbRelationFilter->ItemIndex()) {
  case 0: FFilter = ""; break;
  case 1: FFilter = "13"; break;
  case 2: FFilter = "14"; break;
  default: return;
  }
  if (FConverter)
    Reload();
}

std::string TFrmConvertAddresses::WriteHouseNumbers() { return FConverter->SaveHouseNumbers(FTable.get()); }
std::string TFrmConvertAddresses::WriteStreetsAndNumbers() { return FConverter->SaveStreetsAndNumbers(FTable.get()); }

bool RunAddressConversion(int Mode) {
  auto tell = [](const std::string &text) {
    MessageDlgTitled(Application->Title(), TranslateText(text), mtInformation, mbOK, mbOK);
  };
  try {
    TAddressConverter finder;
    auto all = finder.LoadAddresses("");
    const std::string toSplit = Mode == 0 ? finder.FindHouseNumbersToSplit(all.get()) : finder.FindStreetsToSplit(all.get());
    if (toSplit.empty()) {
      tell(Mode == 0 ? "De huisnummers hoeven niet gesplitst te worden."
                     : "De straatnamen en huisnummers hoeven niet gesplitst te worden.");
      return false;
    }
    auto *w = TForm::Create<TFrmConvertAddresses>(nullptr);
    w->SetMode(Mode);
    bool done = false;
    if (w->ShowModal() == mrOk) {
      const std::string refused = Mode == 0 ? w->WriteHouseNumbers() : w->WriteStreetsAndNumbers();
      tell(Mode == 0 ? "De huisnummers zijn met succes gesplitst." : "De straatnamen en huisnummers zijn met succes gesplitst.");
      if (!refused.empty())
        MessageDlgTitled(Application->Title(),
                         TranslateText("Dit record is intussen door een andere gebruiker gewijzigd of verwijderd") +
                             ": " + refused,
                         mtWarning, mbOK, mbOK);
      done = true;
    }
    w->Free();
    return done;
  } catch (const Exception &e) {
    MessageDlgTitled(Application->Title(), TranslateText(e.what()), mtWarning, mbOK, mbOK);
    return false;
  }
}
