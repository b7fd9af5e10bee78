#include <functional>

#include "platform/unidac/Uni.h"

namespace {

struct OutColumn {
  const char *Name;
  TFieldType Type;
  int Size;
};

// One kind of metadata: the select on the system tables, the restrictions it understands (as
// conditions on its columns), its result columns and how a fetched row becomes a result row.
struct Kind {
  const char *Name;
  std::string Select; // up to the place of the restrictions' conditions
  std::string Order;
  std::vector<std::pair<const char *, const char *>> Restrictions; // restriction -> column expression
  std::vector<OutColumn> Columns;
  std::function<bool(const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &restrictions)> Row;
};

constexpr int NameSize = 63;

Variant Str(const Variant &v) { return v.IsNullOrEmpty() ? Variant::Null() : Variant(Trim(v.AsString())); }
Variant Int(const Variant &v) { return v.IsNullOrEmpty() ? Variant::Null() : Variant(v.AsInteger()); }
int IntOr0(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }

// The text types carry their length in characters, the others in bytes.
Variant DataLength(const Variant &type, const Variant &byteLength, const Variant &charLength) {
  int t = IntOr0(type);
  if ((t == 14 || t == 37 || t == 40) && !charLength.IsNullOrEmpty())
    return Variant(charLength.AsInteger());
  return Int(byteLength);
}

std::string TriggerEvent(int type) {
  if (type & 8192) {
    static const char *dbEvents[] = {"ON CONNECT", "ON DISCONNECT", "ON TRANSACTION START", "ON TRANSACTION COMMIT",
                                     "ON TRANSACTION ROLLBACK"};
    int e = type & 7;
    return e < 5 ? dbEvents[e] : "DATABASE";
  }
  if (type & 16384)
    return "DDL";
  int t = type + 1;
  std::string s = (t & 1) ? "AFTER" : "BEFORE";
  static const char *actions[] = {"", "INSERT", "UPDATE", "DELETE"};
  bool first = true;
  for (int shift : {1, 3, 5}) {
    int a = (t >> shift) & 3;
    if (!a)
      continue;
    s += first ? " " : " OR ";
    s += actions[a];
    first = false;
  }
  return s;
}

const std::vector<Kind> &Kinds() {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    k.push_back({"Tables",
                 "select r.rdb$relation_name, r.rdb$system_flag, r.rdb$view_blr is not null, r.rdb$description, "
                 "r.rdb$view_source from rdb$relations r",
                 " order by r.rdb$relation_name",
                 {{"TABLE_NAME", "r.rdb$relation_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"TABLE_TYPE", ftString, 20},
                  {"DESCRIPTION", ftMemo, 0},
                  {"VIEW_SOURCE", ftMemo, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &r) {
                   std::string type = IntOr0(in[1]) == 1 ? "SYSTEM TABLE" : in[2].AsBoolean() ? "VIEW" : "TABLE";
                   std::string wanted = Trim(r.Values("TABLE_TYPE"));
                   if (!wanted.empty() && !SameText(wanted, type))
                     return false;
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Variant(type), in[3], in[4]};
                   return true;
                 }});
    k.push_back({"Columns",
                 "select rf.rdb$relation_name, rf.rdb$field_name, rf.rdb$field_position, f.rdb$field_type, "
                 "f.rdb$field_sub_type, f.rdb$field_length, f.rdb$character_length, f.rdb$field_precision, "
                 "f.rdb$field_scale, rf.rdb$null_flag, f.rdb$null_flag, "
                 "coalesce(rf.rdb$default_source, f.rdb$default_source), f.rdb$computed_source, rf.rdb$field_source "
                 "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source",
                 " order by rf.rdb$relation_name, rf.rdb$field_position",
                 {{"TABLE_NAME", "rf.rdb$relation_name"}, {"COLUMN_NAME", "rf.rdb$field_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"COLUMN_NAME", ftString, NameSize},
                  {"POSITION", ftInteger, 0},
                  {"DATA_TYPE", ftInteger, 0},
                  {"SUB_TYPE", ftInteger, 0},
                  {"DATA_LENGTH", ftInteger, 0},
                  {"DATA_PRECISION", ftInteger, 0},
                  {"DATA_SCALE", ftInteger, 0},
                  {"NULLABLE", ftInteger, 0},
                  {"DEFAULT_VALUE", ftMemo, 0},
                  {"COMPUTED_SOURCE", ftMemo, 0},
                  {"DOMAIN_NAME", ftString, NameSize}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   bool notNull = IntOr0(in[9]) == 1 || IntOr0(in[10]) == 1;
                   Variant def = Variant::Null();
                   if (!in[11].IsNullOrEmpty()) {
                     std::string s = Trim(in[11].AsString());
                     if (StartsText("DEFAULT", s))
                       s = Trim(s.substr(7));
                     def = Variant(s);
                   }
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Str(in[1]), Variant(IntOr0(in[2]) + 1),
                          Int(in[3]), Int(in[4]), DataLength(in[3], in[5], in[6]), Int(in[7]),
                          Variant(-IntOr0(in[8])), Variant(notNull ? 0 : 1), def, in[12], Str(in[13])};
                   return true;
                 }});
    k.push_back({"Indexes",
                 "select i.rdb$relation_name, i.rdb$index_name, i.rdb$unique_flag, i.rdb$index_type, "
                 "i.rdb$index_inactive, i.rdb$expression_source from rdb$indices i",
                 " order by i.rdb$relation_name, i.rdb$index_name",
                 {{"TABLE_NAME", "i.rdb$relation_name"}, {"INDEX_NAME", "i.rdb$index_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"INDEX_CATALOG", ftString, NameSize},
                  {"INDEX_SCHEMA", ftString, NameSize},
                  {"INDEX_NAME", ftString, NameSize},
                  {"UNIQUE", ftInteger, 0},
                  {"DESCENDING", ftInteger, 0},
                  {"ACTIVE", ftInteger, 0},
                  {"EXPRESSION", ftMemo, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Variant::Null(), Variant::Null(), Str(in[1]),
                          Variant(IntOr0(in[2]) == 1 ? 1 : 0), Variant(IntOr0(in[3]) == 1 ? 1 : 0),
                          Variant(IntOr0(in[4]) == 1 ? 0 : 1), in[5]};
                   return true;
                 }});
    k.push_back({"IndexColumns",
                 "select i.rdb$relation_name, s.rdb$index_name, s.rdb$field_name, s.rdb$field_position, "
                 "i.rdb$index_type from rdb$index_segments s join rdb$indices i on i.rdb$index_name = s.rdb$index_name",
                 " order by s.rdb$index_name, s.rdb$field_position",
                 {{"TABLE_NAME", "i.rdb$relation_name"}, {"INDEX_NAME", "s.rdb$index_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"INDEX_CATALOG", ftString, NameSize},
                  {"INDEX_SCHEMA", ftString, NameSize},
                  {"INDEX_NAME", ftString, NameSize},
                  {"COLUMN_NAME", ftString, NameSize},
                  {"COLUMN_POSITION", ftInteger, 0},
                  {"SORT_ORDER", ftString, 4}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Variant::Null(), Variant::Null(), Str(in[1]),
                          Str(in[2]), Variant(IntOr0(in[3]) + 1), Variant(IntOr0(in[4]) == 1 ? "DESC" : "ASC")};
                   return true;
                 }});
    k.push_back({"Constraints",
                 "select c.rdb$relation_name, c.rdb$constraint_name, c.rdb$constraint_type, c.rdb$index_name, "
                 "rc.rdb$const_name_uq, uq.rdb$relation_name, rc.rdb$update_rule, rc.rdb$delete_rule "
                 "from rdb$relation_constraints c "
                 "left join rdb$ref_constraints rc on rc.rdb$constraint_name = c.rdb$constraint_name "
                 "left join rdb$relation_constraints uq on uq.rdb$constraint_name = rc.rdb$const_name_uq",
                 " order by c.rdb$relation_name, c.rdb$constraint_name",
                 {{"TABLE_NAME", "c.rdb$relation_name"}, {"CONSTRAINT_NAME", "c.rdb$constraint_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"CONSTRAINT_NAME", ftString, NameSize},
                  {"CONSTRAINT_TYPE", ftString, 20},
                  {"INDEX_NAME", ftString, NameSize},
                  {"REFERENCED_CONSTRAINT", ftString, NameSize},
                  {"REFERENCED_TABLE", ftString, NameSize},
                  {"UPDATE_RULE", ftString, 20},
                  {"DELETE_RULE", ftString, 20}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Str(in[1]), Str(in[2]), Str(in[3]),
                          Str(in[4]), Str(in[5]), Str(in[6]), Str(in[7])};
                   return true;
                 }});
    k.push_back({"ConstraintColumns",
                 "select c.rdb$relation_name, c.rdb$constraint_name, s.rdb$field_name, s.rdb$field_position "
                 "from rdb$relation_constraints c join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name",
                 " order by c.rdb$constraint_name, s.rdb$field_position",
                 {{"TABLE_NAME", "c.rdb$relation_name"}, {"CONSTRAINT_NAME", "c.rdb$constraint_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"CONSTRAINT_NAME", ftString, NameSize},
                  {"COLUMN_NAME", ftString, NameSize},
                  {"COLUMN_POSITION", ftInteger, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Str(in[1]), Str(in[2]),
                          Variant(IntOr0(in[3]) + 1)};
                   return true;
                 }});
    k.push_back({"Procedures",
                 "select p.rdb$procedure_name, p.rdb$procedure_inputs, p.rdb$procedure_outputs, "
                 "p.rdb$procedure_source, p.rdb$description from rdb$procedures p where p.rdb$package_name is null",
                 " order by p.rdb$procedure_name",
                 {{"PROCEDURE_NAME", "p.rdb$procedure_name"}},
                 {{"PROCEDURE_CATALOG", ftString, NameSize},
                  {"PROCEDURE_SCHEMA", ftString, NameSize},
                  {"PROCEDURE_NAME", ftString, NameSize},
                  {"PROCEDURE_TYPE", ftString, 20},
                  {"IN_PARAMETERS", ftInteger, 0},
                  {"OUT_PARAMETERS", ftInteger, 0},
                  {"PROCEDURE_SOURCE", ftMemo, 0},
                  {"DESCRIPTION", ftMemo, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Variant("PROCEDURE"), Variant(IntOr0(in[1])),
                          Variant(IntOr0(in[2])), in[3], in[4]};
                   return true;
                 }});
    k.push_back({"ProcedureParameters",
                 "select pp.rdb$procedure_name, pp.rdb$parameter_name, pp.rdb$parameter_number, "
                 "pp.rdb$parameter_type, f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_length, "
                 "f.rdb$character_length, f.rdb$field_precision, f.rdb$field_scale, pp.rdb$null_flag "
                 "from rdb$procedure_parameters pp join rdb$fields f on f.rdb$field_name = pp.rdb$field_source "
                 "where pp.rdb$package_name is null",
                 " order by pp.rdb$procedure_name, pp.rdb$parameter_type, pp.rdb$parameter_number",
                 {{"PROCEDURE_NAME", "pp.rdb$procedure_name"}, {"PARAMETER_NAME", "pp.rdb$parameter_name"}},
                 {{"PROCEDURE_CATALOG", ftString, NameSize},
                  {"PROCEDURE_SCHEMA", ftString, NameSize},
                  {"PROCEDURE_NAME", ftString, NameSize},
                  {"PARAMETER_NAME", ftString, NameSize},
                  {"POSITION", ftInteger, 0},
                  {"DIRECTION", ftString, 3},
                  {"DATA_TYPE", ftInteger, 0},
                  {"SUB_TYPE", ftInteger, 0},
                  {"DATA_LENGTH", ftInteger, 0},
                  {"DATA_PRECISION", ftInteger, 0},
                  {"DATA_SCALE", ftInteger, 0},
                  {"NULLABLE", ftInteger, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), Str(in[1]), Variant(IntOr0(in[2]) + 1),
                          Variant(IntOr0(in[3]) == 0 ? "IN" : "OUT"), Int(in[4]), Int(in[5]),
                          DataLength(in[4], in[6], in[7]), Int(in[8]), Variant(-IntOr0(in[9])),
                          Variant(IntOr0(in[10]) == 1 ? 0 : 1)};
                   return true;
                 }});
    k.push_back({"Generators",
                 "select g.rdb$generator_name, g.rdb$description from rdb$generators g "
                 "where coalesce(g.rdb$system_flag, 0) = 0",
                 " order by g.rdb$generator_name",
                 {{"GENERATOR_NAME", "g.rdb$generator_name"}},
                 {{"GENERATOR_CATALOG", ftString, NameSize},
                  {"GENERATOR_SCHEMA", ftString, NameSize},
                  {"GENERATOR_NAME", ftString, NameSize},
                  {"DESCRIPTION", ftMemo, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   out = {Variant::Null(), Variant::Null(), Str(in[0]), in[1]};
                   return true;
                 }});
    k.push_back({"Triggers",
                 "select t.rdb$relation_name, t.rdb$trigger_name, t.rdb$trigger_type, t.rdb$trigger_sequence, "
                 "t.rdb$trigger_inactive, t.rdb$trigger_source from rdb$triggers t "
                 "where coalesce(t.rdb$system_flag, 0) = 0 and not exists (select 1 from rdb$check_constraints cc "
                 "where cc.rdb$trigger_name = t.rdb$trigger_name)",
                 " order by t.rdb$relation_name, t.rdb$trigger_type, t.rdb$trigger_sequence, t.rdb$trigger_name",
                 {{"TABLE_NAME", "t.rdb$relation_name"}, {"TRIGGER_NAME", "t.rdb$trigger_name"}},
                 {{"TABLE_CATALOG", ftString, NameSize},
                  {"TABLE_SCHEMA", ftString, NameSize},
                  {"TABLE_NAME", ftString, NameSize},
                  {"TRIGGER_NAME", ftString, NameSize},
                  {"TRIGGER_TYPE", ftInteger, 0},
                  {"TRIGGER_EVENT", ftString, 40},
                  {"TRIGGER_SEQUENCE", ftInteger, 0},
                  {"TRIGGER_INACTIVE", ftInteger, 0},
                  {"TRIGGER_SOURCE", ftMemo, 0}},
                 [](const std::vector<Variant> &in, std::vector<Variant> &out, const TStrings &) {
                   int type = IntOr0(in[2]);
                   out = {Variant::Null(), Variant::Null(), Str(in[0]),        Str(in[1]),
                          Variant(type),   Variant(TriggerEvent(type)), Variant(IntOr0(in[3])), Variant(IntOr0(in[4])),
                          in[5]};
                   return true;
                 }});
    return k;
  }();
  return kinds;
}

const Kind *FindKind(const std::string &name) {
  for (const Kind &k : Kinds())
    if (SameText(k.Name, name))
      return &k;
  return nullptr;
}

} // namespace

TL_IMPLEMENT_COMPONENT(TUniMetaData, TDataSet)
TL_PUBLISHED(TUniMetaData) {
  P.Object<TUniConnection>("Connection", &TUniMetaData::Connection, &TUniMetaData::SetConnection);
  P.String("MetaDataKind", &TUniMetaData::MetaDataKind, &TUniMetaData::SetMetaDataKind);
  P.Object<TStrings>("Restrictions", [](const TUniMetaData *m) {
    return static_cast<const TStrings *>(&const_cast<TUniMetaData *>(m)->Restrictions());
  });
}

TUniMetaData::TUniMetaData(TComponent *owner) : TDataSet(owner) { SetReadOnly(true); }

TUniMetaData::~TUniMetaData() {
  // As every data set: going away tells no handlers.
  SetDestroying();
  try {
    CloseWithoutEvents();
  } catch (...) {
    // going away or closing: a cursor the server already dropped needs no closing
  }
  if (FConnection)
    FConnection->RemoveClient(this);
}

void TUniMetaData::SetConnection(TUniConnection *c) {
  if (c == FConnection)
    return;
  if (Active())
    Close();
  if (FConnection)
    FConnection->RemoveClient(this);
  FConnection = c;
  if (FConnection)
    FConnection->AddClient(this);
}

void TUniMetaData::SetMetaDataKind(const std::string &k) {
  if (Active())
    Close();
  FKind = k;
}

std::vector<std::string> TUniMetaData::MetaDataKinds() {
  std::vector<std::string> out;
  for (const Kind &k : Kinds())
    out.push_back(k.Name);
  return out;
}

void TUniMetaData::ConnectionClosing(TUniConnection *) {
  try {
    Close();
  } catch (...) {
    // the connection is going: a close that fails leaves nothing open to report
  }
}

void TUniMetaData::ConnectionDestroying(TUniConnection *c) {
  ConnectionClosing(c);
  FConnection = nullptr;
}

void TUniMetaData::InternalOpen() {
  const Kind *kind = FindKind(FKind);
  if (!kind)
    throw EDAError("Unknown metadata kind '" + FKind + "'");
  if (!FConnection)
    throw EDAError("Connection is not defined" + (Name().empty() ? std::string() : " for " + Name()));
  FieldDefs().Clear();
  for (const OutColumn &c : kind->Columns)
    FieldDefs().Add(c.Name, c.Type, c.Size, false);

  // restriction values go in as parameters; system names are stored in upper case
  std::string sql = kind->Select;
  bool hasWhere = ContainsText(sql, " where ");
  std::vector<Variant> args;
  for (const auto &[restriction, column] : kind->Restrictions) {
    std::string value = Trim(FRestrictions.Values(restriction));
    if (value.empty())
      continue;
    sql += hasWhere ? " and " : " where ";
    hasWhere = true;
    sql += std::string(column) + " = ?";
    args.push_back(Variant(UpperCase(value)));
  }
  sql += kind->Order;

  tl::uni::TraceTimer timer;
  tl::uni::Work work(*FConnection, nullptr, true);
  tl::fb::Statement st(work.Att(), work.Tr(), sql);
  st.Open(work.Tr(), args);
  std::vector<Variant> in, out;
  while (st.Fetch(in)) {
    if (kind->Row(in, out, FRestrictions))
      AddLoadedRecord(std::move(out));
    out.clear();
  }
  st.CloseCursor();
  work.Commit();
  if (tl::uni::SqlTraceActive())
    tl::uni::TraceSql(sql, tl::uni::DescribeParams({}, args), timer.ElapsedMs());
}
