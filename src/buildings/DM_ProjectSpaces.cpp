#include "buildings/DM_ProjectSpaces.h"

#include <map>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"

TL_IMPLEMENT_COMPONENT(TDMProjectSpaces, TDMQuorvanel)
TL_REGISTER_CLASS(TDMProjectSpaces)

namespace {
using tl::db::ExecWith;
using tl::db::Tr;

TUniQvQuery *SpaceQuery(TComponent *owner, const char *name, const std::string &sql) {
  auto *q = new TUniQvQuery(owner);
  q->SetName(name);
  q->SetDatabaseName(DefaultDatabaseName);
  q->SQL()->SetText(sql);
  return q;
}
TDataSource *SpaceSource(TComponent *owner, const char *name, TDataSet *ds) {
  auto *s = new TDataSource(owner);
  s->SetName(name);
  s->SetDataSet(ds);
  return s;
}
int NextId(const char *generator) {
  return static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, generator, 1));
}
bool Empty(const Variant &v) { return v.IsNull() || v.IsEmpty(); }

// The tree's rows: a parent that is no space of the same tree makes the row a root (TREE_PARENT 0).
const char *const kTree =
    "select R.RM_ID, R.RM_PROJECT, R.RM_NAAM, R.RM_PARENT, R.RM_GROUPING, R.RM_CODE, R.RM_LEVEL, R.RM_RUIMTEKIND, "
    "S.RS_NAAM, S.RS_ID, R.RM_PROJECTTYPE, 'False' as CHECKED, 0 as SCORE, "
    "(select D.DS_DESCRIPTION from TBL_DESCRIPTIONS D where D.DS_GROUP = 'BDT' and D.DS_VALUE = S.RS_BUILDINGTYPE) "
    "as BUILDINGTYPE, "
    "case when exists (select 1 from TBL_RUIMTES_DEFINITION P where P.RM_ID = R.RM_PARENT and P.RM_PROJECT = "
    "R.RM_PROJECT and P.RM_PROJECTTYPE = R.RM_PROJECTTYPE) then R.RM_PARENT else 0 end as TREE_PARENT "
    "from TBL_RUIMTES_DEFINITION R left join TBL_RUIMTESOORT S on S.RS_ID = R.RM_RUIMTEKIND "
    "where R.RM_PROJECT = :rel_id and R.RM_PROJECTTYPE = ";
} // namespace

TDMProjectSpaces::TDMProjectSpaces(TComponent *owner) : TDMQuorvanel(owner) {
  qryRoom = SpaceQuery(this, "qryRoom", std::string(kTree) + "0 order by R.RM_LEVEL, R.RM_ID");
  dsSpaces = SpaceSource(this, "dsSpaces", qryRoom);
  qryTemplates = SpaceQuery(this, "qryTemplates", "select RMS_ID, RMS_NAME from TBL_RUIMTESJABLOON order by RMS_NAME");
  dsTemplates = SpaceSource(this, "dsTemplates", qryTemplates);
  qryTemplateRooms = SpaceQuery(this, "qryTemplateRooms", std::string(kTree) + "1 order by R.RM_LEVEL, R.RM_ID");
  dsTemplateRooms = SpaceSource(this, "dsTemplateRooms", qryTemplateRooms);
  qryProject_Elementen = SpaceQuery(this, "qryProject_Elementen",
                                    "select E.*, (select IQ_STORE_NAME from TBL_INQUERY where IQ_ID = E.PE_ANSWER_TYPE) "
                                    "as DESC_ANSWERTYPE from TBL_PROJECT_ELEMENTEN E where E.PE_RUIMTE = :RM_ID "
                                    "order by E.PE_ID");
  dsProject_Elementen = SpaceSource(this, "dsProject_Elementen", qryProject_Elementen);
  qryDescBuildingType = SpaceQuery(this, "qryDescBuildingType",
                                   "select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'BDT' order by DS_VALUE");
}

void TDMProjectSpaces::OpenTree(int relId) {
  qryRoom->Close();
  qryRoom->ParamByName("rel_id")->SetValue(relId);
  qryRoom->Open();
}

void TDMProjectSpaces::OpenTemplateTree(int templateId) {
  qryTemplateRooms->Close();
  qryTemplateRooms->ParamByName("rel_id")->SetValue(templateId);
  qryTemplateRooms->Open();
}

