#include "ui/freefields/DM_FreeFieldReport.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TdmFreeFieldReportData, TDMQuorvanel)
TL_IMPLEMENT_COMPONENT(TdmFreeFieldFilter, TDMQuorvanel)

namespace {

const char *const kValueColumns =
    "select G.FG_ID, G.FG_NAME, F.FF_ID, F.FF_NAME, V.FFV_MASTER, V.FFV_GROUP, V.FFV_VALUE";

// The attachments of the type, their groups, fields and values at records.
const char *const kValueJoins =
    " join TBL_FREEGROUP G on G.FG_ID = O.FGO_FREEGROUP_ID"
    " join TBL_FREEFIELDGROUP L on L.FFG_FREEGROUP_ID = G.FG_ID"
    " join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID"
    " join TBL_FREEFIELDVALUE V on V.FFV_FREEFIELD_ID = F.FF_ID and V.FFV_STANDARD = \"F\" and V.FFV_MASTER <> -1";

// The origin's name (A) and the type's name (B) from the descriptions, with the attachments.
const char *const kDescriptionJoins =
    " from TBL_DESCRIPTIONS A"
    " join TBL_FREEGROUPORIGIN O on O.FGO_ORIGIN = A.DS_VALUE and O.FGO_TYPE = :TYPE"
    " join TBL_DESCRIPTIONS B on B.DS_GROUP = A.DS_FIELDNAME and B.DS_VALUE = O.FGO_TYPE";

const char *const kOrder = " order by 1, 5, 6";

} // namespace

TdmFreeFieldReportData::TdmFreeFieldReportData(TComponent *owner) : TDMQuorvanel(owner) {
  kbmFreeFields = new TQvkbmMemTable(this);
  kbmFreeFields->SetName("kbmFreeFields");
  kbmFreeFields->FieldDefs().Add("Sel", ftString, 1);
  kbmFreeFields->FieldDefs().Add("ID", ftInteger);
  kbmFreeFields->FieldDefs().Add("ITEM", ftString, 255);
  kbmFreeFields->FieldDefs().Add("GROUP", ftString, 255);
  kbmFreeFields->FieldDefs().Add("GROUPID", ftInteger);
  kbmFreeFields->FieldDefs().Add("REL_ID", ftInteger);
  dsFreeFields = new TDataSource(this);
  dsFreeFields->SetName("dsFreeFields");
  dsFreeFields->SetDataSet(kbmFreeFields);
  qryFreeFields = new TUniQvQuery(this);
  qryFreeFields->SetName("qryFreeFields");
  qryFreeFields->SetDatabaseName(DefaultDatabaseName);
  qryFreeFields->SetRequestLive(false);
}

std::string TdmFreeFieldReportData::CleanColumnName(const std::string &FieldName, int FieldId) {
  std::string name;
  for (char c : FieldName)
    if (c != ' ') name += c;
  name += IntToStr(FieldId);
  std::string out;
  for (char c : name)
    if (std::string(":*?\"<>|/()").find(c) == std::string::npos) out += c;
  return out;
}

void TdmFreeFieldReportData::Prepare() {
  BuildQuery();
  AddFieldColumns();
  FillRows();
}

