#include "ui/DM_Selection.h"

#include <cmath>

#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "ui/Frm_DescriptionSelection.h"

TL_IMPLEMENT_COMPONENT(TDMSelection, TDMQuorvanel)

namespace {

// Sets the after-post handler of the data set aside while it lives.
class TAfterPostAside {
public:
  explicit TAfterPostAside(TDataSet *d) : FData(d), FKept(d->AfterPost) { d->AfterPost = nullptr; }
  ~TAfterPostAside() { FData->AfterPost = FKept; }

private:
  TDataSet *FData;
  TDataSetNotifyEvent FKept;
};

bool Editing(TDataSet *d) { return d->State() == dsEdit || d->State() == dsInsert; }

double Num(TDataSet &d, const char *field) {
  TField *f = d.FieldByName(field);
  return f->IsNull() ? 0.0 : f->AsFloat();
}

// A price row is valid today: not before its start, not after its end (an empty end is open).
bool ValidToday(TDataSet &prices) {
  const TDateTime today = Date();
  TField *from = prices.FieldByName("PR_VALID_FROM");
  TField *upto = prices.FieldByName("PR_VALID_UPTO");
  if (!from->IsNull() && today < DateOf(from->AsDateTime())) return false;
  if (upto->IsNull() || upto->AsDateTime() == 0) return true;
  return today <= DateOf(upto->AsDateTime());
}

} // namespace

void TDMSelection::SelectFieldValue(const std::string &SelectionName, TDataSet *DataSet, Variant &Result,
                                    const std::string &HeaderText, const std::string &FieldName) {
  SelectedValue = Variant(-1);
  SelectedCode = Variant();
  Result = Variant(-1);
  std::string value, description, code;
  const std::string start = DataSet->FieldByName(FieldName)->AsString();
  if (!SelectDescriptionEx(SelectionName, value, description, code, start, -1, false, HeaderText)) return;
  SelectedValue = Variant(value);
  SelectedDescription = description;
  SelectedCode = Variant(code);
  TAfterPostAside aside(DataSet);
  const bool putInEdit = !Editing(DataSet);
  if (putInEdit) DataSet->Edit();
  DataSet->FieldByName(FieldName)->SetAsString(value);
  if (putInEdit) DataSet->Post();
  Result = SelectedValue;
}

void TDMSelection::SelectFieldValueFrom(const std::string &SelectionName, const std::string &HeaderText,
                                        Variant &Result, const std::string &StartText, const std::string &FieldName,
                                        TDataSet *DataSet) {
  SelectedValue = Variant(-1);
  SelectedCode = Variant();
  Result = Variant(-1);
  std::string value, description, code;
  if (!SelectDescriptionEx(SelectionName, value, description, code, StartText, -1, false, HeaderText)) return;
  if (value.empty()) return;
  SelectedValue = Variant(value);
  SelectedDescription = description;
  SelectedCode = Variant(code);
  TAfterPostAside aside(DataSet);
  if (!Editing(DataSet)) DataSet->Edit();
  DataSet->FieldByName(FieldName)->SetAsString(value);
  DataSet->Post();
  Result = SelectedValue;
}

void TDMSelection::SelectLedgerAccount(const std::string &SelectionName, TDataSet *DataSet, Variant &Result,
                                       const std::string &FieldName) {
  SelectedValue = Variant(-1);
  SelectedCode = Variant();
  Result = Variant(-1);
  std::string value, description, code;
  if (!SelectDescription(SelectionName, value, description, code, "", -1)) return;
  SelectedValue = Variant(value);
  SelectedDescription = description;
  SelectedCode = Variant(code);
  // The chosen number reaches the statement as a parameter.
  auto q = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*q, "select grb_id from tbl_grootboekrek where grb_number = :N", {{"N", Variant(value)}});
  if (!q->Eof()) {
    TAfterPostAside aside(DataSet);
    if (!Editing(DataSet)) DataSet->Edit();
    DataSet->FieldByName(FieldName)->SetAsInteger(q->FieldByName("grb_id")->AsInteger());
    DataSet->Post();
  }
  Result = SelectedValue;
}

