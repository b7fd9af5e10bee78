#include "core/session/un_SelectionRegistry.h"

#include <algorithm>

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"

namespace {

bool IsNumberList(const std::string &text) {
  if (Trim(text).empty())
    return false;
  for (char c : text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == ' '))
      return false;
  return true;
}

std::string Str(TDataSet &q, const char *field) {
  TField *f = q.FindField(field);
  return f && !f->IsNull() ? f->AsString() : std::string();
}
bool IsNull(TDataSet &q, const char *field) {
  TField *f = q.FindField(field);
  return !f || f->IsNull();
}
bool Flag(TDataSet &q, const char *field) {
  const std::string v = UpperCase(Str(q, field));
  return v == "T" || v == "1" || v == "TRUE";
}

} // namespace

TSelectionRegistry &SelectionRegistry() {
  static TSelectionRegistry r;
  return r;
}

void TSelectionRegistry::Clear() {
  FSelections.clear();
  FDescriptors.clear();
  FLoaded.clear();
  Errors.clear();
}

void TSelectionRegistry::ForgetAdministration() {
  for (const std::string &name : FLoaded)
    FSelections.erase(name);
  FLoaded.clear();
  FDescriptors.clear();
  Errors.clear();
}

TSelectionObject *TSelectionRegistry::FindSelection(const std::string &name) const {
  auto it = FSelections.find(name);
  return it == FSelections.end() ? nullptr : it->second.get();
}

bool TSelectionRegistry::AddSelection(const std::string &name, std::unique_ptr<TSelectionObject> selection) {
  if (!selection || FindSelection(name)) return false;
  FSelections.emplace(name, std::move(selection));
  return true;
}

TDescriptionObject *TSelectionRegistry::Descriptor(const std::string &databaseName, const std::string &sql, int kind,
                                                   const std::string &project) {
  auto it = FDescriptors.find(sql);
  if (it != FDescriptors.end())
    return it->second.get();
  auto d = std::make_unique<TDescriptionObject>();
  d->Kind = kind;
  d->KeyFields = kind == 0 ? std::vector<std::string>{"DS_VALUE"} : std::vector<std::string>{"DS_GROUP", "DS_VALUE"};
  d->Query = NewQuery(databaseName);
  d->Query->SQL()->SetText(sql);
  d->ProjectColumn = project;
  TDescriptionObject *raw = d.get();
  FDescriptors.emplace(sql, std::move(d));
  return raw;
}