void TdmFreeFieldReportData::BuildQuery() {
  qryFreeFields->Close();
  std::string sql;
  const std::string described =
      std::string(kValueColumns) + ", A.DS_DESCRIPTION, B.DS_DESCRIPTION as DS_DESCRIPTION_1" + kDescriptionJoins +
      kValueJoins;
  const std::string originCondition = " where A.DS_GROUP = \"FFC\" and A.DS_VALUE = :ORIGIN";
  switch (Origin) {
  case 1:
    sql = described + " join VW_RELATION R on R.REL_ID = V.FFV_MASTER and R.REL_KIND_ID = O.FGO_TYPE" +
          originCondition;
    break;
  case 2:
    sql = described + " join TBL_CONTRACT C on C.CON_ID = V.FFV_MASTER and C.CON_CONTRACTGROEP = O.FGO_TYPE" +
          originCondition;
    break;
  case 3:
    sql = std::string(kValueColumns) + " from TBL_FREEGROUPORIGIN O" + kValueJoins +
          " join TBL_AUTO_AFSCHRIJVING AF on AF.AF_ID = V.FFV_MASTER and AF.AF_GROUP_ID = O.FGO_TYPE"
          " where O.FGO_TYPE = :TYPE and O.FGO_ORIGIN = :ORIGIN";
    break;
  case 4:
    sql = std::string(kValueColumns) + " from TBL_FREEGROUPORIGIN O" + kValueJoins +
          " join VW_RELATION R on R.REL_ID = V.FFV_MASTER"
          " join TBL_WERKNEMER_LOONTECHNISCH W on W.WE_REL_ID = R.REL_ID and W.WE_KODE_SOORT_LONER = :TYPE"
          " where O.FGO_ORIGIN = :ORIGIN";
    break;
  case 5:
    // The master of an illness registration's value is an employee number.
    sql = described + " where A.DS_GROUP = \"FFC\" and A.DS_VALUE = :ORIGIN and exists (select 1 from "
                      "TBL_WERKNEMER_NAW W where W.PE_WERKNEMERNUMMER = V.FFV_MASTER)";
    break;
  default:
    sql = std::string(kValueColumns) + " from TBL_FREEGROUPORIGIN O" + kValueJoins +
          " where O.FGO_TYPE = :TYPE and O.FGO_ORIGIN = :ORIGIN and 1 = 0";
    break;
  }
  qryFreeFields->SQL()->SetText(sql + kOrder);
  qryFreeFields->ParamByName("ORIGIN")->SetAsInteger(Origin);
  qryFreeFields->ParamByName("TYPE")->SetAsInteger(TypeId);
}

void TdmFreeFieldReportData::AddFieldColumns() {
  if (!qryFreeFields->Active()) qryFreeFields->Open();
  if (!FColumnsAdded) {
    std::vector<std::pair<std::string, std::string>> added;
    for (qryFreeFields->First(); !qryFreeFields->Eof(); qryFreeFields->Next()) {
      const std::string label = qryFreeFields->FieldByName("FF_NAME")->AsString();
      const std::string name = CleanColumnName(label, qryFreeFields->FieldByName("FF_ID")->AsInteger());
      if (kbmFreeFields->FieldDefs().IndexOf(name) >= 0) continue;
      kbmFreeFields->FieldDefs().Add(name, ftString, 255);
      added.emplace_back(name, label);
    }
    kbmFreeFields->CreateTable();
    for (const auto &[name, label] : added) kbmFreeFields->FieldByName(name)->SetDisplayLabel(label);
    kbmFreeFields->FieldByName("ID")->SetDisplayLabel(tl::db::TranslateTextVia("Nummer"));
    kbmFreeFields->FieldByName("GROUP")->SetDisplayLabel(tl::db::TranslateTextVia("Groep"));
    kbmFreeFields->FieldByName("GROUPID")->SetDisplayLabel(tl::db::TranslateTextVia("GroepID"));
    FColumnsAdded = true;
  }
  if (!kbmFreeFields->Active()) kbmFreeFields->Open();
}

void TdmFreeFieldReportData::FillRows() {
  if (!kbmFreeFields->Active()) throw Exception("Memory Table Not Opened");
  if (!qryFreeFields->Active()) throw Exception("Memory Table Not Adjusted");
  kbmFreeFields->DisableControls();
  int lastMaster = 0, lastGroup = 0, lastOccurrence = 0;
  bool any = false;
  try {
    for (qryFreeFields->First(); !qryFreeFields->Eof(); qryFreeFields->Next()) {
      const std::string column = CleanColumnName(qryFreeFields->FieldByName("FF_NAME")->AsString(),
                                                 qryFreeFields->FieldByName("FF_ID")->AsInteger());
      const int master = qryFreeFields->FieldByName("FFV_MASTER")->AsInteger();
      const int group = qryFreeFields->FieldByName("FG_ID")->AsInteger();
      const int occurrence = qryFreeFields->FieldByName("FFV_GROUP")->AsInteger();
      const std::string value = qryFreeFields->FieldByName("FFV_VALUE")->AsString();
      const std::string groupName = qryFreeFields->FieldByName("FG_NAME")->AsString();
      const std::string name = ItemName(master);
      if (name.empty()) continue;
      if (any && master == lastMaster && group == lastGroup && occurrence == lastOccurrence) {
        kbmFreeFields->Edit();
      } else {
        const int rows = kbmFreeFields->RecordCount();
        kbmFreeFields->Append();
        kbmFreeFields->FieldByName("ID")->SetAsInteger(rows + 1);
        kbmFreeFields->FieldByName("GROUP")->SetAsString(groupName);
        kbmFreeFields->FieldByName("GROUPID")->SetAsInteger(group);
        kbmFreeFields->FieldByName("ITEM")->SetAsString(name);
        kbmFreeFields->FieldByName("REL_ID")->SetAsInteger(master);
        kbmFreeFields->FieldByName("Sel")->SetAsString("T");
      }
      std::string shown = value;
      if (value == "T") shown = tl::db::TranslateTextVia("Ja");
      else if (value == "F") shown = tl::db::TranslateTextVia("Nee");
      kbmFreeFields->FieldByName(column)->SetAsString(shown);
      kbmFreeFields->Post();
      lastMaster = master;
      lastGroup = group;
      lastOccurrence = occurrence;
      any = true;
    }
  } catch (...) {
    kbmFreeFields->EnableControls();
    throw;
  }
  kbmFreeFields->EnableControls();
  kbmFreeFields->First();
}

