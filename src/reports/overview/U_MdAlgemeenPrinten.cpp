#include "reports/overview/U_MdAlgemeenPrinten.h"

#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "reports/QrSpecial.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_CLASS(TQRPALGList, TQRPALGA4P)
TL_IMPLEMENT_FORM(TQRPALGBANK, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGZIEKENFONDS, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGFEESTDAGEN, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGLANDNAMEN, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGNATIONALITEIT, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGTALEN, TQRPALGList)
TL_IMPLEMENT_FORM(TQRPALGREGISTRATIE, TQRPALGList)
TL_IMPLEMENT_FORM(TMardeluneAlgemeenPrinten, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrm_U_MdAlgemeenReports, TFrmQvOverzichten)

namespace {

// The general-data module's data source of that name, when the program holds the module.
TDataSource *GeneralDataSource(const char *name) {
  if (!Application) return nullptr;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    TComponent *c = Application->Components(i);
    if (c->ClassType()->ClassName() != "TDM_Algemeen") continue;
    return dynamic_cast<TDataSource *>(c->FindComponent(name));
  }
  return nullptr;
}

TQVQRLabel *HeaderCaption(TComponent *owner, TQVQRBand *band, const char *name, int left, const std::string &text) {
  auto *l = new TQVQRLabel(owner);
  l->SetName(name);
  l->Caption = text;
  l->Font.Name = "Times New Roman";
  l->Font.Bold = true;
  l->SetBounds(left, 164, 80, 16);
  l->SetParent(band);
  return l;
}

} // namespace

// ---------------------------------------------------------------- the lists

void TQRPALGList::CreateComponents() {
  TQRPALGA4P::CreateComponents();
  Build(ListLayout());
}

void TQRPALGList::Build(const TListLayout &s) {
  QRP_Quorvanel->ReportTitle = s.Title ? s.Title : "";
  QRP_Quorvanel->Columns = s.Columns;
  DsList = GeneralDataSource(s.SourceName);
  if (!DsList) {
    QryList = new TUniQvQuery(this);
    QryList->SetName("QryList");
    QryList->SetDatabaseName("Quorvanel");
    QryList->SQL()->SetText(s.Table);
    DsList = new TDataSource(this);
    DsList->SetName("DsList");
    DsList->SetDataSet(QryList);
  }
  QRP_Quorvanel->DataSource = DsList;
  QRDBKode->DataSource = DsList;
  QRDBKode->DataField = s.Fields[0];
  QRDBOmschrijving->DataSource = DsList;
  QRDBOmschrijving->DataField = s.Fields[1];
  QRDBOmschrijving->AutoSize = s.Fields.size() == 2;
  if (s.Fields.size() > 2) QRDBOmschrijving->Width = 200;
  int left = 330;
  for (size_t i = 2; i < s.Fields.size(); ++i) {
    auto *t = new TQVQRDBText(this);
    t->SetName(std::string("QRDBExtra") + std::to_string(i));
    t->DataSource = DsList;
    t->DataField = s.Fields[i];
    t->SetBounds(left, 3, 120, 16);
    t->SetParent(QRB_Detail);
    ExtraTexts.push_back(t);
    left += 125;
  }
  left = 330;
  for (size_t i = 0; i < s.ExtraCaptions.size(); ++i) {
    HeaderCaption(this, QRBand1, (std::string("QRLExtra") + std::to_string(i)).c_str(), left, s.ExtraCaptions[i]);
    left += 125;
  }
}

#define TL_LIST_LAYOUT(Class, ...) \
  TQRPALGList::TListLayout Class::ListLayout() const { return TListLayout{__VA_ARGS__}; }

TL_LIST_LAYOUT(TQRPALGBANK, "Overzicht van aanwezige banken", "DS_bank",
             "select * from TBL_ALGEMEEN_KODE_BANK order by BK_KODE_BANK", {"BK_KODE_BANK", "BK_BANKNAAM"}, {}, 1)
