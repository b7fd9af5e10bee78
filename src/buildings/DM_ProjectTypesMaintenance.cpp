#include "buildings/DM_ProjectTypesMaintenance.h"

#include <cmath>

#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_COMPONENT(TdmProjectTypesMaintenance, TDMQuorvanel)
TL_REGISTER_CLASS(TdmProjectTypesMaintenance)

namespace {
using tl::db::ExecWith;
TUniQvQuery *PtQuery(TComponent *owner, const char *name, const char *sql) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}
TDataSource *PtSource(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}
bool NoValue(const Variant &v) { return v.IsNull() || v.IsEmpty(); }
double TwoDecimals(double v) { return std::round(v * 100.0) / 100.0; }
std::string IdList(const std::vector<int> &ids) {
  std::string s;
  for (int id : ids)
    s += (s.empty() ? "" : ",") + std::to_string(id);
  return s.empty() ? "-1" : s;
}
} // namespace

TdmProjectTypesMaintenance::TdmProjectTypesMaintenance(TComponent *owner) : TDMQuorvanel(owner) {
  qryProjectTypes = PtQuery(this, "qryProjectTypes",
                            "select DS_ID, DS_VALUE, DS_DESCRIPTION, DS_PROJECT as DS_PROJ_ID from TBL_DESCRIPTIONS "
                            "where DS_GROUP = 'PROJ_TYPE' order by DS_VALUE");
  dsProjectTypes = PtSource(this, "dsProjectTypes", qryProjectTypes);
  qrySpaces = PtQuery(this, "qrySpaces", "select RS_ID, RS_NAAM, RS_TARGET from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID "
                                         "= :TYPE order by RS_ID");
  dsSpaces = PtSource(this, "dsSpaces", qrySpaces);
  qryElements = PtQuery(this, "qryElements",
                        "select D.THD_ID, D.THD_INQUERY_TEXT, D.THD_WEIGHTING, D.THD_ANSWER_TYPE, I.IQ_STORE_NAME as "
                        "ANSWERTYPE from TBL_DAZ_DEFINITION D left join TBL_INQUERY I on I.IQ_ID = D.THD_ANSWER_TYPE "
                        "where D.THD_GROUP_ID = :KIND order by D.THD_ID");
  dsElements = PtSource(this, "dsElements", qryElements);
  qryProjectTypes->AfterScroll = [this](TDataSet *) { ReloadSpaces(); };
  qrySpaces->AfterScroll = [this](TDataSet *) { ReloadElements(); };
}

int TdmProjectTypesMaintenance::CurrentProjectType() const {
  return qryProjectTypes->Active() && !qryProjectTypes->IsEmpty() ? qryProjectTypes->FieldByName("DS_VALUE")->AsInteger()
                                                                   : -1;
}

int TdmProjectTypesMaintenance::CurrentSpaceKind() const {
  return qrySpaces->Active() && !qrySpaces->IsEmpty() ? qrySpaces->FieldByName("RS_ID")->AsInteger() : -1;
}

int TdmProjectTypesMaintenance::NextProjectTypeCode() {
  try {
    const Variant v = SelectSingleValue("select max(cast(DS_VALUE as integer)) from TBL_DESCRIPTIONS where DS_GROUP = 'PROJ_TYPE'");
    return NoValue(v) ? 0 : v.AsInteger();
  } catch (const Exception &) {
    return -1;
  }
}

void TdmProjectTypesMaintenance::LoadProjectTypes(int code) {
  qryProjectTypes->Close();
  qryProjectTypes->Open();
  if (code >= 0)
    qryProjectTypes->Locate("DS_VALUE", Variant(code));
  ReloadSpaces();
}

void TdmProjectTypesMaintenance::ReloadSpaces() {
  qrySpaces->Close();
  qrySpaces->ParamByName("TYPE")->SetValue(CurrentProjectType());
  qrySpaces->Open();
  ReloadElements();
}

void TdmProjectTypesMaintenance::ReloadElements() {
  qryElements->Close();
  qryElements->ParamByName("KIND")->SetValue(CurrentSpaceKind());
  qryElements->Open();
}

