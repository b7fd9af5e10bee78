#pragma once
// Shared helpers of the data-set tests: a small people table and a data set descendant that
// records what it is asked to write.

#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/kbmMemTable.h"

namespace tl::test {

// ID integer, NAME string(40), CITY string(30), SALARY float, BORN date, ACTIVE boolean.
inline void DefinePeople(TkbmMemTable &t) {
  t.FieldDefs().Add("ID", ftInteger, 0, true);
  t.FieldDefs().Add("NAME", ftString, 40);
  t.FieldDefs().Add("CITY", ftString, 30);
  t.FieldDefs().Add("SALARY", ftFloat);
  t.FieldDefs().Add("BORN", ftDate);
  t.FieldDefs().Add("ACTIVE", ftBoolean);
}

struct Person {
  int Id;
  const char *Name;
  const char *City; // nullptr = Null
  double Salary;
};

inline const std::vector<Person> &People() {
  static const std::vector<Person> p = {
      {1, "Jansen", "Utrecht", 2500.5}, {2, "de Vries", "Amsterdam", 3100},
      {3, "Bakker", nullptr, 1800},      {4, "janssen", "Utrecht", 2750.25},
      {5, "Visser", "Rotterdam", 4000},
  };
  return p;
}

inline void FillPeople(TkbmMemTable &t) {
  DefinePeople(t);
  t.Open();
  for (const Person &p : People()) {
    t.Append();
    t.FieldByName("ID")->SetAsInteger(p.Id);
    t.FieldByName("NAME")->SetAsString(p.Name);
    if (p.City) t.FieldByName("CITY")->SetAsString(p.City);
    t.FieldByName("SALARY")->SetAsFloat(p.Salary);
    t.FieldByName("BORN")->SetAsDateTime(EncodeDate(1970 + p.Id, p.Id, 10 + p.Id));
    t.FieldByName("ACTIVE")->SetAsBoolean(p.Id % 2 == 1);
    t.Post();
  }
  t.First();
}

inline std::vector<int> Ids(TDataSet &ds) {
  std::vector<int> out;
  TBookmark bm = ds.GetBookmark();
  ds.DisableControls();
  ds.First();
  while (!ds.Eof()) {
    out.push_back(ds.FieldByName("ID")->AsInteger());
    ds.Next();
  }
  if (bm && ds.BookmarkValid(bm)) ds.GotoBookmark(bm);
  ds.EnableControls();
  return out;
}

// A data set over a vector of rows that records every write it is asked for; a write can be
// made to fail.
class RecordingDataSet : public TDataSet {
public:
  struct Call {
    std::string Kind; // "post-insert", "post-update", "delete", "begin", "end-ok", "end-fail"
    std::vector<Variant> Old, New;
  };
  using TDataSet::TDataSet;

  std::vector<std::vector<Variant>> Rows;
  std::vector<Call> Calls;
  int OpenCount = 0;
  bool FailPost = false;
  bool FailDelete = false;
  int NextKey = 100; // handed out for a Null ID, like a generator

protected:
  void InternalOpen() override {
    ++OpenCount;
    FieldDefs().Clear();
    FieldDefs().Add("ID", ftInteger);
    FieldDefs().Add("NAME", ftString, 40);
    FieldDefs().Add("AMOUNT", ftBCD, 2);
    for (const auto &r : Rows) AddLoadedRecord(r);
  }
  void InternalPost(bool inserting, const std::vector<Variant> &oldValues,
                    const std::vector<Variant> &newValues) override {
    if (FailPost) throw EDatabaseError("violation of PRIMARY or UNIQUE KEY constraint");
    Calls.push_back({inserting ? "post-insert" : "post-update", oldValues, newValues});
  }
  void InternalDelete(const std::vector<Variant> &values) override {
    if (FailDelete) throw EDatabaseError("violation of FOREIGN KEY constraint");
    Calls.push_back({"delete", values, {}});
  }
  void InternalBeginApply() override { Calls.push_back({"begin", {}, {}}); }
  void InternalEndApply(bool success) override { Calls.push_back({success ? "end-ok" : "end-fail", {}, {}}); }
  void InternalAfterPost(std::vector<Variant> &newValues) override {
    if (newValues[0].IsNull()) newValues[0] = Variant(NextKey++);
  }
};

} // namespace tl::test