TL_LIST_LAYOUT(TQRPALGZIEKENFONDS, "Overzicht ziekenfondsen", "DS_KodeZiekenfonds",
             "select * from Tbl_Algemeen_Kode_Ziekenfonds order by ZF_KODE_ZIEKENFONDS",
             {"ZF_KODE_ZIEKENFONDS", "ZF_NAAM_ZIEKENFONDS", "ZF_ADRES", "ZF_POSTCODE", "ZF_PLAATS"},
             {"Postadres", "Postcode", "Plaats"}, 1)
TL_LIST_LAYOUT(TQRPALGLANDNAMEN, "Overzicht van aanwezige landen", "DS_kodeland",
             "select * from Tbl_Algemeen_Kode_Land order by LD_KODE_LAND", {"LD_KODE_LAND", "LD_LANDNAAM"},
             {"Kode", "Omschrijving"}, 2)
TL_LIST_LAYOUT(TQRPALGNATIONALITEIT, "Overzicht van nationaliteiten", "DS_Nationaliteit",
             "select * from TBL_ALGEMEEN_KODE_NATIONALITEIT order by KN_KODE_NATIONALITEIT",
             {"KN_KODE_NATIONALITEIT", "KN_NATIONALITEITNAAM"}, {"Kode", "Omschrijving"}, 2)
TL_LIST_LAYOUT(TQRPALGTALEN, "Overzicht talen", "Ds_Algemeen_Kode_Taal",
             "select * from Tbl_Algemeen_Kode_Taal order by TA_KODE_TAAL", {"TA_KODE_TAAL", "TA_TAALNAAM"}, {}, 1)
TL_LIST_LAYOUT(TQRPALGFEESTDAGEN, nullptr, "Ds_Algemeen_Bijzondere_Dagen",
             "select D.*, L.LD_LANDNAAM as kodeLand from Tbl_Algemeen_Bijzondere_Dagen D "
             "left join Tbl_Algemeen_Kode_Land L on L.LD_KODE_LAND = D.BD_KODE_LAND order by D.BD_DATUM, D.ID",
             {"ID", "BD_OMSCHRIJVING", "kodeLand", "BD_DATUM"}, {"land", "Nat. Feestdag", "Datum"}, 1)
TL_LIST_LAYOUT(TQRPALGREGISTRATIE, "Overzicht van registratie-bewijzen", "Ds_Algemeen_Kode_Registratie",
             "select * from TBL_ALGEMEEN_KODE_REGISTRATIE order by SR_KODE_SOORT_REGISTRATIE",
             {"SR_KODE_SOORT_REGISTRATIE", "SR_OMSCHRIJVING"}, {"Officieel"}, 1)

namespace {
// A check mark of the detail band, crossed from a field of the row being printed.
TQRCheck *CheckMark(TQRPALGList *list, const char *name, int left, const char *field) {
  auto *c = new TQRCheck(list);
  c->SetName(name);
  c->SetBounds(left, 3, 15, 15);
  c->SetParent(list->QRB_Detail);
  list->QRB_Detail->BeforePrint = [list, c, field](TObject *, bool &) {
    TField *f = list->DsList->DataSet()->FindField(field);
    c->Checked = f && !f->IsNull() && (f->DataType() == ftBoolean ? f->AsBoolean() : f->AsString() == "T");
  };
  return c;
}
} // namespace

void TQRPALGFEESTDAGEN::CreateComponents() {
  TQRPALGList::CreateComponents();
  if (QryList) {
    // Administrations whose holidays carry no number and country yet print the date in their
    // place and no country.
    auto q = NewQuery("Quorvanel");
    q->SQL()->SetText("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'TBL_ALGEMEEN_BIJZONDERE_DAGEN' "
                      "and RDB$FIELD_NAME in ('ID', 'BD_KODE_LAND')");
    q->Open();
    const bool full = q->Fields()[0]->AsInteger() == 2;
    q->Close();
    if (!full) {
      QryList->SQL()->SetText("select D.*, cast(null as varchar(40)) as kodeLand from TBL_ALGEMEEN_BIJZONDERE_DAGEN D "
                              "order by D.BD_DATUM");
      QRDBKode->DataField = "BD_DATUM";
    }
  }
  QRNatFeest = CheckMark(this, "QRNatFeest", 600, "BD_NATIONALE_FEESTDAG");
  // The country name, the flag and the date, in that order on the line.
  ExtraTexts[1]->Left = 650;
}

