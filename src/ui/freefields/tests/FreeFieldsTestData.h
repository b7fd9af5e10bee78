#pragma once
// Small fixtures of free fields for the tests: fields, groups, choices and values written
// through the program's own classes.

#include <initializer_list>
#include <string>

#include "db/testing/AdministrationFixture.h"
#include "ui/freefields/un_FreeFields.h"

namespace tl::test {

inline void ClearFreeFields() {
  for (const char *t : {"TBL_FREEFIELD", "TBL_FREEFIELDVALUE", "TBL_FREEGROUP", "TBL_FREEFIELDGROUP",
                        "TBL_FREEGROUPORIGIN", "TBL_MEMO", "TBL_FREEFORMS", "TBL_FREEFORMFIELDS",
                        "TBL_FREEFIELD_FILTERS"})
    TAdministrationFixture::Exec(std::string("delete from ") + t);
}

inline int NewField(const std::string &name, int kind, const std::string &ident = "") {
  TFreeField f;
  f.Name = name;
  f.Kind = kind;
  f.Ident = ident;
  f.Insert();
  return f.Id;
}

inline std::string Ids(std::initializer_list<int> ids) {
  std::string out;
  for (int id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

inline int NewGroup(const std::string &name, std::initializer_list<int> fields, bool recordGroup = false) {
  TFreeFieldGroup g;
  g.Name = name;
  g.RecordGroup = recordGroup;
  g.FieldIds = Ids(fields);
  g.Insert();
  return g.Id;
}

inline int NewValue(int field, int master, const std::string &value, int record = -1, const std::string &remark = "") {
  TFreeFieldValue v;
  v.FieldId = field;
  v.Master = master;
  v.Value = value;
  v.Remark = remark;
  v.GroupNumber = record;
  v.Insert();
  return v.Id;
}

inline int NewChoice(int field, const std::string &value, const std::string &remark) {
  TFreeFieldValue v;
  v.FieldId = field;
  v.Master = -1;
  v.Standard = true;
  v.Value = value;
  v.Remark = remark;
  v.Insert();
  return v.Id;
}

} // namespace tl::test
