#include "ui/freefields/DM_VrijeVeldenEnSchermenBeheer.h"
#include "ui/freefields/FreeFieldStatements.h"

#include <algorithm>
#include <cctype>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "platform/rtl/SysUtils.h"
#include "ui/freefields/un_FreeFields.h"

TL_IMPLEMENT_COMPONENT(TdmVrijeVeldenEnSchermenBeheer, TDMQuorvanel)

namespace tl::freefields {

void ReplaceInStatement(TUniQvQuery *q, const std::string &what, const std::string &with) {
  std::string text = q->SQL()->Text();
  const std::string upperWhat = UpperCase(what);
  std::string upper = UpperCase(text);
  size_t pos = 0;
  while ((pos = upper.find(upperWhat, pos)) != std::string::npos) {
    text.replace(pos, what.size(), with);
    upper.replace(pos, what.size(), UpperCase(with));
    pos += with.size();
  }
  q->SQL()->SetText(text);
}

namespace {


TDataSource *Source(TDMQuorvanel *dm, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(dm);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}

struct FieldSpec {
  const char *Name;
  TFieldType Type;
  int Size;
};

TQvkbmMemTable *MemTable(TDMQuorvanel *dm, const char *name, std::initializer_list<FieldSpec> fields) {
  auto *t = new TQvkbmMemTable(dm);
  t->SetName(name);
  for (const auto &f : fields) t->FieldDefs().Add(f.Name, f.Type, f.Size);
  t->CreateTable();
  return t;
}

// The fields of a group with a record's values: the field statements of the item tree. Every
// join is a left join, so that the optional-group pass can turn them all into inner joins.
std::string ItemFieldsSQL(bool byRecord) {
  return std::string("select F.FF_ID as ID, F.FF_NAME as NAME, F.FF_TYPE as KIND, V.FFV_VALUE as WAARDE, "
                     "V.FFV_ID as VALUEID, V.FFV_REMARK as REMARK, V.FFV_GROUP "
                     "from TBL_FREEFIELDGROUP L "
                     "left join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID "
                     "left join TBL_FREEFIELDVALUE V on V.FFV_FREEFIELD_ID = F.FF_ID and V.FFV_MASTER = :MASTER "
                     "and V.FFV_STANDARD = \"F\"") +
         (byRecord ? " and V.FFV_GROUP = :GROEP" : "") +
         " where L.FFG_FREEGROUP_ID = :ID and F.FF_ID is not null" +
         (byRecord ? " order by L.FFG_ORDER" : " order by V.FFV_GROUP, L.FFG_ORDER");
}

// Groups of a type with the master's values, one row per group name (and record).
std::string ItemGroupsSQL(const char *standard, const char *record, bool perRecord, const char *valueJoin,
                          const char *condition) {
  std::string sql = "select min(G.FG_ID) as ID, G.FG_NAME as NAME, \"KIND\" as KIND, ";
  if (perRecord) sql += "V.FFV_GROUP as GROEP, ";
  sql += "max(O.FGO_ORDER) as FGO_ORDER from TBL_FREEGROUPORIGIN O "
         "join TBL_FREEGROUP G on G.FG_ID = O.FGO_FREEGROUP_ID "
         "join TBL_FREEFIELDGROUP L on L.FFG_FREEGROUP_ID = G.FG_ID "
         "join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID ";
  sql += std::string(valueJoin) +
         " TBL_FREEFIELDVALUE V on V.FFV_FREEFIELD_ID = F.FF_ID and V.FFV_MASTER = :MASTER and V.FFV_STANDARD = \"F\" "
         "where O.FGO_TYPE = :TYPEID and O.FGO_ORIGIN = :ORIGINID and O.FGO_STANDARD = \"" +
         standard + "\" and G.FG_RECORD = \"" + record + "\"" + condition;
  sql += perRecord ? " group by G.FG_NAME, V.FFV_GROUP order by 5, 4" : " group by G.FG_NAME order by 4";
  return sql;
}

std::string Lines(const std::vector<std::string> &items) {
  std::string out;
  for (const auto &s : items) out += s + "\n";
  return out;
}

} // namespace
} // namespace tl::freefields

using tl::freefields::MemTable;
using tl::freefields::Source;
using tl::freefields::Statement;