void TQRPALGREGISTRATIE::CreateComponents() {
  TQRPALGList::CreateComponents();
  QRCOfficeel = CheckMark(this, "QRCOfficeel", 330, "SR_OFFICEEL");
  QRP_Quorvanel->RestartData = false;
}

// ---------------------------------------------------------------- the print window

void TMardeluneAlgemeenPrinten::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetName("MardeluneAlgemeenPrinten");
  SetCaption(TranslateText("Algemeen - Printen"));
  SetClientWidth(360);
  SetClientHeight(330);
  aclPrint = new TActionList(this);
  aclPrint->SetName("aclPrint");
  auto action = [this](TAction *&a, const char *name, const std::string &caption, TNotifyEvent h) {
    a = new TAction(this);
    a->SetName(name);
    a->SetActionList(aclPrint);
    a->SetCaption(TranslateText(caption));
    a->OnExecute = std::move(h);
  };
  action(ActAfdrukken, "ActAfdrukken", "Afdrukken", [this](TObject *s) { ActAfdrukkenExecute(s); });
  action(actAfdrukvoorbeeld, "actAfdrukvoorbeeld", "Afdrukvoorbeeld", [this](TObject *s) { actAfdrukvoorbeeldExecute(s); });
  action(ActSluiten, "ActSluiten", "Sluiten", [this](TObject *) { Close(); });

  auto speed = [this](TSpeedButton *&b, const char *name, const std::string &caption, int left) {
    b = new TSpeedButton(this);
    b->SetName(name);
    b->SetParent(this);
    b->SetBounds(left, 8, 160, 25);
    b->SetCaption(TranslateText(caption));
    b->SetGroupIndex(1);
  };
  speed(sbAlleOverzichten, "sbAlleOverzichten", "Alle overzichten", 10);
  speed(sbSelektie, "sbSelektie", "Selektie van overzichten", 180);
  sbSelektie->SetDown(true);
  sbAlleOverzichten->OnClick = [this](TObject *s) { sbAlleOverzichtenClick(s); };
  sbSelektie->OnClick = [this](TObject *s) { sbSelektieClick(s); };
  TCheckBox **boxes[] = {&chkBanken, &chkZiekenfondsen, &chkFeestdagen, &chkLanden, &chkNationaliteiten, &chkTalen,
                         &chkRegistratiebewijzen};
  const char *names[] = {"chkBanken", "chkZiekenfondsen", "chkFeestdagen", "chkLanden", "chkNationaliteiten", "chkTalen",
                         "chkRegistratiebewijzen"};
  const char *captions[] = {"Banken", "Ziekenfondsen", "Feestdagen", "Landen", "Nationaliteiten", "Talen",
                            "Registratiebewijzen"};
  for (int i = 0; i < 7; ++i) {
    auto *c = new TCheckBox(this);
    c->SetName(names[i]);
    c->SetParent(this);
    c->SetBounds(20, 44 + i * 26, 250, 19);
    c->SetCaption(TranslateText(captions[i]));
    *boxes[i] = c;
  }
  lblNoot = new TLabel(this);
  lblNoot->SetName("lblNoot");
  lblNoot->SetParent(this);
  lblNoot->SetBounds(20, 232, 330, 17);
  lblNoot->SetCaption(TranslateText("* rapporten die geen gegevens bevatten worden niet afgedrukt"));
  int left = 20;
  auto button = [this, &left](TButton *&b, const char *name, TAction *a) {
    b = new TButton(this);
    b->SetName(name);
    b->SetParent(this);
    // As wide as the caption needs in the user's language.
    TCanvas measure;
    measure.SetFont(Font());
    const int width = std::max(100, measure.TextWidth(StripHotkey(TranslateText(a->Caption()))) + 16);
    b->SetBounds(left, 290, width, 25);
    b->SetAction(a);
    left += width + 10;
  };
  button(btnAfdrukvoorbeeld, "btnAfdrukvoorbeeld", actAfdrukvoorbeeld);
  button(btnAfdrukken, "btnAfdrukken", ActAfdrukken);
  button(btnSluiten, "btnSluiten", ActSluiten);
  if (left + 10 > ClientWidth()) SetClientWidth(left + 10);
}