bool TdmProjectTypesMaintenance::InsertProjectType(int code, const std::string &description, int category) {
  try {
    ExecWith(DefaultDatabaseName,
             "insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION, DS_PROJECT) values ('PROJ_TYPE', :V, :D, :C)",
             {{"V", code}, {"D", description}, {"C", category}});
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::UpdateProjectType(int code, const std::string &description, int category) {
  try {
    ExecWith(DefaultDatabaseName,
             "update TBL_DESCRIPTIONS set DS_DESCRIPTION = :D, DS_PROJECT = :C where DS_GROUP = 'PROJ_TYPE' and DS_VALUE = :V",
             {{"V", code}, {"D", description}, {"C", category}});
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::DeleteProjectType(int code) {
  try {
    tl::db::TTransactionScope tx;
    ExecWith(DefaultDatabaseName,
             "delete from TBL_DAZ_DEFINITION where THD_GROUP_ID in (select RS_ID from TBL_RUIMTESOORT where "
             "RS_PROJECTTYPE_ID = :T)",
             {{"T", code}});
    ExecWith(DefaultDatabaseName, "delete from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID = :T", {{"T", code}});
    ExecWith(DefaultDatabaseName, "delete from TBL_DESCRIPTIONS where DS_GROUP = 'PROJ_TYPE' and DS_VALUE = :T",
             {{"T", code}});
    tx.Commit();
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::ProjectTypeInUse(int code) {
  return HasRecords(DefaultDatabaseName, "select first 1 1 from TBL_GEBOUW_NAW where GB_PROJECT_TYPE = " + std::to_string(code)) ||
         SelectSingleValue("select count(*) from TBL_RUIMTES R inner join TBL_RUIMTES_DEFINITION D on D.RM_ID = R.RM_DEF_ID "
                           "inner join TBL_RUIMTESOORT S on S.RS_ID = D.RM_RUIMTEKIND where S.RS_PROJECTTYPE_ID = :T",
                           {{"T", code}})
                 .AsInteger() > 0;
}

int TdmProjectTypesMaintenance::InsertSpaceKind(const std::string &name, int projectType, double target) {
  const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_RUIMTESOORT", 1));
  ExecWith(DefaultDatabaseName,
           "insert into TBL_RUIMTESOORT (RS_ID, RS_NAAM, RS_PROJECTTYPE_ID, RS_TARGET) values (:ID, :N, :T, :G)",
           {{"ID", id}, {"N", name}, {"T", projectType < 0 ? CurrentProjectType() : projectType}, {"G", TwoDecimals(target)}});
  return id;
}

bool TdmProjectTypesMaintenance::UpdateSpaceKind(int id, const std::string &name, double target) {
  try {
    ExecWith(DefaultDatabaseName, "update TBL_RUIMTESOORT set RS_NAAM = :N, RS_TARGET = :G where RS_ID = :ID",
             {{"N", name}, {"G", TwoDecimals(target)}, {"ID", id}});
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::DeleteSpaceKind(int id) {
  try {
    tl::db::TTransactionScope tx;
    ExecWith(DefaultDatabaseName, "delete from TBL_DAZ_DEFINITION where THD_GROUP_ID = :ID", {{"ID", id}});
    ExecWith(DefaultDatabaseName, "delete from TBL_RUIMTESOORT where RS_ID = :ID", {{"ID", id}});
    tx.Commit();
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::SpaceKindInUse(int id) {
  return SelectSingleValue("select count(*) from TBL_RUIMTES R inner join TBL_RUIMTES_DEFINITION D on D.RM_ID = "
                           "R.RM_DEF_ID where D.RM_RUIMTEKIND = :K",
                           {{"K", id}})
             .AsInteger() > 0;
}

int TdmProjectTypesMaintenance::InsertDefinition(const std::string &text, int weight, int kind, int answerType) {
  const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_DAZ_DEFINITION", 1));
  ExecWith(DefaultDatabaseName,
           "insert into TBL_DAZ_DEFINITION (THD_ID, THD_INQUERY_TEXT, THD_GROUP_ID, THD_ANSWER_TYPE, THD_INPUT_ELEMENT, "
           "THD_WEIGHTING) values (:ID, :TX, :K, :A, 1, :W)",
           {{"ID", id}, {"TX", text}, {"K", kind < 0 ? CurrentSpaceKind() : kind}, {"A", answerType}, {"W", weight}});
  return id;
}

bool TdmProjectTypesMaintenance::UpdateDefinition(int id, const std::string &text, int answerType, int weight) {
  try {
    ExecWith(DefaultDatabaseName,
             "update TBL_DAZ_DEFINITION set THD_INQUERY_TEXT = :TX, THD_WEIGHTING = :W, THD_ANSWER_TYPE = :A where THD_ID = :ID",
             {{"TX", text}, {"W", weight}, {"A", answerType}, {"ID", id}});
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::DeleteDefinition(int id) {
  try {
    ExecWith(DefaultDatabaseName, "delete from TBL_DAZ_DEFINITION where THD_ID = :ID", {{"ID", id}});
    return true;
  } catch (const Exception &) {
    return false;
  }
}

bool TdmProjectTypesMaintenance::DefinitionAnswered(int id) {
  return SelectSingleValue("select count(*) from TBL_DAZ_ELEMENTEN where THE_INQUERYNBR = :ID", {{"ID", id}}).AsInteger() > 0;
}

int TdmProjectTypesMaintenance::FindSpaceKind(int projectType, const std::string &name) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select RS_ID from TBL_RUIMTESOORT where RS_PROJECTTYPE_ID = :T and RS_NAAM = :N",
                   {{"T", projectType}, {"N", name}});
  int id = -1, n = 0;
  for (; !q->Eof(); q->Next(), ++n)
    id = q->FieldByName("RS_ID")->AsInteger();
  return n == 1 ? id : -1;
}

int TdmProjectTypesMaintenance::FindDefinition(int kind, const std::string &text) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select THD_ID from TBL_DAZ_DEFINITION where THD_GROUP_ID = :K and THD_INQUERY_TEXT = :TX",
                   {{"K", kind}, {"TX", text}});
  int id = -1, n = 0;
  for (; !q->Eof(); q->Next(), ++n)
    id = q->FieldByName("THD_ID")->AsInteger();
  return n == 1 ? id : -1;
}

void TdmProjectTypesMaintenance::MergeKinds(int target, const std::string &condition,
                                            const std::vector<std::pair<std::string, Variant>> &params) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select S.RS_NAAM, S.RS_TARGET, D.THD_INQUERY_TEXT, D.THD_WEIGHTING, D.THD_ANSWER_TYPE, D.THD_ID from "
                   "TBL_RUIMTESOORT S left join TBL_DAZ_DEFINITION D on D.THD_GROUP_ID = S.RS_ID where " +
                       condition + " order by S.RS_NAAM, D.THD_INQUERY_TEXT",
                   params);
  std::string lastName;
  int targetKind = -1;
  bool first = true;
  for (; !q->Eof(); q->Next()) {
    const std::string name = q->FieldByName("RS_NAAM")->AsString();
    if (first || name != lastName) {
      first = false;
      lastName = name;
      targetKind = FindSpaceKind(target, name);
      if (targetKind < 0)
        targetKind = InsertSpaceKind(name, target, q->FieldByName("RS_TARGET")->AsFloat());
    }
    if (q->FieldByName("THD_ID")->IsNull())
      continue;
    const std::string text = q->FieldByName("THD_INQUERY_TEXT")->AsString();
    if (FindDefinition(targetKind, text) < 0)
      InsertDefinition(text, q->FieldByName("THD_WEIGHTING")->AsInteger(), targetKind,
                       q->FieldByName("THD_ANSWER_TYPE")->IsNull() ? -1 : q->FieldByName("THD_ANSWER_TYPE")->AsInteger());
  }
}

void TdmProjectTypesMaintenance::PasteProjectTypes(int target, const std::vector<int> &codes) {
  std::vector<int> others;
  for (int c : codes)
    if (c != target)
      others.push_back(c);
  if (others.empty())
    return;
  tl::db::TTransactionScope tx;
  MergeKinds(target, "S.RS_PROJECTTYPE_ID in (" + IdList(others) + ")", {});
  tx.Commit();
  LoadProjectTypes(target);
}

void TdmProjectTypesMaintenance::PasteSpaceKinds(int target, const std::vector<int> &kinds) {
  tl::db::TTransactionScope tx;
  // Kinds pasted into the type they came from merge into themselves: nothing is added.
  MergeKinds(target, "S.RS_ID in (" + IdList(kinds) + ")", {});
  tx.Commit();
  ReloadSpaces();
}

void TdmProjectTypesMaintenance::PasteDefinitions(int targetKind, const std::vector<int> &definitions) {
  tl::db::TTransactionScope tx;
  auto q = NewQuery();
  q->SQL()->SetText("select THD_INQUERY_TEXT, THD_WEIGHTING, THD_ANSWER_TYPE from TBL_DAZ_DEFINITION where THD_ID in (" +
                    IdList(definitions) + ") order by THD_INQUERY_TEXT");
  q->Open();
  for (; !q->Eof(); q->Next()) {
    const std::string text = q->FieldByName("THD_INQUERY_TEXT")->AsString();
    if (FindDefinition(targetKind, text) < 0)
      InsertDefinition(text, q->FieldByName("THD_WEIGHTING")->AsInteger(), targetKind,
                       q->FieldByName("THD_ANSWER_TYPE")->IsNull() ? -1 : q->FieldByName("THD_ANSWER_TYPE")->AsInteger());
  }
  tx.Commit();
  ReloadElements();
}