std::string TdmFreeFieldReportData::ContactPersonName(int Master) {
  auto q = NewQuery();
  q->SQL()->SetText("select PE_INITIALEN, PE_VOORNAAM, PE_VOORVOEGSELS, PE_NAAM from VW_CONTACTPERSONEN "
                    "where REL_ID = :M and REL_KIND_ID = -1");
  q->ParamByName("M")->SetAsInteger(Master);
  q->Open();
  if (q->Eof()) return "";
  std::string name = q->FieldByName("PE_INITIALEN")->AsString();
  if (const std::string first = q->FieldByName("PE_VOORNAAM")->AsString(); !first.empty())
    name += " (" + first + ") ";
  if (const std::string prefixes = q->FieldByName("PE_VOORVOEGSELS")->AsString(); !prefixes.empty())
    name += prefixes + " ";
  return name + q->FieldByName("PE_NAAM")->AsString();
}

std::string TdmFreeFieldReportData::EmployeeName(const std::string &By, int Key) {
  auto q = NewQuery();
  q->SQL()->SetText("select R.CN_FIRSTNAME, R.CN_LASTNAME, W.PE_VOORVOEGSELS from VW_RELATION R join "
                    "TBL_WERKNEMER_NAW W on W.PE_REL_ID = R.REL_ID and R.REL_KIND_ID = 13 where " +
                    std::string(By == "REL_ID" ? "R.REL_ID" : "W.PE_WERKNEMERNUMMER") + " = :K");
  q->ParamByName("K")->SetAsInteger(Key);
  q->Open();
  if (q->Eof()) return "";
  std::string name = q->FieldByName("CN_FIRSTNAME")->AsString() + " ";
  if (const std::string prefixes = q->FieldByName("PE_VOORVOEGSELS")->AsString(); !prefixes.empty())
    name += prefixes + " ";
  return name + q->FieldByName("CN_LASTNAME")->AsString();
}

std::string TdmFreeFieldReportData::ItemName(int Master) {
  auto text = [](const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); };
  switch (Origin) {
  case 1: {
    if (TField *type = qryFreeFields->FindField("DS_DESCRIPTION_1"); type && qryFreeFields->Active())
      kbmFreeFields->FieldByName("ITEM")->SetDisplayLabel(type->AsString());
    if (TypeId == -1) return ContactPersonName(Master);
    if (TypeId == 13) return EmployeeName("REL_ID", Master);
    return text(SelectSingleValue("select CN_LASTNAME from VW_RELATION where REL_ID = :M", {{"M", Master}}));
  }
  case 2:
    return text(SelectSingleValue("select CON_DESCRIPTION from TBL_CONTRACT where CON_ID = :M", {{"M", Master}}));
  case 3:
    return text(SelectSingleValue("select B.AB_DESCRIPTION from TBL_AUTO_AFSCHRIJVING AF join TBL_AUTO_BOEKING B on "
                                  "B.AB_ID = AF.AF_AUTOBOEKING_ID and B.AB_KIND = 3 where AF.AF_ID = :M",
                                  {{"M", Master}}));
  case 4:
    return EmployeeName("REL_ID", Master);
  case 5:
    return EmployeeName("PE_WERKNEMERNUMMER", Master);
  default:
    return "";
  }
}