TdmVrijeVeldenEnSchermenBeheer::TdmVrijeVeldenEnSchermenBeheer(TComponent *owner) : TDMQuorvanel(owner) {
  // ---- memory tables
  kbmFieldGroup = MemTable(this, "kbmFieldGroup",
                           {{"FF_ID", ftInteger, 0}, {"ORDER", ftInteger, 0}, {"FF_NAME", ftString, 100},
                            {"Kind", ftString, 50}, {"FF_TYPE", ftInteger, 0}});
  kbmAllFields = MemTable(this, "kbmAllFields",
                          {{"FF_ID", ftInteger, 0}, {"FF_NAME", ftString, 100}, {"FF_TYPE", ftInteger, 0},
                           {"Kind", ftString, 50}});
  kbmModuleGroupField = MemTable(this, "kbmModuleGroupField",
                                 {{"FG_ID", ftInteger, 0}, {"FG_NAME", ftString, 100}, {"Order", ftInteger, 0},
                                  {"CHECKED", ftString, 1}});
  kbmGroups = MemTable(this, "kbmGroups", {{"FG_ID", ftInteger, 0}, {"FG_NAME", ftString, 100}});
  kbmTreeView = MemTable(this, "kbmTreeView",
                         {{"ID", ftInteger, 0}, {"Omschrijving", ftString, 255}, {"Type", ftString, 255},
                          {"ParentID", ftInteger, 0}, {"RecId", ftInteger, 0}, {"KindID", ftInteger, 0}});
  kbmFreeFieldAtItem = MemTable(this, "kbmFreeFieldAtItem",
                                {{"ID", ftInteger, 0}, {"Omschrijving", ftString, 255}, {"Type", ftString, 255},
                                 {"ParentID", ftInteger, 0}, {"RecId", ftInteger, 0}, {"Value", ftString, 255},
                                 {"KindID", ftInteger, 0}, {"ValueID", ftInteger, 0}, {"Remark", ftString, 255},
                                 {"Memo", ftMemo, 0}, {"Group", ftInteger, 0}});
  dsFieldGroup = Source(this, "dsFieldGroup", kbmFieldGroup);
  dsAllFields = Source(this, "dsAllFields", kbmAllFields);
  dsModuleGroupField = Source(this, "dsModuleGroupField", kbmModuleGroupField);
  dsGroups = Source(this, "dsGroups", kbmGroups);
  dsTreeView = Source(this, "dsTreeView", kbmTreeView);
  dsFreeFieldAtItem = Source(this, "dsFreeFieldAtItem", kbmFreeFieldAtItem);

  // ---- fields and groups
  qryLoadAllFields = Statement(this, "qryLoadAllFields",
                               "select FF_ID, FF_NAME, FF_TYPE, FF_IDENT from TBL_FREEFIELD order by FF_NAME");
  dsLoadAllFields = Source(this, "dsLoadAllFields", qryLoadAllFields);
  qryLoadFieldValues = Statement(this, "qryLoadFieldValues",
                                 "select FFV_ID, FFV_VALUE, FFV_REMARK, FFV_FREEFIELD_ID from TBL_FREEFIELDVALUE "
                                 "where FFV_FREEFIELD_ID = :FF_ID and FFV_STANDARD = \"T\" order by FFV_ID");
  qryLoadStamLijst = Statement(this, "qryLoadStamLijst",
                               "select DS_ID as FFV_ID, DS_DESCRIPTION as FFV_VALUE from TBL_DESCRIPTIONS "
                               "where DS_GROUP = :FF_IDENT order by DS_ID");
  qryLoadTblSelections = Statement(this, "qryLoadTblSelections", "");
  qryLoadGroups = Statement(this, "qryLoadGroups", "select FG_ID, FG_NAME, FG_RECORD from TBL_FREEGROUP order by FG_NAME");
  dsLoadGroups = Source(this, "dsLoadGroups", qryLoadGroups);
  qryLoadGroupFields = Statement(this, "qryLoadGroupFields",
                                 "select L.FFG_ID, L.FFG_ORDER, F.FF_ID, F.FF_NAME, F.FF_TYPE, F.FF_IDENT "
                                 "from TBL_FREEFIELDGROUP L join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID "
                                 "where L.FFG_FREEGROUP_ID = :FG_ID order by L.FFG_ORDER");
  qryLoadFieldValues->SetDatasource(dsLoadAllFields);
  qryLoadStamLijst->SetDatasource(dsLoadAllFields);
  qryLoadGroupFields->SetDatasource(dsLoadGroups);

  // ---- the administration tree
  qryTreeOrigin = Statement(this, "qryTreeOrigin",
                            "select min(O.FGO_ID) as ID, T.DS_DESCRIPTION as NAME, C.DS_DESCRIPTION as KIND, "
                            "O.FGO_TYPE as TYPEID, O.FGO_ORIGIN as ORIGINID from TBL_FREEGROUPORIGIN O "
                            "join TBL_DESCRIPTIONS C on C.DS_GROUP = \"FFC\" and C.DS_VALUE = O.FGO_ORIGIN "
                            "join TBL_DESCRIPTIONS T on T.DS_GROUP = C.DS_FIELDNAME and T.DS_VALUE = O.FGO_TYPE "
                            "group by T.DS_DESCRIPTION, C.DS_DESCRIPTION, O.FGO_TYPE, O.FGO_ORIGIN order by 5, 4");
  dsTreeOrigin = Source(this, "dsTreeOrigin", qryTreeOrigin);
  qryActivaVrijeVelden = Statement(this, "qryActivaVrijeVelden",
                                   "select min(O.FGO_ID) as ID, B.AB_DESCRIPTION as NAME, C.DS_DESCRIPTION as KIND, "
                                   "B.AB_ID as TYPEID, 3 as ORIGINID from TBL_AUTO_BOEKING B "
                                   "join TBL_FREEGROUPORIGIN O on O.FGO_ORIGIN = 3 and O.FGO_TYPE = B.AB_ID "
                                   "left join TBL_DESCRIPTIONS C on C.DS_GROUP = \"FFC\" and C.DS_VALUE = 3 "
                                   "where B.AB_KIND = 1 group by B.AB_DESCRIPTION, C.DS_DESCRIPTION, B.AB_ID "
                                   "order by 4");
  dsActivaVrijeVelden = Source(this, "dsActivaVrijeVelden", qryActivaVrijeVelden);
  qrySoortLonerVrijeVelden = Statement(this, "qrySoortLonerVrijeVelden",
                                       "select min(O.FGO_ID) as ID, S.SL_OMSCHRIJVING as NAME, C.DS_DESCRIPTION as KIND, "
                                       "S.SL_KODE_SOORT_LONER as TYPEID, 4 as ORIGINID from TBL_WERKNEMER_SOORT_LONER S "
                                       "join TBL_FREEGROUPORIGIN O on O.FGO_ORIGIN = 4 and O.FGO_TYPE = "
                                       "S.SL_KODE_SOORT_LONER "
                                       "left join TBL_DESCRIPTIONS C on C.DS_GROUP = \"FFC\" and C.DS_VALUE = 4 "
                                       "group by S.SL_OMSCHRIJVING, C.DS_DESCRIPTION, S.SL_KODE_SOORT_LONER order by 4");
  dsSoortLonerVrijeVelden = Source(this, "dsSoortLonerVrijeVelden", qrySoortLonerVrijeVelden);
  qryTreeGroups = Statement(this, "qryTreeGroups",
                            "select G.FG_ID as ID, G.FG_NAME as NAME, \"KIND\" as KIND from TBL_FREEGROUPORIGIN O "
                            "join TBL_FREEGROUP G on G.FG_ID = O.FGO_FREEGROUP_ID "
                            "where O.FGO_TYPE = :TYPEID and O.FGO_ORIGIN = :ORIGINID order by O.FGO_ORDER");
  dsTreeGroups = Source(this, "dsTreeGroups", qryTreeGroups);
  qryTreeGroups->SetDatasource(dsTreeOrigin);
  qryTreeFields = Statement(this, "qryTreeFields",
                            "select F.FF_ID as ID, F.FF_NAME as NAME, F.FF_TYPE as KIND from TBL_FREEFIELDGROUP L "
                            "join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID where L.FFG_FREEGROUP_ID = :ID "
                            "order by L.FFG_ORDER");
  qryTreeFields->SetDatasource(dsTreeGroups);

  // ---- the item tree
  qryFreeFieldAtItemTreeGroup = Statement(this, "qryFreeFieldAtItemTreeGroup",
                                          "select G.FG_ID as ID, G.FG_NAME as NAME, \"KIND\" as KIND, O.FGO_ORDER "
                                          "from TBL_FREEGROUPORIGIN O join TBL_FREEGROUP G on G.FG_ID = "
                                          "O.FGO_FREEGROUP_ID where O.FGO_TYPE = :TYPEID and O.FGO_ORIGIN = :ORIGINID "
                                          "and O.FGO_STANDARD = \"T\" and G.FG_RECORD = \"F\" order by O.FGO_ORDER");
  dsFreeFieldAtItemTreeGroup = Source(this, "dsFreeFieldAtItemTreeGroup", qryFreeFieldAtItemTreeGroup);
  qryFreeFieldAtItemTreeField = Statement(this, "qryFreeFieldAtItemTreeField", tl::freefields::ItemFieldsSQL(false));
  qryTreeGroupNoDefault =
      Statement(this, "qryTreeGroupNoDefault", tl::freefields::ItemGroupsSQL("F", "F", false, "join", ""));
  dsTreeGroupNoDefault = Source(this, "dsTreeGroupNoDefault", qryTreeGroupNoDefault);
  qryNoStandardIsRecord =
      Statement(this, "qryNoStandardIsRecord", tl::freefields::ItemGroupsSQL("F", "T", true, "join", ""));
  dsNoStandardIsRecord = Source(this, "dsNoStandardIsRecord", qryNoStandardIsRecord);
  qryNoStandardIsRecordFields = Statement(this, "qryNoStandardIsRecordFields", tl::freefields::ItemFieldsSQL(true));
  qryNoStandardIsRecordFields->SetDatasource(dsNoStandardIsRecord);
  qryIsStandardIsRecord = Statement(this, "qryIsStandardIsRecord",
                                    tl::freefields::ItemGroupsSQL("T", "T", true, "left join",
                                                                  " and FFV_Value is not null"));
  dsIsStandardIsRecord = Source(this, "dsIsStandardIsRecord", qryIsStandardIsRecord);
  qryIsStandardIsRecordFields = Statement(this, "qryIsStandardIsRecordFields", tl::freefields::ItemFieldsSQL(true));
  qryIsStandardIsRecordFields->SetDatasource(dsIsStandardIsRecord);
  qryCheckStandardRecord =
      Statement(this, "qryCheckStandardRecord", tl::freefields::ItemGroupsSQL("T", "T", true, "left join", ""));

  // ---- checks and lookups
  qryGroupOriginCombinationExists = Statement(this, "qryGroupOriginCombinationExists",
                                              "select count(*) from TBL_FREEGROUPORIGIN where FGO_TYPE = :FGO_TYPE "
                                              "and FGO_ORIGIN = :FGO_ORIGIN");
  qryGetAllFieldsAtGroupOrigin = Statement(this, "qryGetAllFieldsAtGroupOrigin",
                                           "select distinct F.FF_ID as ID, F.FF_NAME as NAAM from TBL_FREEGROUPORIGIN O "
                                           "join TBL_FREEFIELDGROUP L on L.FFG_FREEGROUP_ID = O.FGO_FREEGROUP_ID "
                                           "join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID "
                                           "where O.FGO_TYPE = :FGO_TYPE order by 1");
  qryGetAllGroupsAtGroupOrigin = Statement(this, "qryGetAllGroupsAtGroupOrigin",
                                           "select distinct G.FG_ID as ID, G.FG_NAME as NAAM from TBL_FREEGROUPORIGIN O "
                                           "join TBL_FREEGROUP G on G.FG_ID = O.FGO_FREEGROUP_ID "
                                           "where O.FGO_TYPE = :FGO_TYPE order by 1");
  qryGetVeldBijComponenten = Statement(this, "qryGetVeldBijComponenten",
                                       "select C.FFF_ID, C.FFF_FREEFORM_ID, C.FFF_FREEFIELD_ID, C.FFF_COMPONENT, F.FF_NAME "
                                       "from TBL_FREEFORMFIELDS C left join TBL_FREEFIELD F on F.FF_ID = "
                                       "C.FFF_FREEFIELD_ID where C.FFF_FREEFORM_ID = :FFF_FREEFORM_ID order by C.FFF_ID");
  qryGetGroupAtComp = Statement(this, "qryGetGroupAtComp",
                                "select C.FFF_FREEFIELD_ID from TBL_FREEFORMFIELDS C join TBL_FREEFORMS M on M.FF_ID = "
                                "C.FFF_FREEFORM_ID where C.FFF_COMPONENT = :FFF_COMPONENT and M.FF_ORIGIN = :FF_ORIGIN "
                                "and M.FF_TYPE = :FF_TYPE");
  qryGetMaxGroepBijVeld = Statement(this, "qryGetMaxGroepBijVeld",
                                    "select max(V.FFV_GROUP) from TBL_FREEFIELDVALUE V join TBL_FREEFIELDGROUP L on "
                                    "L.FFG_FREEFIELD_ID = V.FFV_FREEFIELD_ID where L.FFG_FREEGROUP_ID = :FG_ID "
                                    "and V.FFV_MASTER = :MASTER and V.FFV_STANDARD = \"F\"");
  qryFieldHasValue = Statement(this, "qryFieldHasValue",
                               "select count(*) from TBL_FREEFIELDVALUE where FFV_FREEFIELD_ID = :FF_ID "
                               "and FFV_STANDARD <> \"T\"");
  qryOriginHasValue = Statement(this, "qryOriginHasValue",
                                "select count(*) from TBL_FREEGROUPORIGIN O join TBL_FREEFIELDGROUP L on "
                                "L.FFG_FREEGROUP_ID = O.FGO_FREEGROUP_ID join TBL_FREEFIELDVALUE V on "
                                "V.FFV_FREEFIELD_ID = L.FFG_FREEFIELD_ID and V.FFV_STANDARD = \"F\" "
                                "join TBL_RELATIONS R on R.REL_ID = V.FFV_MASTER and R.REL_KIND_ID = :FGO_TYPE "
                                "where O.FGO_TYPE = :FGO_TYPE and O.FGO_ORIGIN = :FGO_ORIGIN");
  qryGroupInOriginHasValue = Statement(this, "qryGroupInOriginHasValue",
                                       "select count(*) from TBL_FREEGROUPORIGIN O join TBL_FREEFIELDGROUP L on "
                                       "L.FFG_FREEGROUP_ID = O.FGO_FREEGROUP_ID join TBL_FREEFIELDVALUE V on "
                                       "V.FFV_FREEFIELD_ID = L.FFG_FREEFIELD_ID and V.FFV_STANDARD = \"F\" "
                                       "join TBL_RELATIONS R on R.REL_ID = V.FFV_MASTER and R.REL_KIND_ID = :FGO_TYPE "
                                       "where O.FGO_TYPE = :FGO_TYPE and O.FGO_ORIGIN = :FGO_ORIGIN "
                                       "and O.FGO_FREEGROUP_ID = :FGO_FREEGROUP_ID");
  qryRecordLoading = Statement(this, "qryRecordLoading",
                               "select L.FFG_ORDER, F.FF_ID, F.FF_NAME, F.FF_TYPE, V.FFV_ID, V.FFV_VALUE, V.FFV_GROUP "
                               "from TBL_FREEFIELDGROUP L join TBL_FREEFIELD F on F.FF_ID = L.FFG_FREEFIELD_ID "
                               "join TBL_FREEFIELDVALUE V on V.FFV_FREEFIELD_ID = F.FF_ID and V.FFV_MASTER = :MASTER "
                               "and V.FFV_STANDARD = \"F\" where L.FFG_FREEGROUP_ID = :FG_ID "
                               "order by V.FFV_GROUP, L.FFG_ORDER");
  // Only the group's own fields: the record number alone also matches other values of the master.
  qryDeleteGroupAtValues = Statement(this, "qryDeleteGroupAtValues",
                                     "delete from TBL_FREEFIELDVALUE where FFV_MASTER = :MASTER and FFV_GROUP = :GROEP "
                                     "and FFV_STANDARD = \"F\" and FFV_FREEFIELD_ID in (select FFG_FREEFIELD_ID from "
                                     "TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = :FG_ID)");
  OnCreate = [this](TObject *) { DataModuleCreate(); };
  OnDestroy = [this](TObject *) { DataModuleDestroy(); };
}

