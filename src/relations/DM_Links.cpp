#include "relations/DM_Links.h"

#include "db/DBUtils.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

TL_IMPLEMENT_COMPONENT(TDMLinks, TDMQuorvanel)
TL_REGISTER_CLASS(TDMLinks)

namespace {
const char *const kLinks =
    "select L.LNK_ID, R1.CN_SEARCHNAME as NAME1, D.DS_DESCRIPTION as LNKTYPE, R2.CN_SEARCHNAME as NAME2, "
    "L.LNK_REL_ID1, L.LNK_REL_ID2 from TBL_LINK_REL L "
    "left join TBL_DESCRIPTIONS D on D.DS_GROUP = 'LNK' and D.DS_VALUE = L.LNK_TYPE_ID "
    "left join VW_RELATION R1 on R1.REL_ID = L.LNK_REL_ID1 left join VW_RELATION R2 on R2.REL_ID = L.LNK_REL_ID2 "
    "where L.LNK_REL_ID1 = :REL_ID or L.LNK_REL_ID2 = :REL_ID order by L.LNK_ID";
const std::pair<int, const char *> kKinds[] = {
    {-1, "Contactpersoon"}, {1, "Project"}, {2, "Object"}, {3, "Opdrachtgever"}, {4, "Aannemer"}, {5, "Architect"},
    {6, "Projectleider"}, {7, "Projectvoorbereider"}, {8, "Calculator"}, {9, "Ziekenfonds"},
    {10, "Uitvoeringsinstelling"}, {11, "Debiteur"}, {12, "Crediteur"}, {13, "Werknemer"}, {14, "Leverancier"},
    {18, "ApparatenMachines"}, {19, "Bedrijven"}, {20, "ArboDienst"}, {21, "Uitzendorganisatie"},
    {22, "ZiektekostenVerzekeraar"}, {23, "Prospect"}, {24, "MedicalCenter"}, {25, "Lead"}, {26, "SalesRepresentative"}};
const char *KindName(int kind) {
  for (const auto &[code, name] : kKinds)
    if (code == kind)
      return name;
  return nullptr;
}
TObject *AsObject(int v) { return reinterpret_cast<TObject *>(static_cast<intptr_t>(v)); }
} // namespace

TDMLinks::TDMLinks(TComponent *owner) : TDMQuorvanel(owner) {
  qryLinks = new TUniQvQuery(this);
  qryLinks->SetName("qryLinks");
  qryLinks->SetDatabaseName(DefaultDatabaseName);
  qryLinks->SQL()->SetText(kLinks);
  dsLinks = new TDataSource(this);
  dsLinks->SetName("dsLinks");
  dsLinks->SetDataSet(qryLinks);
  qryGetLinks = new TUniQvQuery(this);
  qryGetLinks->SetName("qryGetLinks");
  qryGetLinks->SetDatabaseName(DefaultDatabaseName);
  qryGetLinks->SQL()->SetText(kLinks);
}

int TDMLinks::LinkID() const {
  return qryLinks->Active() && !qryLinks->IsEmpty() ? qryLinks->FieldByName("LNK_ID")->AsInteger() : -1;
}

void TDMLinks::OpenLinks(int relationId) {
  qryLinks->Close();
  qryLinks->ParamByName("REL_ID")->SetValue(relationId);
  qryLinks->Open();
}

int TDMLinks::CountLinksOfType(int typeValue) {
  return SelectSingleValue("select count(*) from TBL_LINK_REL where LNK_TYPE_ID = :T", {{"T", typeValue}}).AsInteger();
}

std::unique_ptr<TStringList> TDMLinks::GetLinkedRelations(int relationId) {
  auto lines = std::make_unique<TStringList>();
  qryGetLinks->Close();
  qryGetLinks->ParamByName("REL_ID")->SetValue(relationId);
  qryGetLinks->Open();
  for (; !qryGetLinks->Eof(); qryGetLinks->Next()) {
    const bool first = qryGetLinks->FieldByName("LNK_REL_ID1")->AsInteger() == relationId;
    lines->Add(qryGetLinks->FieldByName(first ? "LNK_REL_ID2" : "LNK_REL_ID1")->AsString() + "=" +
               qryGetLinks->FieldByName(first ? "NAME2" : "NAME1")->AsString());
  }
  qryGetLinks->Close();
  return lines;
}