void TDMProjectSpaces::OpenElements(int rmId) {
  qryProject_Elementen->Close();
  qryProject_Elementen->ParamByName("RM_ID")->SetValue(rmId);
  qryProject_Elementen->Open();
}

int TDMProjectSpaces::InsertSpace(int Parent, const std::string &Name, int Level, const std::string &Code,
                                  int ProjectType, int ProjectId, const std::string &Grouping, int Kind) {
  const int id = NextId("GN_RUIMTES_DEF");
  ExecWith(DefaultDatabaseName,
           "insert into TBL_RUIMTES_DEFINITION (RM_ID, RM_PROJECT, RM_PROJECTTYPE, RM_PARENT, RM_NAAM, RM_RUIMTEKIND, "
           "RM_GROUPING, RM_CODE, RM_LEVEL) values (:ID, :P, :T, :PARENT, :N, :K, :G, :C, :L)",
           {{"ID", id}, {"P", ProjectId}, {"T", ProjectType}, {"PARENT", Parent}, {"N", Name}, {"K", Kind},
            {"G", Grouping}, {"C", Code}, {"L", static_cast<double>(Level)}});
  return id;
}

void TDMProjectSpaces::UpdateSpace(int rmId, const std::string &Name, int Kind, const std::string &Grouping,
                                   const std::string &Code, int Level) {
  ExecWith(DefaultDatabaseName,
           "update TBL_RUIMTES_DEFINITION set RM_NAAM = :N, RM_RUIMTEKIND = :K, RM_GROUPING = :G, RM_CODE = :C, "
           "RM_LEVEL = :L where RM_ID = :ID",
           {{"N", Name}, {"K", Kind}, {"G", Grouping}, {"C", Code}, {"L", static_cast<double>(Level)}, {"ID", rmId}});
}

std::vector<int> TDMProjectSpaces::Subtree(int rmId) {
  // One recursive statement; the result is put in tree order (parents before children).
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "with recursive T as (select R.RM_ID, R.RM_PROJECT, R.RM_PROJECTTYPE, 0 as DEPTH from "
                   "TBL_RUIMTES_DEFINITION R where R.RM_ID = :ID "
                   "union all select C.RM_ID, C.RM_PROJECT, C.RM_PROJECTTYPE, T.DEPTH + 1 from TBL_RUIMTES_DEFINITION C "
                   "inner join T on C.RM_PARENT = T.RM_ID and C.RM_PROJECT = T.RM_PROJECT and C.RM_PROJECTTYPE = "
                   "T.RM_PROJECTTYPE and C.RM_ID <> C.RM_PARENT) "
                   "select RM_ID from T order by DEPTH, RM_ID",
                   {{"ID", rmId}});
  std::vector<int> ids;
  for (; !q->Eof(); q->Next())
    ids.push_back(q->FieldByName("RM_ID")->AsInteger());
  return ids;
}

void TDMProjectSpaces::DeleteSpace(int rmId) {
  const std::vector<int> ids = Subtree(rmId);
  tl::db::TTransactionScope tx;
  tl::db::TPreparedStatement del("delete from TBL_RUIMTES_DEFINITION where RM_ID = :ID");
  for (int id : ids)
    del.Execute({{"ID", id}});
  tx.Commit();
}

void TDMProjectSpaces::MoveSpace(int rmId, int newParent) {
  const std::vector<int> ids = Subtree(rmId);
  // A space under itself would leave its subtree without a root: it would vanish from the tree.
  for (int id : ids)
    if (id == newParent)
      throw ESpaceTreeError(Tr("Een ruimte kan niet onder zichzelf of een van haar onderdelen geplaatst worden."));
  ExecWith(DefaultDatabaseName, "update TBL_RUIMTES_DEFINITION set RM_PARENT = :P where RM_ID = :ID",
           {{"P", newParent}, {"ID", rmId}});
}