TdmVrijeVeldenEnSchermenBeheer::~TdmVrijeVeldenEnSchermenBeheer() = default;

void TdmVrijeVeldenEnSchermenBeheer::DataModuleCreate() {
  SelectionReferences.Clear();
  for (const char *r : {"MAG", "R", "H", "CN", "ADR", "UN", "FN", "DEB", "CRED", "PROJ", "CON", "A", "PERIODE",
                        "AU", "TEL", "WNM", "UITZ", "LEVER", "BETVW", "VERZ", "BTM", "RAY", "DIS", "HND", "OPLD",
                        "DIPL"})
    SelectionReferences.Add(r);
}

void TdmVrijeVeldenEnSchermenBeheer::DataModuleDestroy() { SelectionReferences.Clear(); }

// ---------------------------------------------------------------- checks, lists and lookups

int TdmVrijeVeldenEnSchermenBeheer::CountOf(TUniQvQuery *q) {
  q->Close();
  q->Open();
  const int n = q->Eof() ? 0 : q->Fields()[0]->AsInteger();
  q->Close();
  return n;
}

bool TdmVrijeVeldenEnSchermenBeheer::FieldHasValues(int FieldId) {
  qryFieldHasValue->ParamByName("FF_ID")->SetAsInteger(FieldId);
  return CountOf(qryFieldHasValue) > 0;
}