std::unique_ptr<TStringList> TDMLinks::RelationKindNames() {
  auto lines = std::make_unique<TStringList>();
  for (const auto &[code, name] : kKinds)
    lines->Add(std::to_string(code) + "=" + name);
  return lines;
}

void TDMLinks::GetRelationInfo(int relationId, int &kind, std::string &name, std::string &kindName) {
  auto q = NewQuery();
  tl::db::OpenWith(*q, "select REL_KIND_ID, CN_FIRSTNAME, CN_LASTNAME from VW_RELATION where REL_ID = :ID", {{"ID", relationId}});
  if (q->Eof()) {
    name.clear();
    return;
  }
  kind = q->FieldByName("REL_KIND_ID")->AsInteger();
  name = Trim(q->FieldByName("CN_FIRSTNAME")->AsString() + " " + q->FieldByName("CN_LASTNAME")->AsString());
  const char *k = KindName(kind);
  kindName = k ? k : "";
}

int TDMLinks::SaveLink(int linkId, int typeValue, int relationId1, int relationId2) {
  if (linkId == -1) {
    const int id = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_LINK_REL", 1));
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_LINK_REL (LNK_ID, LNK_REL_ID1, LNK_REL_ID2, LNK_TYPE_ID) values (:ID, :R1, :R2, :T)",
                     {{"ID", id}, {"R1", relationId1}, {"R2", relationId2}, {"T", typeValue}});
    return id;
  }
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_LINK_REL set LNK_REL_ID1 = :R1, LNK_REL_ID2 = :R2, LNK_TYPE_ID = :T where LNK_ID = :ID",
                   {{"ID", linkId}, {"R1", relationId1}, {"R2", relationId2}, {"T", typeValue}});
  return linkId;
}

void TDMLinks::DeleteLink(int linkId) {
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_LINK_REL where LNK_ID = :ID", {{"ID", linkId}});
}

int TDMLinks::AddLinkType(const std::string &description) {
  const Variant max = SelectSingleValue("select max(cast(DS_VALUE as integer)) from TBL_DESCRIPTIONS where DS_GROUP = 'LNK'");
  const int value = max.IsNull() || max.IsEmpty() ? 1 : max.AsInteger() + 1;
  // The key comes from the generator the description table's own trigger uses.
  tl::db::ExecWith(DefaultDatabaseName,
                   "insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('LNK', :V, :D)",
                   {{"V", value}, {"D", description}});
  return value;
}

void TDMLinks::DeleteLinkType(int typeValue) {
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_DESCRIPTIONS where DS_GROUP = 'LNK' and DS_VALUE = :V",
                   {{"V", typeValue}});
}

void TDMLinks::GetPresentRelationKinds(TStrings *items) {
  auto q = NewQuery();
  q->SQL()->SetText("select distinct REL_KIND_ID from TBL_RELATIONS order by REL_KIND_ID");
  q->Open();
  for (; !q->Eof(); q->Next())
    if (const char *name = KindName(q->FieldByName("REL_KIND_ID")->AsInteger()))
      items->AddObject(name, AsObject(q->FieldByName("REL_KIND_ID")->AsInteger()));
}

bool TDMLinks::GetLinkType(int linkId, int &typeValue, std::string &description) {
  auto q = NewQuery();
  tl::db::OpenWith(*q,
                   "select L.LNK_TYPE_ID, D.DS_DESCRIPTION from TBL_LINK_REL L left join TBL_DESCRIPTIONS D on "
                   "D.DS_GROUP = 'LNK' and D.DS_VALUE = L.LNK_TYPE_ID where L.LNK_ID = :ID",
                   {{"ID", linkId}});
  if (q->Eof())
    return true;
  typeValue = q->FieldByName("LNK_TYPE_ID")->IsNull() ? -1 : q->FieldByName("LNK_TYPE_ID")->AsInteger();
  description = q->FieldByName("DS_DESCRIPTION")->AsString();
  return false;
}

void TDMLinks::GetLinkTypes(TStrings *items) {
  auto q = NewQuery();
  q->SQL()->SetText("select DS_VALUE, DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_GROUP = 'LNK' order by DS_VALUE");
  q->Open();
  for (; !q->Eof(); q->Next())
    items->AddObject(q->FieldByName("DS_DESCRIPTION")->AsString(), AsObject(q->FieldByName("DS_VALUE")->AsInteger()));
}