void TMardeluneAlgemeenPrinten::sbAlleOverzichtenClick(TObject *) {
  for (TCheckBox *c : {chkBanken, chkZiekenfondsen, chkFeestdagen, chkLanden, chkNationaliteiten, chkTalen,
                       chkRegistratiebewijzen})
    c->SetChecked(true);
}

void TMardeluneAlgemeenPrinten::sbSelektieClick(TObject *) {
  for (TCheckBox *c : {chkBanken, chkZiekenfondsen, chkFeestdagen, chkLanden, chkNationaliteiten, chkTalen,
                       chkRegistratiebewijzen})
    c->SetChecked(false);
}

void TMardeluneAlgemeenPrinten::ActAfdrukkenExecute(TObject *) { Output(false); }
void TMardeluneAlgemeenPrinten::actAfdrukvoorbeeldExecute(TObject *) { Output(true); }

void TMardeluneAlgemeenPrinten::Output(bool Preview) {
  struct Entry {
    TCheckBox *Box;
    const char *Class;
    bool AlwaysPreview;
  } entries[] = {{chkBanken, "TQRPALGBANK", true},          {chkZiekenfondsen, "TQRPALGZIEKENFONDS", true},
                 {chkFeestdagen, "TQRPALGFEESTDAGEN", true},  {chkLanden, "TQRPALGLANDNAMEN", false},
                 {chkNationaliteiten, "TQRPALGNATIONALITEIT", false}, {chkTalen, "TQRPALGTALEN", true},
                 {chkRegistratiebewijzen, "TQRPALGREGISTRATIE", false}};
  for (auto &e : entries) {
    if (!e.Box->Checked()) continue;
    auto *form = dynamic_cast<TQRP_Quorvanel *>(CreateFormByClassName(e.Class, this));
    if (!form) continue;
    LastReport = form->QRP_Quorvanel;
    try {
      if (Preview || e.AlwaysPreview)
        form->QRP_Quorvanel->Preview();
      else
        form->QRP_Quorvanel->Print();
    } catch (...) {
      LastReport = nullptr;
      form->Free();
      throw;
    }
    LastReport = nullptr;
    form->Free();
  }
}

// ---------------------------------------------------------------- the overview of kind 91

void TFrm_U_MdAlgemeenReports::FormCreate(TObject *Sender) {
  TFrmQvOverzichten::FormCreate(Sender);
  // Its reports run through the general report module (TDMU_MdAlgemeenReports), created by its
  // stored class name; the program links it in.
  SetCaption(TranslateText("Reports"));
  SetReportKind(91);
}

TL_PUBLISHED(TMardeluneAlgemeenPrinten) {
  P.Method<TNotifyEvent>("ActAfdrukkenExecute", &TMardeluneAlgemeenPrinten::ActAfdrukkenExecute);
  P.Method<TNotifyEvent>("actAfdrukvoorbeeldExecute", &TMardeluneAlgemeenPrinten::actAfdrukvoorbeeldExecute);
  P.Method<TNotifyEvent>("sbAlleOverzichtenClick", &TMardeluneAlgemeenPrinten::sbAlleOverzichtenClick);
  P.Method<TNotifyEvent>("sbSelektieClick", &TMardeluneAlgemeenPrinten::sbSelektieClick);
}