bool TdmVrijeVeldenEnSchermenBeheer::GroupHasValues() {
  if (!qryLoadGroupFields->Active()) return false;
  qryLoadGroupFields->DisableControls();
  bool found = false;
  for (qryLoadGroupFields->First(); !qryLoadGroupFields->Eof() && !found; qryLoadGroupFields->Next())
    found = FieldHasValues(qryLoadGroupFields->FieldByName("FF_ID")->AsInteger());
  qryLoadGroupFields->EnableControls();
  return found;
}

bool TdmVrijeVeldenEnSchermenBeheer::GroupInOriginHasValue(int GroupId, int TypeId, int Origin) {
  qryGroupInOriginHasValue->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  qryGroupInOriginHasValue->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  qryGroupInOriginHasValue->ParamByName("FGO_FREEGROUP_ID")->SetAsInteger(GroupId);
  return CountOf(qryGroupInOriginHasValue) > 0;
}

bool TdmVrijeVeldenEnSchermenBeheer::OriginHasValue(int GroupOriginId) {
  TFreeFieldGroupOrigin o;
  o.Load(GroupOriginId);
  qryOriginHasValue->ParamByName("FGO_TYPE")->SetAsInteger(o.TypeId);
  qryOriginHasValue->ParamByName("FGO_ORIGIN")->SetAsInteger(o.Origin);
  return CountOf(qryOriginHasValue) > 0;
}