int TDMProjectSpaces::CopyTree(int source, int parent, int projectType, int projectId, int *lastKind) {
  const std::vector<int> ids = Subtree(source); // as it stands before the copy
  std::map<int, int> copies;
  int root = -1;
  auto q = NewQuery();
  for (int id : ids) {
    tl::db::OpenWith(*q,
                     "select RM_PARENT, RM_NAAM, RM_RUIMTEKIND, RM_GROUPING, RM_CODE, RM_LEVEL from "
                     "TBL_RUIMTES_DEFINITION where RM_ID = :ID",
                     {{"ID", id}});
    const int oldParent = q->FieldByName("RM_PARENT")->AsInteger();
    const int kind = q->FieldByName("RM_RUIMTEKIND")->IsNull() ? 0 : q->FieldByName("RM_RUIMTEKIND")->AsInteger();
    const int newParent = id == source ? parent : copies.at(oldParent);
    const int copy = InsertSpace(newParent, q->FieldByName("RM_NAAM")->AsString(),
                                 static_cast<int>(q->FieldByName("RM_LEVEL")->AsFloat()),
                                 q->FieldByName("RM_CODE")->AsString(), projectType, projectId,
                                 q->FieldByName("RM_GROUPING")->AsString(), kind);
    q->Close();
    copies[id] = copy;
    if (root < 0)
      root = copy;
    if (lastKind)
      *lastKind = kind;
  }
  return root;
}

int TDMProjectSpaces::CopySpace(int source, int parent, int projectType, int projectId) {
  tl::db::TTransactionScope tx;
  const int root = CopyTree(source, parent, projectType, projectId, nullptr);
  tx.Commit();
  return root;
}

int TDMProjectSpaces::SaveAsTemplate(int rmId, const std::string &name) {
  tl::db::TTransactionScope tx;
  const int templateId = NextId("GN_RUIMTESJABLOON");
  ExecWith(DefaultDatabaseName, "insert into TBL_RUIMTESJABLOON (RMS_ID, RMS_NAME) values (:ID, :N)",
           {{"ID", templateId}, {"N", name}});
  // The copied root keeps as parent the project space it came from: no space of the template.
  CopyTree(rmId, rmId, 1, templateId, nullptr);
  tx.Commit();
  return templateId;
}

void TDMProjectSpaces::InsertTemplate(int templateNode, int parent, int relId) {
  tl::db::TTransactionScope tx;
  int lastKind = -1;
  CopyTree(templateNode, parent, 0, relId, &lastKind);
  const Variant type = SelectSingleValue("select RS_BUILDINGTYPE from TBL_RUIMTESOORT where RS_ID = :K", {{"K", lastKind}});
  if (!Empty(type))
    SetBuildingType(relId, type.AsInteger());
  tx.Commit();
}

void TDMProjectSpaces::DeleteTemplate(int templateId) {
  tl::db::TTransactionScope tx;
  ExecWith(DefaultDatabaseName, "delete from TBL_RUIMTES_DEFINITION where RM_PROJECT = :ID and RM_PROJECTTYPE = 1",
           {{"ID", templateId}});
  ExecWith(DefaultDatabaseName, "delete from TBL_RUIMTESJABLOON where RMS_ID = :ID", {{"ID", templateId}});
  tx.Commit();
}

void TDMProjectSpaces::RenameTemplate(int templateId, const std::string &name) {
  ExecWith(DefaultDatabaseName, "update TBL_RUIMTESJABLOON set RMS_NAME = :N where RMS_ID = :ID",
           {{"N", name}, {"ID", templateId}});
}