bool TDMSelection::SelectArticle(int PriceKind, int Creditor, int Kind, const std::string &ArticleAccountField,
                                 const std::string &LineAccountField, const std::string &LineArticleField,
                                 TDataSet *DataSet, const std::string &SelectionName) {
  SelectedValue = Variant(-1);
  std::string article, description, code;
  bool chosen;
  if (Kind == 20)
    chosen = SelectFromQuery("SELECT AP_ARTCODE AS DS_VALUE,  OMSCHR1 AS DS_DESCRIPTION from TBL_ARTPRICES, TBL_ARTIKEL "
                             "where TBL_ARTPRICES.AP_ARTCODE = TBL_ARTIKEL.CAD_NUM  and PR_CREDITEUR=" +
                                 IntToStr(Creditor),
                             "Artikel", true, "", article, description);
  else
    chosen = SelectDescription(SelectionName, article, description, code, "", -1);
  // A creditor without articles gives no choice either.
  if (!chosen || article.empty()) return false;
  SelectedValue = Variant(article);
  SelectedDescription = description;

  TAfterPostAside aside(DataSet);
  if (!Editing(DataSet)) DataSet->Edit();
  auto vat = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*vat, "select * from TBL_BTWTARIEF order by BTW_ID");
  auto art = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*art, "select * from TBL_ARTIKEL where CAD_NUM = :ArtNum", {{"ArtNum", Variant(article)}});
  auto prices = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*prices,
                   "select * from TBL_ARTPRICES\nwhere (AP_ARTCODE = :ArtCode)\n  and (PR_PRICEKIND = :PriceKind)\n"
                   "order by PR_CODE",
                   {{"ArtCode", Variant(article)}, {"PriceKind", Variant(PriceKind)}});

  if (!prices->Eof() && !art->Eof()) {
    // The creditor's own prices when it has any, else the general ones; the first valid today.
    bool creditorRows = false;
    for (prices->First(); !prices->Eof(); prices->Next())
      if (prices->FieldByName("PR_GROUP")->AsInteger() == 2 && prices->FieldByName("PR_CREDITEUR")->AsInteger() == Creditor)
        creditorRows = true;
    auto inGroup = [&](bool creditor) {
      return creditor ? prices->FieldByName("PR_GROUP")->AsInteger() == 2 &&
                            prices->FieldByName("PR_CREDITEUR")->AsInteger() == Creditor
                      : prices->FieldByName("PR_GROUP")->AsInteger() == 1;
    };
    auto firstValid = [&](bool creditor) {
      for (prices->First(); !prices->Eof(); prices->Next())
        if (inGroup(creditor) && ValidToday(*prices)) return true;
      return false;
    };
    bool found = creditorRows && firstValid(true);
    if (!found) found = firstValid(false);
    if (!found) {
      // No price is valid today: the last general price.
      for (prices->Last(); !prices->Bof(); prices->Prior())
        if (inGroup(false)) {
          found = true;
          break;
        }
    }
    if (found) {
      DataSet->FieldByName(LineArticleField)->SetAsString(article);
      DataSet->FieldByName("FRG_DESCRIPTION")->SetValue(art->FieldByName("OMSCHR1")->Value());
      DataSet->FieldByName("FRG_BTW_REF")->SetValue(art->FieldByName("BTWREF")->Value());
      DataSet->FieldByName(LineAccountField)->SetAsInteger(art->FieldByName(ArticleAccountField)->AsInteger());
      DataSet->FieldByName("FRG_AANTAL")->SetAsFloat(Num(*prices, "PR_STAFFEL_LOW"));
      DataSet->FieldByName("FRG_PEREEN")->SetAsFloat(Num(*prices, "PR_VALUE"));
      DataSet->FieldByName("FRG_UNITY")->SetValue(prices->FieldByName("PR_UNITY")->Value());
      DataSet->FieldByName("FRG_VALUE")->SetAsFloat(Num(*DataSet, "FRG_AANTAL") * Num(*DataSet, "FRG_PEREEN"));
      if (Kind == 1) {
        DataSet->FieldByName("FRG_AANTAL_VOORRAAD")
            ->SetAsFloat(Num(*prices, "PR_STAFFEL_LOW") * Num(*prices, "PR_VOORRAAD_EENHEDEN"));
        DataSet->FieldByName("FRG_UNITY_VOORRAAD")->SetValue(art->FieldByName("ART_VOORRAAD_EENHEID")->Value());
        DataSet->FieldByName("FRG_VOORRAAD_FACTOR")->SetAsFloat(Num(*prices, "PR_VOORRAAD_EENHEDEN"));
      }
      if (!DataSet->FieldByName("FRG_BTW_REF")->IsNull() &&
          vat->Locate("BTW_ID", DataSet->FieldByName("FRG_BTW_REF")->Value(), 0))
        DataSet->FieldByName("FRG_VALUE_BTW")->SetAsFloat(Num(*DataSet, "FRG_PEREEN") * Num(*vat, "BTW_PERCENTAGE"));
    }
  }
  prices->Close();
  vat->Close();

  // The purchase prices complete the line by kind.
  std::string sql = "select * from TBL_ARTPRICES\nwhere (AP_ARTCODE = :ArtCode)\nand (PR_PRICEKIND = :PriceKind)\n";
  std::vector<std::pair<std::string, Variant>> params = {{"ArtCode", Variant(article)}, {"PriceKind", Variant(4)}};
  if (Kind == 20 || Kind == 21) {
    sql += "and (PR_CREDITEUR = :Creditor)\n";
    params.push_back({"Creditor", Variant(Creditor)});
  }
  sql += "order by PR_GROUP";
  if (Kind == 20 || Kind == 21) sql += ", PR_VALID_FROM desc, PR_VALID_UPTO";
  tl::db::OpenWith(*prices, sql, params);
  if (!prices->Eof() && !art->Eof()) {
    auto set = [&](const char *field, const Variant &v) { DataSet->FieldByName(field)->SetValue(v); };
    auto artv = [&](const char *field) { return art->FieldByName(field)->Value(); };
    auto stock = [&] {
      DataSet->FieldByName("FRG_AANTAL_VOORRAAD")
          ->SetAsFloat(Num(*prices, "PR_STAFFEL_LOW") * Num(*prices, "PR_VOORRAAD_EENHEDEN"));
      DataSet->FieldByName("FRG_AANTAL")->SetAsFloat(Num(*prices, "PR_STAFFEL_LOW"));
      DataSet->FieldByName("FRG_VOORRAAD_FACTOR")->SetAsFloat(Num(*prices, "PR_VOORRAAD_EENHEDEN"));
      set("FRG_UNITY_VOORRAAD", artv("ART_VOORRAAD_EENHEID"));
    };
    auto unitAndValue = [&] {
      set("FRG_UNITY", prices->FieldByName("PR_UNITY")->Value());
      DataSet->FieldByName("FRG_VALUE")->SetAsFloat(Num(*DataSet, "FRG_AANTAL") * Num(*DataSet, "FRG_PEREEN"));
    };
    switch (Kind) {
    case 1: {
      const double value = Num(*prices, "PR_VALUE"), units = Num(*prices, "PR_VOORRAAD_EENHEDEN");
      if (std::fabs(value) > 0.009 && std::fabs(units) > 0.009) DataSet->FieldByName("FRG_VVP")->SetAsFloat(value / units);
      set("FRG_VOORRAADREK", artv("ART_VOORRAAD"));
      set("FRG_KOSTENREK", artv(UseContractCostAccount ? "ART_GRBREK_KOSTENCONTRACT" : "ART_KOSTENSOORT"));
      const int charge = art->FieldByName("ART_INKOOPDOORBELASTEN")->IsNull()
                             ? 0
                             : art->FieldByName("ART_INKOOPDOORBELASTEN")->AsInteger();
      if (charge == 1) DataSet->FieldByName("FRG_FACTUUR")->SetAsBoolean(true);
      if (charge == 2) DataSet->FieldByName("FRG_FACTUUR")->SetAsBoolean(false);
      break;
    }
    case 2:
    case 20:
      stock();
      DataSet->FieldByName("FRG_PEREEN")->SetAsFloat(Num(*prices, "PR_VALUE"));
      unitAndValue();
      set("FRG_GROOTBOEK_OMZET", artv("ART_GRBREK_TEONTVANGEN_GOEDEREN"));
      set("FRG_GROOTBOEK_OHW", artv("ART_GRBREK_TEONTVANGEN_FACTUUR"));
      set("FRG_ART_PRICE_ID", prices->FieldByName("PR_CODE")->Value());
      break;
    case 3:
      stock();
      unitAndValue();
      set("FRG_GROOTBOEK_OMZET", artv("ART_KOSTENSOORT"));
      set("FRG_GROOTBOEK_OHW", artv("ART_GRBREK_TEONTVANGEN_FACTUUR"));
      break;
    case 21:
      DataSet->FieldByName("FRG_PEREEN")->SetAsFloat(Num(*prices, "PR_VALUE"));
      [[fallthrough]];
    case 4:
      stock();
      unitAndValue();
      set("FRG_GROOTBOEK_VOORRAAD", artv("ART_VOORRAAD"));
      set("FRG_GRBREK_TEONTVANGEN_GOEDEREN", artv("ART_GRBREK_TEONTVANGEN_GOEDEREN"));
      break;
    default:
      break;
    }
  }
  prices->Close();
  DataSet->Post();
  art->Close();
  return true;
}