bool TdmVrijeVeldenEnSchermenBeheer::AttachmentsExist(int Origin, int TypeId) {
  qryGroupOriginCombinationExists->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  qryGroupOriginCombinationExists->ParamByName("FGO_ORIGIN")->SetAsInteger(Origin);
  return CountOf(qryGroupOriginCombinationExists) > 0;
}

std::string TdmVrijeVeldenEnSchermenBeheer::GroupFieldIds(int GroupId) {
  auto q = NewQuery();
  q->SQL()->SetText("select FFG_FREEFIELD_ID from TBL_FREEFIELDGROUP where FFG_FREEGROUP_ID = :FG_ID order by FFG_ORDER");
  q->ParamByName("FG_ID")->SetAsInteger(GroupId);
  q->Open();
  std::vector<std::string> ids;
  for (; !q->Eof(); q->Next()) ids.push_back(IntToStr(q->Fields()[0]->AsInteger()));
  return tl::freefields::JoinComma(ids);
}

std::string TdmVrijeVeldenEnSchermenBeheer::FieldIdsAtType(int TypeId) {
  qryGetAllFieldsAtGroupOrigin->Close();
  qryGetAllFieldsAtGroupOrigin->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  qryGetAllFieldsAtGroupOrigin->Open();
  std::vector<std::string> ids;
  for (; !qryGetAllFieldsAtGroupOrigin->Eof(); qryGetAllFieldsAtGroupOrigin->Next())
    ids.push_back(IntToStr(qryGetAllFieldsAtGroupOrigin->FieldByName("ID")->AsInteger()));
  qryGetAllFieldsAtGroupOrigin->Close();
  return tl::freefields::JoinComma(ids);
}

std::string TdmVrijeVeldenEnSchermenBeheer::GroupIdsAtType(int TypeId) {
  qryGetAllGroupsAtGroupOrigin->Close();
  qryGetAllGroupsAtGroupOrigin->ParamByName("FGO_TYPE")->SetAsInteger(TypeId);
  qryGetAllGroupsAtGroupOrigin->Open();
  std::vector<std::string> ids;
  for (; !qryGetAllGroupsAtGroupOrigin->Eof(); qryGetAllGroupsAtGroupOrigin->Next())
    ids.push_back(IntToStr(qryGetAllGroupsAtGroupOrigin->FieldByName("ID")->AsInteger()));
  qryGetAllGroupsAtGroupOrigin->Close();
  return tl::freefields::JoinComma(ids);
}