void TDMProjectSpaces::FillAllElements(int relId) {
  tl::db::TTransactionScope tx;
  auto spaces = NewQuery();
  tl::db::OpenWith(*spaces,
                   "select R.RM_ID, R.RM_PROJECT, R.RM_RUIMTEKIND, (select count(*) from TBL_PROJECT_ELEMENTEN E where "
                   "E.PE_RUIMTE = R.RM_ID) as ELEMENTS from TBL_RUIMTES_DEFINITION R where R.RM_PROJECT = :REL and "
                   "R.RM_PROJECTTYPE = 0 and R.RM_RUIMTEKIND > -1",
                   {{"REL", relId}});
  tl::db::TPreparedStatement fill(
      "insert into TBL_PROJECT_ELEMENTEN (PE_ID, PE_GROUP_ID, PE_INQUERY_TEXT, PE_ANSWER_TYPE, PE_WEIGHTING, PE_UPDATE, "
      "PE_PROJECT, PE_AMOUNT, PE_RUIMTE, PE_DAZ_DEF_ID) select gen_id(GN_PROJECT_ELEMENTEN, 1), D.THD_GROUP_ID, "
      "D.THD_INQUERY_TEXT, D.THD_ANSWER_TYPE, D.THD_WEIGHTING, :NOW, :PROJECT, 1, :RUIMTE, D.THD_ID from "
      "TBL_DAZ_DEFINITION D where D.THD_GROUP_ID = :KIND");
  tl::db::TPreparedStatement refresh(
      "update TBL_PROJECT_ELEMENTEN E set PE_AMOUNT = 1, "
      "PE_GROUP_ID = (select D.THD_GROUP_ID from TBL_DAZ_DEFINITION D where D.THD_ID = E.PE_DAZ_DEF_ID), "
      "PE_INQUERY_TEXT = (select D.THD_INQUERY_TEXT from TBL_DAZ_DEFINITION D where D.THD_ID = E.PE_DAZ_DEF_ID), "
      "PE_ANSWER_TYPE = (select D.THD_ANSWER_TYPE from TBL_DAZ_DEFINITION D where D.THD_ID = E.PE_DAZ_DEF_ID), "
      "PE_WEIGHTING = (select D.THD_WEIGHTING from TBL_DAZ_DEFINITION D where D.THD_ID = E.PE_DAZ_DEF_ID) "
      "where E.PE_RUIMTE = :RUIMTE and exists (select 1 from TBL_DAZ_DEFINITION D where D.THD_ID = E.PE_DAZ_DEF_ID)");
  tl::db::TPreparedStatement placeholder(
      "insert into TBL_PROJECT_ELEMENTEN (PE_ID, PE_UPDATE, PE_PROJECT, PE_AMOUNT, PE_RUIMTE) values "
      "(gen_id(GN_PROJECT_ELEMENTEN, 1), :NOW, :PROJECT, 1, :RUIMTE)");
  for (; !spaces->Eof(); spaces->Next()) {
    const Variant space = spaces->FieldByName("RM_ID")->AsVariant();
    if (spaces->FieldByName("ELEMENTS")->AsInteger() == 0) {
      fill.Execute({{"NOW", Variant::FromDate(Now())},
                    {"PROJECT", spaces->FieldByName("RM_PROJECT")->AsVariant()},
                    {"RUIMTE", space},
                    {"KIND", spaces->FieldByName("RM_RUIMTEKIND")->AsVariant()}});
      // A kind without questions still gives its space one element to fill in.
      if (fill.RowsAffected() == 0)
        placeholder.Execute({{"NOW", Variant::FromDate(Now())},
                             {"PROJECT", spaces->FieldByName("RM_PROJECT")->AsVariant()},
                             {"RUIMTE", space}});
    } else {
      refresh.Execute({{"RUIMTE", space}});
    }
  }
  tx.Commit();
}

int TDMProjectSpaces::InsertElement(int rmId) {
  const int id = NextId("GN_PROJECT_ELEMENTEN");
  ExecWith(DefaultDatabaseName,
           "insert into TBL_PROJECT_ELEMENTEN (PE_ID, PE_GROUP_ID, PE_RUIMTE, PE_PROJECT, PE_UPDATE, PE_AMOUNT) select "
           ":ID, RM_RUIMTEKIND, RM_ID, RM_PROJECT, :NOW, 1 from TBL_RUIMTES_DEFINITION where RM_ID = :RM",
           {{"ID", id}, {"NOW", Variant::FromDate(Now())}, {"RM", rmId}});
  return id;
}

void TDMProjectSpaces::DeleteElement(int peId) {
  ExecWith(DefaultDatabaseName, "delete from TBL_PROJECT_ELEMENTEN where PE_ID = :ID", {{"ID", peId}});
}

int TDMProjectSpaces::ProjectNumberOf(int relId) {
  const Variant n = SelectSingleValue("select CN_MORE_ID from VW_RELATION where REL_ID = :ID", {{"ID", relId}});
  return Empty(n) ? -1 : n.AsInteger();
}

int TDMProjectSpaces::BuildingTypeOf(int relId) {
  const Variant t = SelectSingleValue("select G.GB_BUILDINGTYPE from TBL_GEBOUW_NAW G inner join VW_RELATION R on "
                                      "R.CN_MORE_ID = G.GB_GEBOUWNUMMER where R.REL_ID = :ID and R.REL_KIND_ID = 1",
                                      {{"ID", relId}});
  return Empty(t) ? -1 : t.AsInteger();
}

void TDMProjectSpaces::SetBuildingType(int relId, int buildingType) {
  ExecWith(DefaultDatabaseName,
           "update TBL_GEBOUW_NAW set GB_BUILDINGTYPE = :T where GB_GEBOUWNUMMER = (select CN_MORE_ID from VW_RELATION "
           "where REL_ID = :ID and REL_KIND_ID = 1)",
           {{"T", buildingType}, {"ID", relId}});
}
