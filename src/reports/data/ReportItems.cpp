#include "reports/data/ReportItems.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/session/Dm_Periodes.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_CLASS(TReportParamCollectionItem, TCollectionItem)
TL_IMPLEMENT_CLASS(TReportParamCollection, TCollection)
TL_IMPLEMENT_CLASS(TReportParam, TObject)
TL_IMPLEMENT_CLASS(TReportParamList, TStringList)
TL_IMPLEMENT_CLASS(TReportFilterSelection, TObject)
TL_IMPLEMENT_COMPONENT(TReportPeriods, TComponent)
TL_IMPLEMENT_CLASS(TReportItem, TObject)
TL_IMPLEMENT_CLASS(TReportList, TStringList)

namespace {

using tl::db::Tr;

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

std::string Join(const std::vector<std::string> &parts, const std::string &sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string Quoted(const std::string &s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// A whole number key, written by the program from the number itself.
std::string CanonicalNumber(const std::string &key) {
  int64_t n = 0;
  if (!TryStrToInt64(Trim(key), n)) throw EDatabaseError("Ongeldige selectiewaarde: " + key);
  return std::to_string(n);
}

std::string Pad2(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

} // namespace

// ---------------------------------------------------------------- parameters

TReportParamKind ReportParamKindOf(const std::string &controlClass) {
  if (SameText(controlClass, "TQvRPCheckBox")) return rpkCheckBox;
  if (SameText(controlClass, "TQvRPRadioGroup")) return rpkRadioGroup;
  if (SameText(controlClass, "TQvRPEdit")) return rpkEdit;
  if (AnsiUpperCase(controlClass).find("COMBOBOX") != std::string::npos) return rpkComboBox;
  return rpkNone;
}

std::string TReportParamCollectionItem::DisplayName() const {
  return ReportParam ? ReportParam->Caption : TCollectionItem::DisplayName();
}

TReportParamCollection::TReportParamCollection()
    : TCollection(TReportParamCollectionItem::StaticClass(),
                  [](TCollection *c) { return new TReportParamCollectionItem(c); }) {}

TReportParamCollectionItem *TReportParamCollection::Items(int index) const {
  return static_cast<TReportParamCollectionItem *>(TCollection::Items(index));
}

TReportParamCollectionItem *TReportParamCollection::Add(TReportParam *param) {
  auto *item = static_cast<TReportParamCollectionItem *>(TCollection::Add());
  item->ReportParam = param;
  return item;
}

TReportParam::TReportParam() : FDependents(std::make_unique<TReportParamCollection>()) {}
TReportParam::~TReportParam() {
  if (OnDestroy) OnDestroy(*this);
}

void TReportParam::SetEnabled(bool value) {
  Enabled = value;
  if (OnChange) OnChange(*this);
}

void TReportParam::SetChecked(bool value) {
  Checked = value;
  if (OnChange) OnChange(*this);
  for (int i = 0; i < FDependents->Count(); ++i)
    if (TReportParam *d = FDependents->Items(i)->ReportParam) d->SetEnabled(value);
}

void TReportParam::SetValue(int value) {
  Value = value;
  if (OnChange) OnChange(*this);
}

void TReportParam::SetText(const std::string &value) {
  Text = value;
  if (OnChange) OnChange(*this);
}

TReportParamList::TReportParamList() : TStringList(true) {}
TReportParamList::~TReportParamList() = default;

std::unique_ptr<TReportParamList> TReportParamList::Parse(const std::string &lines) {
  auto list = std::make_unique<TReportParamList>();
  TStringList src;
  src.SetText(lines);
  for (int i = 0; i < src.Count(); ++i) {
    const std::string line = src[i];
    if (Trim(line).empty()) continue;
    auto *p = new TReportParam();
    const size_t eq = line.find('=');
    p->Name = eq == std::string::npos ? line : line.substr(0, eq);
    p->Caption = Tr(p->Name);
    std::string rest = eq == std::string::npos ? "" : line.substr(eq + 1);
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
      const size_t semi = rest.find(';', start);
      parts.push_back(rest.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    p->ControlClass = parts.front();
    p->Kind = ReportParamKindOf(p->ControlClass);
    list->AddObject(line, p);
    // An unregistered control class gets no control, so its attributes have nothing to act on.
    if (p->Kind == rpkNone) continue;
    for (size_t a = 1; a < parts.size(); ++a) {
      const size_t aeq = parts[a].find('=');
      const std::string name = AnsiUpperCase(aeq == std::string::npos ? parts[a] : parts[a].substr(0, aeq));
      const std::string value = aeq == std::string::npos ? "" : parts[a].substr(aeq + 1);
      switch (p->Kind) {
      case rpkEdit:
        if (Contains(name, "TEXT") && !Contains(name, "LABEL")) p->Text = value;
        break;
      case rpkCheckBox: p->Checked = !SameText(value, "FALSE"); break;
      case rpkRadioGroup:
        if (Contains(name, "INDEX")) p->Value = StrToIntDef(value, 0);
        else if (Contains(name, "ITEM")) {
          p->Items.push_back(Tr(value));
          p->Value = 0;
        } else if (Contains(name, "COLUMNS")) p->Columns = StrToIntDef(value, 1);
        else if (Contains(name, "SHOW")) p->ShowCaption = true;
        else if (Contains(name, "PARENT")) {
          if (TReportParam *parent = list->Find(value); parent && parent != p) {
            p->Parent = parent;
            parent->Dependents()->Add(p);
          }
        }
        break;
      default: break;
      }
    }
  }
  return list;
}

TReportParam *TReportParamList::Param(int index) const { return static_cast<TReportParam *>(Objects(index)); }

TReportParam *TReportParamList::Find(const std::string &name) const {
  for (int i = 0; i < Count(); ++i)
    if (TReportParam *p = Param(i); p && SameText(p->Name, name)) return p;
  return nullptr;
}

void TReportParamList::SetEnabled(bool Value) {
  FEnabled = Value;
  for (int i = 0; i < Count(); ++i) {
    TReportParam *p = Param(i);
    if (!p) continue;
    const bool blockedByParent = p->Parent && p->Parent->Kind == rpkCheckBox && !p->Parent->Checked;
    if (!blockedByParent) p->SetEnabled(Value);
  }
}

Variant TReportParamList::GetParamValue(const std::string &Name) const {
  if (Count() == 0) return Variant(0);
  TReportParam *p = Find(Name);
  if (!p) p = Param(0);
  if (!p) return Variant(0);
  switch (p->Kind) {
  case rpkCheckBox: return Variant(p->Checked);
  case rpkRadioGroup: return Variant(p->Value);
  case rpkEdit: return Variant(p->Text);
  default: return Variant(0);
  }
}

// ---------------------------------------------------------------- filters

std::string TReportFilterSelection::SelectionText() const {
  std::vector<std::string> parts;
  for (auto &k : FKeys) parts.push_back(StringKeys ? Quoted(k) : k);
  return Join(parts, ",");
}

void TReportFilterSelection::SetSelectionText(const std::string &text) {
  std::vector<std::string> keys;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) break;
    std::string key;
    if (text[i] == '"') {
      ++i;
      for (; i < n; ++i) {
        if (text[i] == '"') {
          if (i + 1 < n && text[i + 1] == '"') {
            key += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          key += text[i];
        }
      }
      StringKeys = true;
      while (i < n && text[i] != ',') ++i;
    } else {
      const size_t comma = text.find(',', i);
      key = Trim(text.substr(i, comma == std::string::npos ? std::string::npos : comma - i));
      i = comma == std::string::npos ? n : comma;
      if (!StringKeys) key = CanonicalNumber(key);
    }
    keys.push_back(key);
    if (i < n && text[i] == ',') ++i;
  }
  FKeys = std::move(keys);
}

std::vector<std::string> CheckedKeys(TDataSet *table, const std::string &field, bool &AllChecked,
                                     bool useOrganizationUnits, bool periodTable, bool organisationElement) {
  std::vector<std::string> keys;
  AllChecked = !useOrganizationUnits && table->RecordCount() != 1;
  if (!table->Active() || table->IsEmpty()) return keys;
  TBookmark mark = table->GetBookmark();
  table->DisableControls();
  try {
    for (table->First(); !table->Eof(); table->Next()) {
      if (table->FieldByName("Checked")->AsString() == "T") keys.push_back(table->FieldByName(field)->AsString());
      else AllChecked = false;
    }
  } catch (...) {
    table->GotoBookmark(mark);
    table->EnableControls();
    throw;
  }
  table->GotoBookmark(mark);
  table->EnableControls();
  if (!periodTable && AllChecked && !organisationElement) keys.clear();
  return keys;
}

std::string CheckedValues(TDataSet *table, const std::string &field, bool &AllChecked, bool useOrganizationUnits,
                          bool periodTable, bool organisationElement) {
  const auto keys = CheckedKeys(table, field, AllChecked, useOrganizationUnits, periodTable, organisationElement);
  const bool text = table->FieldByName(field)->DataType() == ftString || table->FieldByName(field)->DataType() == ftWideString;
  std::vector<std::string> parts;
  for (auto &k : keys) parts.push_back(text ? Quoted(k) : k);
  return Join(parts, ",");
}

void MarkRows(TDataSet *table, TMarkRows how) {
  if (!table->Active() || table->IsEmpty()) return;
  TBookmark mark = table->GetBookmark();
  table->DisableControls();
  try {
    for (table->First(); !table->Eof(); table->Next()) {
      TField *c = table->FieldByName("Checked");
      const bool checked = c->AsString() == "T";
      const bool now = how == mrkAll ? true : how == mrkNone ? false : !checked;
      if (now == checked) continue;
      table->Edit();
      c->SetAsString(now ? "T" : "F");
      table->Post();
    }
  } catch (...) {
    table->EnableControls();
    throw;
  }
  table->GotoBookmark(mark);
  table->EnableControls();
}

TFilterSource FilterSourceOf(const std::string &filterName, const TFilterContext &ctx, const std::string &databaseName) {
  TFilterSource src;
  auto q = NewQuery(databaseName);
  // An organisation element: the units of that element the user may see.
  q->SQL()->SetText("select OE_NAME from TBL_ORGUNIT_ELEMENT where OE_FILT = :FILT");
  q->ParamByName("FILT")->SetAsString(filterName);
  q->Open();
  if (!q->Eof()) {
    src.Kind = TFilterSource::fsOrganisationElement;
    src.BandCaption = q->Fields()[0]->AsString();
    src.SQL = {"select ou_extid as visNummer,", "ou_name as visOmschrijving,", "ou_id as visId",
               "from vw_orgunit_units v ",
               "inner join tbl_user_orgunit on (uo_ou_id=ou_id) and (uo_user_id=:USERCODE)",
               "where (oe_filt=:FILT)"};
    src.Params = {{"USERCODE", Variant(ctx.UserCode)}, {"FILT", Variant(filterName)}};
    return src;
  }
  q->Close();
  q->SQL()->SetText("select DG_GROUP_NAME from TBL_DESC_GROUP where DG_IDENT = :IDENT");
  q->ParamByName("IDENT")->SetAsString(filterName);
  q->Open();
  if (!q->Eof()) {
    src.Kind = TFilterSource::fsDescriptionGroup;
    src.BandCaption = q->Fields()[0]->AsString();
    src.SQL = {"select ds_value as visNummer,", "ds_description as visOmschrijving", "from tbl_descriptions ",
               "where (ds_group=:DSGROUP)"};
    src.Params = {{"DSGROUP", Variant(filterName)}};
    return src;
  }
  q->Close();
  q->SQL()->SetText("select * from TBL_SELECTIONS where SEL_REFERENCE = :REF");
  q->ParamByName("REF")->SetAsString(filterName);
  q->Open();
  if (q->Eof()) return src;
  src.Kind = TFilterSource::fsSelection;
  auto text = [&](const char *f) {
    TField *fld = q->FindField(f);
    return fld && !fld->IsNull() ? fld->AsString() : std::string();
  };
  auto isNull = [&](const char *f) {
    TField *fld = q->FindField(f);
    return !fld || fld->IsNull();
  };
  const std::string headerIsQuery = text("SEL_HEADERISQUERY");
  src.BandCaption = headerIsQuery.empty() || headerIsQuery == "F" ? Tr(text("SEL_HEADERQUERY")) : "";
  const std::string ref = AnsiUpperCase(filterName);
  const std::string table = text("SEL_TABLE"), value = text("SEL_VALUE"), value2 = text("SEL_VALUE_2");
  const std::string selFilter = text("SEL_FILTER");
  // The statement's parts come from the selection definition, which belongs to the
  // administration's set-up like any report's SQL; the user's and session's values go in as
  // parameters.
  src.SQL.push_back("select distinct " + value + " as visNummer,");
  src.SQL.push_back(text("SEL_DESCRIPTION") + " as visOmschrijving");
  if (!isNull("SEL_VALUE_2")) src.SQL.push_back("," + value2 + " as visNummer2");
  src.SQL.push_back("from " + table);
  const bool payslipGroup = (ctx.CountryCode == "NL" && ctx.CurrentGroup == "1001") ||
                            (ctx.CountryCode == "FR" && ctx.CurrentGroup == "150");
  if (payslipGroup && ctx.ReportKind == 60 && ctx.PeriodKind == 9 && ref != "PSLIPSTYPE")
    src.SQL.push_back("inner join tbl_werknemer_loontechnisch l on l.we_rel_id=REL_ID and l.we_kode_soort_loner <> 3 ");
  const bool employees = ref == "WNM" || ref == "PERS";
  const std::string keyColumn = ref == "WNM" ? "REL_ID" : "PE_REL_ID";
  if (employees) {
    if (!ctx.HasRight21480) src.SQL.push_back("inner join tbl_werknemer_loontechnisch wl on wl.we_rel_id=" + keyColumn);
    if (ctx.HasActivity21481) src.SQL.push_back("inner join tbl_werknemer_rayon wr on (WR_REL_ID=" + keyColumn + ")");
  }
  if ((SameText(text("SEL_SELECTION"), "REL_ID") || ref == "PERS") && ctx.UseOrganizationUnits) {
    std::string x;
    if (ref == "PERS") x = "pe_rel_id) and (rf_rd_id in (13";
    else {
      const size_t eq = selFilter.find('=');
      x = "vw_relation.rel_id) and (rf_rd_id in (" + (eq == std::string::npos ? std::string() : selFilter.substr(eq + 1));
    }
    src.SQL.push_back(" inner join tbl_rowfilter on (rf_row_id=" + x + ")) " +
                      "inner join tbl_orgunit_units on (rf_ou_id=ou_id) " +
                      "inner join tbl_user_orgunit on (uo_ou_id=ou_id) and (uo_user_id=:USERCODE)");
    src.Params.emplace_back("USERCODE", Variant(ctx.UserCode));
  }
  if (ctx.UseOrganizationUnits && !isNull("SEL_ORGUNITFILTER")) {
    std::string f = text("SEL_ORGUNITFILTER");
    for (size_t pos; (pos = f.find("<userid>")) != std::string::npos;) f.replace(pos, 8, std::to_string(ctx.UserCode));
    src.SQL.push_back(f);
  }
  const bool hasWhere = !isNull("SEL_FILTER");
  if (hasWhere) src.SQL.push_back("where " + selFilter);
  if (employees) {
    if (!ctx.HasRight21480 && (ctx.ReportKind == 60 || ctx.CountryCode == "FR"))
      src.SQL.push_back(std::string(hasWhere ? "and" : "where") + " (we_kode_functie <> 1)");
    if (ctx.HasActivity21481 && !ctx.HasRight21482) {
      const bool whereSoFar = hasWhere || (!ctx.HasRight21480 && (ctx.ReportKind == 60 || ctx.CountryCode == "FR"));
      if (ctx.UserRayons.empty()) {
        src.SQL.push_back(std::string(whereSoFar ? "and" : "where") + " (wr.WR_RAYON = -1)");
      } else {
        std::vector<std::string> names;
        for (size_t i = 0; i < ctx.UserRayons.size(); ++i) {
          names.push_back(":RAYON" + std::to_string(i));
          src.Params.emplace_back("RAYON" + std::to_string(i), Variant(ctx.UserRayons[i]));
        }
        src.SQL.push_back(std::string(whereSoFar ? "and" : "where") + " (wr.WR_RAYON in (" + Join(names, ",") + "))");
      }
    }
  }
  // The key columns' types from the field catalogue: whole numbers or texts of their length.
  auto columnType = [&](const std::string &column, TFieldType &type, int &size) {
    auto c = NewQuery(databaseName);
    c->SQL()->SetText("select f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf "
                      "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                      "where rf.RDB$RELATION_NAME = :TBL and rf.RDB$FIELD_NAME = :COL");
    c->ParamByName("TBL")->SetAsString(AnsiUpperCase(Trim(table)));
    c->ParamByName("COL")->SetAsString(AnsiUpperCase(Trim(column)));
    c->Open();
    if (!c->Eof() && (c->Fields()[0]->AsInteger() == 37 || c->Fields()[0]->AsInteger() == 14)) {
      type = ftString;
      size = c->Fields()[1]->AsInteger();
    } else {
      type = ftInteger;
      size = 0;
    }
  };
  columnType(value, src.KeyType, src.KeySize);
  if (!isNull("SEL_VALUE_2")) columnType(value2, src.Key2Type, src.Key2Size);
  return src;
}

void LoadFilterSelection(TQvkbmMemTable *table, const TFilterSource &source, const std::string &databaseName) {
  if (source.Kind == TFilterSource::fsNone) return;
  auto q = NewQuery(databaseName);
  for (auto &l : source.SQL) q->SQL()->Add(l);
  for (auto &[name, value] : source.Params)
    if (TParam *p = q->Params().FindParam(name)) p->SetValue(value);
  q->Open();
  table->Close();
  table->FieldDefs().Clear();
  table->FieldDefs().Add("Checked", ftString, 1);
  table->FieldDefs().Add("intNummer", ftInteger);
  table->FieldDefs().Add("visOmschrijving", ftString, 40);
  table->FieldDefs().Add("visNummer", source.KeyType, source.KeySize);
  table->FieldDefs().Add("visNummer2", source.Key2Type == ftUnknown ? ftInteger : source.Key2Type, source.Key2Size);
  table->CreateTable();
  TField *desc = q->FindField("visOmschrijving"), *key = q->FindField("visNummer"), *key2 = q->FindField("visNummer2");
  int n = 0;
  for (; !q->Eof(); q->Next()) {
    table->AppendRecord({Variant("T"), Variant(++n), desc ? Variant(desc->AsString().substr(0, 40)) : Variant::Null(),
                         key ? key->AsVariant() : Variant::Null(), key2 ? key2->AsVariant() : Variant::Null()});
  }
  table->First();
}

// ---------------------------------------------------------------- periods

TReportPeriods::TReportPeriods(TComponent *owner) : TComponent(owner) {
  QvkbmPeriode = new TQvkbmMemTable(this);
  QvkbmPeriode->SetName("QvkbmPeriode");
  QvkbmPeriode->FieldDefs().Add("Checked", ftString, 1);
  QvkbmPeriode->FieldDefs().Add("pnum", ftInteger);
  QvkbmPeriode->FieldDefs().Add("van", ftDateTime);
  QvkbmPeriode->FieldDefs().Add("tot", ftDateTime);
}

TReportPeriods::~TReportPeriods() = default;

std::vector<std::string> TReportPeriods::PeriodSQL(int kind, int type) {
  static const char *const divisions[] = {"indl_jaar",  "indl_halfjaar", "indl_kwartaal", "indl_maanden",
                                          "indl_4weken", "indl_2weken",   "indl_weken",    "indl_dagen"};
  const std::string calc =
      "select pi_periodenummer as pnum,pi_datum_begin_periode as van,pi_datum_einde_periode as tot from tbl_berekening_periode_indeling";
  std::vector<std::string> sql;
  switch (kind) {
  case 0:
    if (type < 1 || type > 8) throw EDatabaseError("Onbekend periodetype: " + std::to_string(type));
    sql = {std::string("select nummer as pnum,pi_van as van,pi_tot as tot from ") + divisions[type - 1]};
    break;
  case 1: case 3: case 8: sql = {calc}; break;
  case 2: case 4:
    sql = {"select pi_periodenummer as pnum,pi_datum_begin_periode as van,pi_datum_einde_periode as tot from tbl_admin_periode_indeling"};
    break;
  case 5: case 6: sql = {calc, "where pi_berekend=\"T\""}; break;
  case 7:
    sql = {"select pi_periodenummer as pnum,max(pi_datum_begin_periode) as van,Max(pi_datum_einde_periode) as tot from tbl_berekening_periode_indeling",
           "inner join tbl_gebkosten_periode_gebouw on (pv_periodenummer=pi_periodenummer)", "where pi_berekend=\"T\"",
           "group by pi_periodenummer"};
    break;
  case 9:
    sql = {"select wp_nr as pnum,max(wp_lower_bound) as van,Max(wp_upper_bound) as tot from tbl_tax_periods",
           "inner join tbl_wage_periods on (wp_id=tp_wage_period)", "where wp_nr>0", "group by tp_is_evaluated,wp_nr",
           "having tp_is_evaluated=\"T\""};
    break;
  case 10:
    sql = {"select jd_period as pnum,max(wp_lower_bound) as van,Max(wp_upper_bound) as tot from tbl_journal",
           "inner join tbl_wage_periods on (wp_id=jd_period)", "where wp_nr>0", "group by jd_period,wp_nr"};
    break;
  case 11:
    sql = {"select wp_nr as pnum,max(wp_lower_bound) as van,Max(wp_upper_bound) as tot  from tbl_wage_periods  where wp_nr>0  group by wp_nr "};
    break;
  case 12:
    sql = {"select wp_nr as pnum,max(wp_declaration_lower) as van,Max(wp_declaration_upper) as tot  from tbl_wage_periods  where wp_nr>0  group by wp_nr "};
    break;
  default: throw EDatabaseError("Onbekende periodesoort: " + std::to_string(kind));
  }
  sql.push_back("order by 1");
  return sql;
}

void TReportPeriods::Load(int periodKind, int periodType, int reportKind, TDateTime today) {
  auto q = NewQuery("Quorvanel");
  for (auto &l : PeriodSQL(periodKind, periodType)) q->SQL()->Add(l);
  q->Open();
  QvkbmPeriode->Close();
  QvkbmPeriode->CreateTable();
  for (; !q->Eof(); q->Next())
    QvkbmPeriode->AppendRecord({Variant("F"), q->FieldByName("pnum")->AsVariant(), q->FieldByName("van")->AsVariant(),
                                q->FieldByName("tot")->AsVariant()});
  if (QvkbmPeriode->IsEmpty()) return;
  const double day = std::floor(today);
  if (reportKind == 84 || reportKind == 81) {
    ForEach([&](TDataSet &t) {
      const bool ended = t.FieldByName("tot")->AsDateTime() < day;
      t.FieldByName("Checked")->SetAsString(ended ? "T" : "F");
    });
  } else if (periodKind == 0 || periodKind == 11) {
    int target = -1;
    for (QvkbmPeriode->First(); !QvkbmPeriode->Eof(); QvkbmPeriode->Next())
      if (QvkbmPeriode->FieldByName("tot")->AsDateTime() >= day) {
        target = QvkbmPeriode->FieldByName("pnum")->AsInteger();
        break;
      }
    if (target < 0) {
      QvkbmPeriode->Last();
      target = QvkbmPeriode->FieldByName("pnum")->AsInteger();
    }
    CheckOnly(target);
  } else {
    QvkbmPeriode->Last();
    CheckOnly(QvkbmPeriode->FieldByName("pnum")->AsInteger());
  }
  QvkbmPeriode->First();
}

bool TReportPeriods::Active() const { return QvkbmPeriode->Active(); }

std::vector<std::string> TReportPeriods::PeriodTypeSQL() {
  return {"select ds_value as id,ds_description as periodetype ", "from tbl_descriptions ",
          "where ds_group=\"PT\" and cast(ds_value as integer) < 8", "order by ds_value"};
}

std::string TReportPeriods::AllItemsCaption(int periodKind, const std::string &chosenTypeName) {
  std::string name = chosenTypeName;
  if (periodKind >= 1 && periodKind <= 12) {
    auto q = NewQuery("Quorvanel");
    q->SQL()->SetText("select count(*) - 1 from tbl_admin_periode_indeling");
    q->Open();
    const int type = q->Fields()[0]->AsInteger() == 12 ? 4 : 5;
    q->Close();
    q->SQL()->SetText("select ds_description from tbl_descriptions where ds_group = 'PT' and ds_value = :V");
    q->ParamByName("V")->SetAsString(std::to_string(type));
    q->Open();
    name = q->Eof() ? std::string() : q->Fields()[0]->AsString();
  }
  return Format(Tr("Alle items in %s"), {Tr(name)});
}

void TReportPeriods::ForEach(const std::function<void(TDataSet &)> &f) {
  if (!Active()) return;
  for (QvkbmPeriode->First(); !QvkbmPeriode->Eof(); QvkbmPeriode->Next()) {
    QvkbmPeriode->Edit();
    f(*QvkbmPeriode);
    QvkbmPeriode->Post();
  }
  QvkbmPeriode->First();
}

int TReportPeriods::GetPeriodMode() const {
  if (DateRange) return 2;
  return Active() ? 1 : 0;
}

std::vector<int> TReportPeriods::CheckedPeriods() const {
  std::vector<int> out;
  if (!Active()) return out;
  for (QvkbmPeriode->First(); !QvkbmPeriode->Eof(); QvkbmPeriode->Next())
    if (QvkbmPeriode->FieldByName("Checked")->AsString() == "T") out.push_back(QvkbmPeriode->FieldByName("pnum")->AsInteger());
  QvkbmPeriode->First();
  return out;
}

bool TReportPeriods::AllChecked() const {
  if (!Active()) return false;
  return static_cast<int>(CheckedPeriods().size()) == QvkbmPeriode->RecordCount();
}

TDateTime TReportPeriods::GetFromDate() const {
  if (DateRange) return FromDateEdit;
  if (!Active() || QvkbmPeriode->IsEmpty()) return 0;
  for (QvkbmPeriode->First(); !QvkbmPeriode->Eof(); QvkbmPeriode->Next())
    if (QvkbmPeriode->FieldByName("Checked")->AsString() == "T") return QvkbmPeriode->FieldByName("van")->AsDateTime();
  QvkbmPeriode->Last();
  return QvkbmPeriode->FieldByName("van")->AsDateTime();
}

TDateTime TReportPeriods::GetUntilDate() const {
  if (DateRange) return UntilDateEdit;
  if (!Active() || QvkbmPeriode->IsEmpty()) return 0;
  for (QvkbmPeriode->Last(); !QvkbmPeriode->Bof(); QvkbmPeriode->Prior()) {
    if (QvkbmPeriode->FieldByName("Checked")->AsString() == "T") return QvkbmPeriode->FieldByName("tot")->AsDateTime();
    if (QvkbmPeriode->RecNo() == 1) break;
  }
  QvkbmPeriode->Last();
  return QvkbmPeriode->FieldByName("tot")->AsDateTime();
}

int TReportPeriods::GetPeriodFrom() const {
  if (!Active() || QvkbmPeriode->IsEmpty()) return 0;
  const auto checked = CheckedPeriods();
  if (!checked.empty()) return checked.front();
  QvkbmPeriode->Last();
  return QvkbmPeriode->FieldByName("pnum")->AsInteger();
}

int TReportPeriods::GetPeriodUntil() const {
  if (!Active() || QvkbmPeriode->IsEmpty()) return 0;
  const auto checked = CheckedPeriods();
  if (!checked.empty()) return checked.back();
  QvkbmPeriode->Last();
  return QvkbmPeriode->FieldByName("pnum")->AsInteger();
}

void TReportPeriods::CheckAll() { MarkRows(QvkbmPeriode, mrkAll); }
void TReportPeriods::CheckNone() { MarkRows(QvkbmPeriode, mrkNone); }
void TReportPeriods::InvertChecks() { MarkRows(QvkbmPeriode, mrkInvert); }
void TReportPeriods::CheckUpTo(int pnum) {
  ForEach([pnum](TDataSet &t) { t.FieldByName("Checked")->SetAsString(t.FieldByName("pnum")->AsInteger() > pnum ? "F" : "T"); });
}
void TReportPeriods::CheckOnly(int pnum) {
  ForEach([pnum](TDataSet &t) { t.FieldByName("Checked")->SetAsString(t.FieldByName("pnum")->AsInteger() == pnum ? "T" : "F"); });
}

void TReportPeriods::SelectCurrentPeriod(TDateTime today) {
  auto periods = TDMQuorvanel::Make<TDmPeriodes>();
  const int current = periods->GetAdminPeriodOfDateClamped(today);
  if (!Active() || !QvkbmPeriode->Locate("pnum", Variant(current))) return;
  CheckOnly(current);
}

// ---------------------------------------------------------------- entries

TReportItem::TReportItem() = default;
TReportItem::~TReportItem() = default;

void TReportItem::SetChecked(bool Value) {
  Checked = Value;
  if (Params) Params->SetEnabled(Value);
}

TReportFilterSelection *TReportItem::FilterOf(const std::string &Name) const {
  if (!FilterLines) return nullptr;
  for (int i = 0; i < FilterLines->Count(); ++i)
    if (SameText(FilterLines->Names(i), Name)) return dynamic_cast<TReportFilterSelection *>(FilterLines->Objects(i));
  return nullptr;
}

std::string TReportItem::Condition(const std::string &field, const TReportFilterSelection &sel, int filterNo) const {
  std::vector<std::string> keys;
  for (size_t k = 0; k < sel.Keys().size(); ++k) {
    if (sel.StringKeys) {
      const std::string name = "RPF_" + std::to_string(filterNo) + "_" + std::to_string(k);
      FFilterParams.erase(std::remove_if(FFilterParams.begin(), FFilterParams.end(),
                                         [&](auto &p) { return p.first == name; }),
                          FFilterParams.end());
      FFilterParams.emplace_back(name, sel.Keys()[k]);
      keys.push_back(":" + name);
    } else {
      keys.push_back(CanonicalNumber(sel.Keys()[k]));
    }
  }
  return "(" + field + " in (" + Join(keys, ",") + "))";
}

std::string TReportItem::GetFilterWhere() const {
  if (!FilterLines) return "";
  std::vector<std::string> conditions;
  for (int i = 0; i < FilterLines->Count(); ++i) {
    auto *sel = dynamic_cast<TReportFilterSelection *>(FilterLines->Objects(i));
    if (!sel || sel->Empty()) continue;
    conditions.push_back(Condition(FilterLines->ValueFromIndex(i), *sel, i));
  }
  return Trim(Join(conditions, " and "));
}

std::string TReportItem::GetFilterCondition(const std::string &Name) const {
  TReportPeriods *periods = Owner ? Owner->Periods : nullptr;
  auto periodRows = [&](const std::function<void(TDataSet &)> &f) {
    if (!periods || !periods->Active()) return;
    TDataSet &t = *periods->QvkbmPeriode;
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("Checked")->AsString() == "T") f(t);
    t.First();
  };
  std::vector<std::string> parts;
  if (SameText(Name, Tr("Periodes"))) {
    periodRows([&](TDataSet &t) { parts.push_back(std::to_string(t.FieldByName("pnum")->AsInteger())); });
    return Join(parts, ",");
  }
  if (SameText(Name, Tr("JaarPeriodes"))) {
    const int year = Owner ? Owner->BookYear : 0;
    periodRows([&](TDataSet &t) { parts.push_back(std::to_string(year) + Pad2(t.FieldByName("pnum")->AsInteger())); });
    return Join(parts, ",");
  }
  if (SameText(Name, Tr("JaarPeriodesVanDatum"))) {
    periodRows([&](TDataSet &t) {
      const TDateTime van = t.FieldByName("van")->AsDateTime(), tot = t.FieldByName("tot")->AsDateTime();
      if (YearOf(van) == YearOf(tot) && MonthOf(van) == MonthOf(tot))
        parts.push_back(std::to_string(YearOf(van)) + Pad2(MonthOf(van)));
    });
    return Join(parts, ",");
  }
  if (!FilterLines) return "";
  for (int i = 0; i < FilterLines->Count(); ++i) {
    if (!SameText(FilterLines->Names(i), Name)) continue;
    auto *sel = dynamic_cast<TReportFilterSelection *>(FilterLines->Objects(i));
    if (!sel || sel->Empty()) return "";
    return Trim(Condition(FilterLines->ValueFromIndex(i), *sel, i));
  }
  return "";
}

void TReportItem::AssignFilterParams(TParams &params) const {
  for (auto &[name, value] : FFilterParams)
    if (TParam *p = params.FindParam(name)) p->SetAsString(value);
}

std::unique_ptr<TStringList> TReportItem::GetFilterValues(const std::string &Name) const {
  TReportFilterSelection *sel = FilterOf(Name);
  if (!sel || sel->Empty()) return nullptr;
  auto list = std::make_unique<TStringList>();
  std::set<std::string> seen(sel->Keys().begin(), sel->Keys().end());
  for (auto &k : seen) list->Add(k);
  return list;
}

std::unique_ptr<std::vector<int>> TReportItem::GetFilterIdList(const std::string &Name) const {
  TReportFilterSelection *sel = FilterOf(Name);
  if (!sel || sel->Empty()) return nullptr;
  std::set<int> ids;
  for (auto &k : sel->Keys()) ids.insert(static_cast<int>(StrToInt64(CanonicalNumber(k))));
  return std::make_unique<std::vector<int>>(ids.begin(), ids.end());
}

std::string TReportItem::GetOrderBy() const {
  if (!OrderLines || OrderLines->Count() == 0) return "";
  std::vector<std::string> names;
  if (Owner && Owner->SortOrder)
    for (int i = 0; i < Owner->SortOrder->Count(); ++i) names.push_back(Owner->SortOrder->Strings(i));
  else
    for (int i = 0; i < OrderLines->Count(); ++i) names.push_back(OrderLines->Names(i));
  std::vector<std::string> fields;
  for (auto &n : names) {
    int idx = OrderLines->IndexOfName(n);
    if (idx < 0) idx = OrderLines->IndexOfName(Quoted(n));
    if (idx >= 0) fields.push_back(OrderLines->ValueFromIndex(idx));
  }
  return Join(fields, ",");
}

Variant TReportItem::GetParamValue(const std::string &Name) const {
  return Params ? Params->GetParamValue(Name) : Variant(0);
}

// ---------------------------------------------------------------- lists

TReportList::TReportList() : TStringList(true) { SetSorted(true); }
TReportList::~TReportList() = default;

void TReportList::AddItem(std::unique_ptr<TReportItem> item) {
  std::string n = std::to_string(Count());
  while (n.size() < 6) n.insert(n.begin(), '0');
  item->Owner = this;
  const std::string key = item->ClassName + n;
  AddObject(key, item.release());
}

TReportItem *TReportList::Item(int index) const { return static_cast<TReportItem *>(Objects(index)); }

Variant TReportList::GetParamValue(const std::string &Name) const {
  return GlobalOptions ? GlobalOptions->GetParamValue(Name) : Variant(1);
}