std::string TdmVrijeVeldenEnSchermenBeheer::StandardValueTexts(int FieldId) {
  // The statement follows the field list; here its parameter is set by hand.
  auto q = NewQuery();
  q->SQL()->Assign(qryLoadFieldValues->SQL());
  q->ParamByName("FF_ID")->SetAsInteger(FieldId);
  q->Open();
  std::vector<std::string> out;
  for (; !q->Eof(); q->Next()) out.push_back(q->FieldByName("FFV_VALUE")->AsString());
  return tl::freefields::Lines(out);
}

std::string TdmVrijeVeldenEnSchermenBeheer::StandardValueRemarks(int FieldId) {
  auto q = NewQuery();
  q->SQL()->Assign(qryLoadFieldValues->SQL());
  q->ParamByName("FF_ID")->SetAsInteger(FieldId);
  q->Open();
  std::vector<std::string> out;
  for (; !q->Eof(); q->Next()) {
    const std::string r = q->FieldByName("FFV_REMARK")->AsString();
    out.push_back(r.empty() ? " " : r);
  }
  return tl::freefields::Lines(out);
}

int TdmVrijeVeldenEnSchermenBeheer::MaxRecordNumber(int Master, int GroupId) {
  qryGetMaxGroepBijVeld->ParamByName("FG_ID")->SetAsInteger(GroupId);
  qryGetMaxGroepBijVeld->ParamByName("MASTER")->SetAsInteger(Master);
  return CountOf(qryGetMaxGroepBijVeld);
}

void TdmVrijeVeldenEnSchermenBeheer::DeleteGroupRecord(int Master, int GroupId, int RecordNumber) {
  qryDeleteGroupAtValues->ParamByName("MASTER")->SetAsInteger(Master);
  qryDeleteGroupAtValues->ParamByName("GROEP")->SetAsInteger(RecordNumber);
  qryDeleteGroupAtValues->ParamByName("FG_ID")->SetAsInteger(GroupId);
  qryDeleteGroupAtValues->ExecSQL();
}

int TdmVrijeVeldenEnSchermenBeheer::FieldOfFormComponent(const std::string &ComponentName, int Origin, int TypeId) {
  qryGetGroupAtComp->ParamByName("FFF_COMPONENT")->SetAsString(ComponentName);
  qryGetGroupAtComp->ParamByName("FF_ORIGIN")->SetAsInteger(Origin);
  qryGetGroupAtComp->ParamByName("FF_TYPE")->SetAsInteger(TypeId);
  return CountOf(qryGetGroupAtComp);
}

void TdmVrijeVeldenEnSchermenBeheer::LoadFormComponents(int FormId, TDataSet *Target) {
  qryGetVeldBijComponenten->Close();
  qryGetVeldBijComponenten->ParamByName("FFF_FREEFORM_ID")->SetAsInteger(FormId);
  qryGetVeldBijComponenten->Open();
  for (; !qryGetVeldBijComponenten->Eof(); qryGetVeldBijComponenten->Next()) {
    const std::string component = qryGetVeldBijComponenten->FieldByName("FFF_COMPONENT")->AsString();
    const int id = qryGetVeldBijComponenten->FieldByName("FFF_FREEFIELD_ID")->AsInteger();
    std::string name;
    if (component.find("vizDBGrid") != std::string::npos) {
      TFreeFieldGroup g;
      g.Load(id);
      name = g.Name;
    } else {
      name = qryGetVeldBijComponenten->FieldByName("FF_NAME")->AsString();
    }
    Target->Append();
    Target->FieldByName("Component")->SetAsString(component);
    Target->FieldByName("ID")->SetAsInteger(id);
    Target->FieldByName("Naam")->SetAsString(name);
    Target->Post();
  }
  qryGetVeldBijComponenten->Close();
}

// ---------------------------------------------------------------- master lists

std::string TdmVrijeVeldenEnSchermenBeheer::MasterListNames() {
  std::vector<std::string> out;
  auto q = NewQuery();
  q->SQL()->SetText("select DG_GROUP_NAME from TBL_DESC_GROUP order by DG_GROUP_NAME");
  q->Open();
  for (; !q->Eof(); q->Next()) out.push_back(q->Fields()[0]->AsString());
  // The references are fixed texts of the program, so they stand in the statement as literals.
  std::string in;
  for (int i = 0; i < SelectionReferences.Count(); ++i)
    in += std::string(i ? ", " : "") + "\"" + SelectionReferences[i] + "\"";
  q->Close();
  q->SQL()->SetText("select distinct SEL_HEADERQUERY from TBL_SELECTIONS where SEL_REFERENCE in (" + in + ")");
  q->Open();
  for (; !q->Eof(); q->Next()) out.push_back(q->Fields()[0]->AsString());
  return tl::freefields::Lines(out);
}

std::string TdmVrijeVeldenEnSchermenBeheer::MasterListIdent(const std::string &Name) {
  Variant v = SelectSingleValue("select first 1 DG_IDENT from TBL_DESC_GROUP where DG_GROUP_NAME = :N", {{"N", Name}});
  if (!v.IsNullOrEmpty()) return v.AsString();
  v = SelectSingleValue("select first 1 SEL_REFERENCE from TBL_SELECTIONS where SEL_HEADERQUERY = :N", {{"N", Name}});
  return v.IsNullOrEmpty() ? "" : v.AsString();
}