// how: 1 mark every row, 0 unmark every row, -1 swap each row's mark.
void TdmFreeFieldReportData::Mark(int how) {
  if (!kbmFreeFields->Active()) return;
  const int current = kbmFreeFields->RecordIndex();
  kbmFreeFields->DisableControls();
  for (kbmFreeFields->First(); !kbmFreeFields->Eof(); kbmFreeFields->Next()) {
    const bool marked = kbmFreeFields->FieldByName("Sel")->AsString() == "T";
    const bool now = how == 1 || (how == -1 && !marked);
    kbmFreeFields->Edit();
    kbmFreeFields->FieldByName("Sel")->SetAsString(now ? "T" : "F");
    kbmFreeFields->Post();
  }
  if (current >= 0) kbmFreeFields->SetRecordIndex(current);
  kbmFreeFields->EnableControls();
}

void TdmFreeFieldReportData::SelectAll() { Mark(1); }
void TdmFreeFieldReportData::SelectNone() { Mark(0); }
void TdmFreeFieldReportData::InvertSelection() { Mark(-1); }

// ---------------------------------------------------------------- saved filters

std::string TdmFreeFieldFilter::FilterNames(int Origin) {
  auto q = NewQuery();
  q->SQL()->SetText("select FFF_NAME from TBL_FREEFIELD_FILTERS where FFF_REL_TYPE = :O");
  q->ParamByName("O")->SetAsInteger(Origin);
  q->Open();
  std::string out;
  for (; !q->Eof(); q->Next()) out += q->Fields()[0]->AsString() + "\n";
  return out;
}

void TdmFreeFieldFilter::LoadFilter(const std::string &Name, int Origin, TStream &Stream) {
  auto q = NewQuery();
  q->SQL()->SetText("select FFF_VALUE from TBL_FREEFIELD_FILTERS where FFF_NAME = :N and FFF_REL_TYPE = :O");
  q->ParamByName("N")->SetAsString(Name);
  q->ParamByName("O")->SetAsInteger(Origin);
  q->Open();
  if (q->Eof()) return;
  const std::string bytes = q->Fields()[0]->AsString();
  Stream.WriteString(bytes);
  Stream.SetPosition(0);
}

void TdmFreeFieldFilter::SaveFilter(const std::string &Name, int Origin, TStream &Stream) {
  Stream.SetPosition(0);
  const std::string bytes = Stream.ReadRest();
  const Variant id = SelectSingleValue("select first 1 FFF_ID from TBL_FREEFIELD_FILTERS where FFF_REL_TYPE = :O and "
                                       "FFF_NAME = :N",
                                       {{"O", Origin}, {"N", Name}});
  auto q = NewQuery();
  if (id.IsNullOrEmpty()) {
    q->SQL()->SetText("insert into TBL_FREEFIELD_FILTERS (FFF_ID, FFF_NAME, FFF_VALUE, FFF_REL_TYPE) values "
                      "(gen_id(GN_FREEFIELD_FILTERS, 1), :FFF_NAME, :FFF_VALUE, :FFF_REL_TYPE)");
  } else {
    q->SQL()->SetText("update TBL_FREEFIELD_FILTERS set FFF_NAME = :FFF_NAME, FFF_VALUE = :FFF_VALUE, "
                      "FFF_REL_TYPE = :FFF_REL_TYPE where FFF_ID = :FFF_ID");
    q->ParamByName("FFF_ID")->SetAsInteger(id.AsInteger());
  }
  q->ParamByName("FFF_NAME")->SetAsString(Name);
  q->ParamByName("FFF_VALUE")->SetAsBlob(bytes);
  q->ParamByName("FFF_REL_TYPE")->SetAsInteger(Origin);
  q->ExecSQL();
}

void TdmFreeFieldFilter::DeleteFilter(const std::string &Name, int Origin) {
  auto q = NewQuery();
  q->SQL()->SetText("delete from TBL_FREEFIELD_FILTERS where FFF_NAME = :N and FFF_REL_TYPE = :O");
  q->ParamByName("N")->SetAsString(Name);
  q->ParamByName("O")->SetAsInteger(Origin);
  q->ExecSQL();
}