void TSelectionRegistry::LoadSelections(const std::string &databaseName, bool skipOpen, TQVSession *session) {
  const bool orgUnits = session && session->UseOrganizationUnits();
  const int user = session ? session->UserCode() : 0;
  auto rows = NewQuery(databaseName);
  // In the order the rows were made: when two rows carry one name, the older one is the one kept,
  // whatever order the server happens to return them in.
  rows->SQL()->SetText("Select * from TBL_SELECTIONS order by SEL_ID");
  rows->Open();
  for (rows->First(); !rows->Eof(); rows->Next()) {
    const int type = rows->FieldByName("SEL_TYPE")->AsInteger();
    try {
      const std::string value = Str(*rows, "SEL_VALUE"), descr = Str(*rows, "SEL_DESCRIPTION"),
                        table = Str(*rows, "SEL_TABLE"), filter = Str(*rows, "SEL_FILTER"),
                        project = Str(*rows, "SEL_PROJECT"), reference = Str(*rows, "SEL_REFERENCE");
      const std::string projectPart = project.empty() ? "" : "," + project + " AS DS_PROJECT ";
      if (type == 0 || type == 2) {
        if (FindSelection(reference))
          continue;
        auto s = std::make_unique<TSelectionObject>();
        s->ValueExpression = value;
        s->DescriptionExpression = descr;
        s->TableExpression = table;
        s->KeyColumn = Str(*rows, "SEL_SELECTION");
        std::string sql = "Select distinct " + value + " AS DS_VALUE," + descr + " AS DS_DESCRIPTION ";
        if (!s->KeyColumn.empty())
          sql += "," + s->KeyColumn + " ";
        sql += projectPart + "from " + table;
        s->Cached = rows->FieldByName("SEL_CACHED")->AsInteger() == 1;
        if (SameText(s->KeyColumn, "REL_ID") && filter.find('=') != std::string::npos && orgUnits) {
          const std::string defs = filter.substr(filter.find('=') + 1);
          if (IsNumberList(defs))
            sql += " inner join tbl_rowfilter on (rf_row_id=vw_relation.rel_id) and (rf_rd_id in (" + defs +
                   ")) inner join tbl_orgunit_units on (rf_ou_id=ou_id) inner join tbl_user_orgunit on "
                   "(uo_ou_id=ou_id) and (uo_user_id=" +
                   IntToStr(user) + ")";
        }
        if (orgUnits && !IsNull(*rows, "SEL_ORGUNITFILTER")) {
          s->OrgUnitFilter = StringReplace(UpperCase(Str(*rows, "SEL_ORGUNITFILTER")), "<USERID>", IntToStr(user),
                                           rfReplaceAll);
          sql += " " + s->OrgUnitFilter + " ";
        }
        if (!IsNull(*rows, "SEL_FILTER"))
          sql += type == 0 ? " where " + value + " like " + filter : " where " + filter + " ";
        s->SelectStatement = sql;
        const std::string form = Str(*rows, "CLASS_SELECTOR");
        if (!form.empty() && std::find(RegisteredForms.begin(), RegisteredForms.end(), form) != RegisteredForms.end())
          s->FormClass = form;
        s->HeaderIsQuery = Flag(*rows, "SEL_HEADERISQUERY");
        s->Header = Str(*rows, "SEL_HEADERQUERY");
        s->Translatable = Flag(*rows, "SEL_TRANSLATABLE");
        TFieldType t = rows->FieldByName("SEL_VALUE")->DataType();
        s->ValueKind = (t == ftInteger || t == ftSmallint || t == ftFloat) ? -2 : -3;
        s->Descriptor = Descriptor(databaseName,
                                   "select distinct " + value + " AS DS_VALUE," + descr + " AS DS_DESCRIPTION " +
                                       projectPart + " from " + table,
                                   0, project);
        if (s->Cached) {
          s->CachedQuery = NewQuery(databaseName);
          s->CachedQuery->SQL()->SetText(sql);
        }
        FSelections.emplace(reference, std::move(s));
        FLoaded.push_back(reference);
      } else if (type == 1 || type == -3) {
        const std::string descTable = Str(*rows, "SEL_DESC_TABLE");
        auto groups = NewQuery(databaseName);
        groups->SQL()->SetText("SELECT * FROM " + descTable + " where " + reference +
                               " not in (select sel_reference from TBL_SELECTIONS) " +
                               (type == -3 ? "and (dg_type = -3)" : "and (dg_type <> -3)"));
        try {
          groups->Open();
        } catch (const std::exception &e) {
          Errors.push_back(" load " + descTable + " : " + e.what());
          continue;
        }
        for (groups->First(); !groups->Eof(); groups->Next()) {
          const std::string group = Str(*groups, reference.c_str());
          if (group.empty() || FindSelection(group))
            continue;
          auto s = std::make_unique<TSelectionObject>();
          s->ValueExpression = value;
          s->DescriptionExpression = descr;
          s->TableExpression = table;
          s->GroupValue = group;
          s->FilterExpression = filter;
          s->SelectStatement = "Select " + value + " AS DS_VALUE," + descr + " AS DS_DESCRIPTION from " + table +
                               " where " + filter + "=" + QuotedStr(group);
          s->HeaderIsQuery = Flag(*rows, "SEL_HEADERISQUERY");
          s->Header = Str(*rows, "SEL_HEADERQUERY") + " where dg_ident=" + QuotedStr(group);
          s->Translatable = Flag(*rows, "SEL_TRANSLATABLE");
          s->ValueKind = !SameText(descTable, "TBL_DESC_GROUP") ? -3
                         : groups->FindField("DG_TYPE") ? groups->FieldByName("DG_TYPE")->AsInteger()
                                                         : -3;
          s->Descriptor = Descriptor(databaseName,
                                     "select " + filter + " AS DS_GROUP," + value + " AS DS_VALUE," + descr +
                                         " AS DS_DESCRIPTION " + projectPart + " from " + table,
                                     1, project.empty() ? "" : "DS_PROJECT");
          FSelections.emplace(group, std::move(s));
          FLoaded.push_back(group);
        }
      }
    } catch (const std::exception &e) {
      Errors.push_back(std::string(" load selections : ") + e.what());
    }
  }
  if (skipOpen)
    return;
  for (auto &[sql, d] : FDescriptors) {
    if (d->Query->Active())
      continue;
    try {
      d->Query->Open();
    } catch (const std::exception &e) {
      Errors.push_back("Open fielddescriptors " + std::string(e.what()) + sql);
    }
  }
}

void LoadSelectionRegistry(TQVSession *session) {
  TSelectionRegistry &r = SelectionRegistry();
  const size_t before = r.Errors.size();
  r.LoadSelections(DefaultDatabaseName, false, session);
  for (size_t i = before; i < r.Errors.size(); ++i)
    tl::db::Tell(tl::db::ApplicationTitle(), r.Errors[i], 0);
}