std::string TdmVrijeVeldenEnSchermenBeheer::MasterListName(const std::string &Ident) {
  Variant v = SelectSingleValue("select first 1 DG_GROUP_NAME from TBL_DESC_GROUP where DG_IDENT = :I", {{"I", Ident}});
  if (!v.IsNullOrEmpty()) return v.AsString();
  v = SelectSingleValue("select first 1 SEL_HEADERQUERY from TBL_SELECTIONS where SEL_REFERENCE = :I", {{"I", Ident}});
  return v.IsNullOrEmpty() ? "" : v.AsString();
}

std::string TdmVrijeVeldenEnSchermenBeheer::MasterListValues(const std::string &Ident) {
  std::vector<std::string> out;
  auto q = NewQuery();
  q->SQL()->SetText("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = :I");
  q->ParamByName("I")->SetAsString(Ident);
  q->Open();
  for (; !q->Eof(); q->Next()) out.push_back(q->Fields()[0]->AsString());
  q->Close();
  q->SQL()->SetText("select SEL_HEADERQUERY from TBL_SELECTIONS where SEL_REFERENCE = :I");
  q->ParamByName("I")->SetAsString(Ident);
  q->Open();
  for (; !q->Eof(); q->Next()) out.push_back(q->Fields()[0]->AsString());
  return tl::freefields::Lines(out);
}

// ---------------------------------------------------------------- trees

void TdmVrijeVeldenEnSchermenBeheer::qryLoadAllFieldsCalcFields(TDataSet *DataSet) {
  TField *kind = DataSet->FindField("Kind");
  TField *type = DataSet->FindField("FF_TYPE");
  if (kind && type) kind->SetAsString(FreeFieldKindText(type->AsInteger()));
}

TDataSet *TdmVrijeVeldenEnSchermenBeheer::FindDetailDataSet(TDataSet *Source) {
  TDataSource *shows = nullptr;
  for (TComponent *c : ComponentList())
    if (auto *ds = dynamic_cast<TDataSource *>(c); ds && ds->DataSet() == Source) {
      shows = ds;
      break;
    }
  if (!shows) return nullptr;
  for (TComponent *c : ComponentList())
    if (auto *q = dynamic_cast<TUniQvQuery *>(c); q && q->Datasource() == shows) return q;
  return nullptr;
}

bool TdmVrijeVeldenEnSchermenBeheer::IsItemFieldStatement(TDataSet *Source) const {
  return Source == qryFreeFieldAtItemTreeField || Source == qryNoStandardIsRecordFields ||
         Source == qryIsStandardIsRecordFields;
}

void TdmVrijeVeldenEnSchermenBeheer::BuildTree(int ParentRecId, TDataSet *Source, TDataSet *Target) {
  const bool itemTree = Target == kbmFreeFieldAtItem && IsItemFieldStatement(Source);
  TDataSet *detail = FindDetailDataSet(Source);
  for (Source->First(); !Source->Eof(); Source->Next()) {
    Target->Append();
    ++NodeCounter;
    const int recId = NodeCounter;
    Target->FieldByName("RecId")->SetAsInteger(recId);
    Target->FieldByName("ID")->SetAsInteger(Source->FieldByName("ID")->AsInteger());
    Target->FieldByName("ParentID")->SetAsInteger(ParentRecId);
    Target->FieldByName("Omschrijving")->SetAsString(Source->FieldByName("NAME")->AsString());
    const std::string kindText = Trim(Source->FieldByName("KIND")->AsString());
    std::string valueText;
    if (UpperCase(kindText) == "KIND") {
      Target->FieldByName("Type")->SetAsString(tl::db::TranslateTextVia("Veldgroep"));
    } else {
      if (itemTree) {
        Target->FieldByName("Remark")->SetAsString(Source->FieldByName("REMARK")->AsString());
        if (!Source->FieldByName("FFV_GROUP")->IsNull())
          Target->FieldByName("Group")->SetAsInteger(Source->FieldByName("FFV_GROUP")->AsInteger());
        valueText = Source->FieldByName("WAARDE")->AsString();
      }
      int kind = 0;
      if (TryStrToInt(kindText, kind)) {
        Target->FieldByName("Type")->SetAsString(FreeFieldKindText(kind));
        Target->FieldByName("KindID")->SetAsInteger(kind);
        if (itemTree) {
          if (kind == ffkBoolean) {
            const std::string raw = Source->FieldByName("WAARDE")->AsString();
            if (raw == "T") valueText = tl::db::TranslateTextVia("Waar");
            else if (raw == "F") valueText = tl::db::TranslateTextVia("Niet waar");
          }
          const int valueId = Source->FieldByName("VALUEID")->AsInteger();
          if (valueId > 0) {
            TFreeFieldValue v;
            v.Load(valueId);
            if (v.InMemo) {
              const std::string memo = v.MemoLines.Text();
              Target->FieldByName("Memo")->SetAsString(memo);
              valueText = Trim(memo).empty() ? "" : tl::db::TranslateTextVia("(Text)");
            }
          }
          Target->FieldByName("Value")->SetAsString(valueText);
          Target->FieldByName("ValueID")->SetAsInteger(valueId);
        }
      } else {
        Target->FieldByName("Type")->SetAsString(kindText);
      }
    }
    Target->Post();
    if (detail) BuildTree(recId, detail, Target);
  }
  if (ParentRecId == -1) Target->Last();
}

void TdmVrijeVeldenEnSchermenBeheer::BuildAdminTree() {
  kbmTreeView->Close();
  kbmTreeView->Open();
  qryTreeOrigin->Open();
  qryTreeGroups->Open();
  qryTreeFields->Open();
  NodeCounter = 1;
  BuildTree(-1, qryTreeOrigin, kbmTreeView);
  qryTreeFields->Close();
  qryTreeGroups->Close();
  qryTreeOrigin->Close();
  // The fixed-asset groups and the kinds of wage earner are there only in administrations that
  // hold those modules' tables.
  struct Part {
    TUniQvQuery *Query;
    TDataSource *Source;
    const char *Table;
  };
  for (const Part &p : {Part{qryActivaVrijeVelden, dsActivaVrijeVelden, "TBL_AUTO_BOEKING"},
                        Part{qrySoortLonerVrijeVelden, dsSoortLonerVrijeVelden, "TBL_WERKNEMER_SOORT_LONER"}}) {
    if (!TableExists(p.Table)) continue;
    qryTreeGroups->SetDatasource(p.Source);
    p.Query->Open();
    qryTreeGroups->Open();
    qryTreeFields->Open();
    BuildTree(-1, p.Query, kbmTreeView);
    qryTreeFields->Close();
    qryTreeGroups->Close();
    p.Query->Close();
  }
  qryTreeGroups->SetDatasource(dsTreeOrigin);
}

void TdmVrijeVeldenEnSchermenBeheer::BuildItemTree(int TypeId, int Origin, int Master) {
  kbmFreeFieldAtItem->Close();
  kbmFreeFieldAtItem->Open();
  auto setParams = [&](TUniQvQuery *q, bool withType) {
    if (withType) {
      q->ParamByName("TYPEID")->SetAsInteger(TypeId);
      q->ParamByName("ORIGINID")->SetAsInteger(Origin);
    }
    if (TParam *m = q->FindParam("MASTER")) m->SetAsInteger(Master);
  };
  auto *fields = qryFreeFieldAtItemTreeField;

  // 1. Standard groups, every field with or without a value.
  fields->SetDatasource(dsFreeFieldAtItemTreeGroup);
  setParams(qryFreeFieldAtItemTreeGroup, true);
  qryFreeFieldAtItemTreeGroup->Open();
  setParams(fields, false);
  fields->Open();
  NodeCounter = 1;
  BuildTree(-1, qryFreeFieldAtItemTreeGroup, kbmFreeFieldAtItem);
  fields->Close();
  qryFreeFieldAtItemTreeGroup->Close();

  // 2. Optional groups in which the record has values: only the fields that have one.
  setParams(qryTreeGroupNoDefault, true);
  qryTreeGroupNoDefault->Open();
  fields->SetDatasource(dsTreeGroupNoDefault);
  tl::freefields::ReplaceInStatement(fields, "left join", "inner join");
  try {
    setParams(fields, false);
    fields->Open();
    BuildTree(-1, qryTreeGroupNoDefault, kbmFreeFieldAtItem);
  } catch (...) {
    fields->Close();
    tl::freefields::ReplaceInStatement(fields, "inner join", "left join");
    throw;
  }
  fields->Close();
  qryTreeGroupNoDefault->Close();
  tl::freefields::ReplaceInStatement(fields, "inner join", "left join");
  fields->SetDatasource(dsFreeFieldAtItemTreeGroup);

  // 3. Optional record groups: one group node per record.
  setParams(qryNoStandardIsRecord, true);
  qryNoStandardIsRecord->Open();
  setParams(qryNoStandardIsRecordFields, false);
  qryNoStandardIsRecordFields->Open();
  BuildTree(-1, qryNoStandardIsRecord, kbmFreeFieldAtItem);
  qryNoStandardIsRecordFields->Close();
  qryNoStandardIsRecord->Close();

  // 4. Standard record groups; a record without records shows the group once, empty.
  setParams(qryCheckStandardRecord, true);
  qryCheckStandardRecord->Open();
  int rows = 0;
  bool emptyGroup = false;
  for (; !qryCheckStandardRecord->Eof(); qryCheckStandardRecord->Next()) {
    ++rows;
    emptyGroup = qryCheckStandardRecord->FieldByName("GROEP")->IsNull();
  }
  qryCheckStandardRecord->Close();
  const bool showEmpty = rows == 1 && emptyGroup;
  if (showEmpty) tl::freefields::ReplaceInStatement(qryIsStandardIsRecord, "FFV_Value is not null", "FFV_Value is null");
  try {
    setParams(qryIsStandardIsRecord, true);
    qryIsStandardIsRecord->Open();
    setParams(qryIsStandardIsRecordFields, false);
    qryIsStandardIsRecordFields->Open();
    BuildTree(-1, qryIsStandardIsRecord, kbmFreeFieldAtItem);
  } catch (...) {
    qryIsStandardIsRecordFields->Close();
    qryIsStandardIsRecord->Close();
    if (showEmpty) tl::freefields::ReplaceInStatement(qryIsStandardIsRecord, "FFV_Value is null", "FFV_Value is not null");
    throw;
  }
  qryIsStandardIsRecordFields->Close();
  qryIsStandardIsRecord->Close();
  if (showEmpty) tl::freefields::ReplaceInStatement(qryIsStandardIsRecord, "FFV_Value is null", "FFV_Value is not null");
}
