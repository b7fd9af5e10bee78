#include "relations/un_AddressConverter.h"

#include <cctype>
#include <fstream>

#include "core/session/un_ApplicationSettings.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"


namespace {

const char *const kSplit = "[ Gesplitst ]";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TrimBoth(const std::string &s) { return Trim(s); }

std::unique_ptr<TStringList> Lines(const std::string &a, const std::string &b, const std::string &c) {
  auto l = std::make_unique<TStringList>();
  l->Add(a);
  l->Add(b);
  l->Add(c);
  return l;
}

// Only integer ids of a comma list reach a statement.
std::string IntegerList(const std::string &commaText) {
  std::string out, cur;
  auto flush = [&] {
    const std::string t = Trim(cur);
    cur.clear();
    if (t.empty())
      return;
    for (char c : t)
      if (!IsDigit(c) && c != '-')
        throw EConvertError("'" + t + "' is not a valid integer value");
    out += (out.empty() ? "" : ",") + std::to_string(std::stoll(t));
  };
  for (char c : commaText) {
    if (c == ',')
      flush();
    else
      cur += c;
  }
  flush();
  return out;
}

std::string S(TDataSet *t, const char *field) { return t->FieldByName(field)->AsString(); }
void Set(TDataSet *t, const char *field, const std::string &v) { t->FieldByName(field)->SetAsString(v); }

} // namespace

// ---------------------------------------------------------------- TdxMemDataSupport

TField *TdxMemDataSupport::CreateField(const std::string &FieldName, TFieldType FieldType, TDataSet *DataSet) {
  if (FieldType != ftString && FieldType != ftInteger && FieldType != ftFloat && FieldType != ftDateTime)
    throw EUnsupportedFieldType(Format("DataType %s is not supported.", {FieldTypeName(FieldType)}));
  TField *f = CreateFieldOfType(FieldType, DataSet);
  if (FieldType == ftString)
    f->SetSize(255);
  f->SetFieldName(FieldName);
  f->SetName(DataSet->Name() + FieldName);
  f->SetDataSet(DataSet);
  return f;
}

// ---------------------------------------------------------------- parsing

TAddressConverter::TAddressConverter()
    : NotSplitLog(std::make_unique<TStringList>()), SplitLog(std::make_unique<TStringList>()) {}

TAddressConverter::~TAddressConverter() = default;

std::unique_ptr<TStringList> TAddressConverter::ParseHouseNumber(const std::string &Text) {
  std::string number, suffix, marker;
  bool split = false;
  for (char c : Text) {
    if (!split && (IsDigit(c) || c == '-')) {
      number += c;
      continue;
    }
    split = true;
    marker = kSplit;
    suffix += c;
  }
  number = TrimBoth(number);
  suffix = TrimBoth(suffix);
  if (!number.empty() && (number[0] == '-' || number[0] == '/'))
    number.erase(0, 1);
  if (!suffix.empty() && (suffix[0] == '-' || suffix[0] == '/'))
    suffix.erase(0, 1);
  if (auto p = number.find('-'); p != std::string::npos && p + 1 == number.size())
    number.pop_back();
  {
    const auto dash = suffix.find('-'), slash = suffix.find('/');
    if (!suffix.empty() && ((dash != std::string::npos && dash + 1 == suffix.size()) ||
                            (slash != std::string::npos && slash + 1 == suffix.size())))
      suffix.pop_back();
  }
  return Lines(TrimBoth(number), TrimBoth(suffix), marker);
}

std::unique_ptr<TStringList> TAddressConverter::ParseStreet(const std::string &Text) {
  if (Text.empty())
    return Lines("", "", "");
  const size_t half = std::max<size_t>(1, Text.size() / 2);
  std::string street = Text.substr(0, half), number, marker;
  size_t i = half;
  for (; i < Text.size() && !IsDigit(Text[i]); ++i)
    street += Text[i];
  if (i < Text.size()) {
    number = Text.substr(i);
    marker = kSplit;
  }
  // A one-character text: a digit is the number and the street stays empty.
  if (Text.size() == 1 && IsDigit(Text[0]))
    return Lines("", Text, kSplit);
  return Lines(TrimBoth(street), TrimBoth(number), marker);
}

std::string TAddressConverter::CheckHouseNumber(const std::string &Number, const std::string &Suffix) {
  std::string note;
  for (char c : Number)
    if (!IsDigit(c)) {
      note += "[Karakter in Huisnummer ]";
      break;
    }
  if (Number.size() > 5)
    note += "[ Huisnummer meer dan 5 tekens ]";
  if (Suffix.size() > 4)
    note += "[ Toevoeging meer dan 4 tekens ]";
  if (Number.empty() && !Suffix.empty())
    note += "[ Leeg huisnummer ]";
  return note;
}

// ---------------------------------------------------------------- loading

std::unique_ptr<TkbmMemTable> TAddressConverter::Load(const std::string &condition, bool withSplitStreet,
                                                      bool fillSplitNumber) {
  auto t = std::make_unique<TkbmMemTable>(nullptr);
  t->SetName("Addresses");
  const char *fields[] = {"Checked", "RelationId", "SearchName", "LastName", "AddressKind", "Street",
                          "HouseNumberOrig", "SplitSuffixOrig", "RelationKind", "AddressKindId", "SplitStreet",
                          "SplitHouseNumber", "SplitNumberSuffix", "Note"};
  for (const char *f : fields) {
    if (!withSplitStreet && std::string(f) == "SplitStreet")
      continue;
    TdxMemDataSupport::CreateField(f, std::string(f) == "RelationId" ? ftInteger : ftString, t.get());
  }
  t->Open();
  auto q = NewQuery();
  q->SQL()->SetText("select A.AW_ID, C.CN_SEARCHNAME, C.CN_LASTNAME, DAT.DS_DESCRIPTION as ADDRESSKIND, A.AW_STREET, "
                    "A.AW_HOUSENUMBER, A.AW_HOUSE_NUMBER_SUFFIX, DRS.DS_DESCRIPTION as RELATIONKIND, A.AC_KIND_ID "
                    "from VW_REL_ADDRESS A "
                    "inner join TBL_CONTACTS C on C.CN_ID = A.REL_NAME_ID "
                    "inner join TBL_DESCRIPTIONS DRS on DRS.DS_GROUP = 'RS' and DRS.DS_VALUE = A.REL_KIND_ID "
                    "inner join TBL_DESCRIPTIONS DAT on DAT.DS_GROUP = 'AT' and DAT.DS_VALUE = A.AC_KIND_ID " +
                    condition);
  q->Open();
  for (; !q->Eof(); q->Next()) {
    t->Append();
    Set(t.get(), "Checked", "T");
    t->FieldByName("RelationId")->SetAsInteger(q->FieldByName("AW_ID")->AsInteger());
    Set(t.get(), "SearchName", S(q.get(), "CN_SEARCHNAME"));
    Set(t.get(), "LastName", S(q.get(), "CN_LASTNAME"));
    Set(t.get(), "AddressKind", S(q.get(), "ADDRESSKIND"));
    Set(t.get(), "Street", S(q.get(), "AW_STREET"));
    Set(t.get(), "HouseNumberOrig", S(q.get(), "AW_HOUSENUMBER"));
    Set(t.get(), "SplitSuffixOrig", S(q.get(), "AW_HOUSE_NUMBER_SUFFIX"));
    Set(t.get(), "RelationKind", S(q.get(), "RELATIONKIND"));
    Set(t.get(), "AddressKindId", S(q.get(), "AC_KIND_ID"));
    if (fillSplitNumber)
      Set(t.get(), "SplitHouseNumber", S(q.get(), "AW_HOUSENUMBER"));
    Set(t.get(), "SplitNumberSuffix", S(q.get(), "AW_HOUSE_NUMBER_SUFFIX"));
    Set(t.get(), "Note", "");
    t->Post();
  }
  t->First();
  return t;
}

std::unique_ptr<TkbmMemTable> TAddressConverter::LoadAddresses(const std::string &RelationKinds) {
  const std::string kinds = Trim(RelationKinds);
  if (kinds.empty())
    return Load("", true, true);
  if (kinds == "14") {
    // Employees without the hired staff (payroll kind 3). Before the payroll holds its employee
    // rows no employee is known as hired staff.
    if (TableExists("TBL_WERKNEMER_LOONTECHNISCH"))
      return Load("inner join TBL_WERKNEMER_LOONTECHNISCH W on W.WE_REL_ID = A.REL_ID "
                  "where W.WE_KODE_SOORT_LONER <> 3 and A.REL_KIND_ID = 13",
                  true, true);
    return Load("where A.REL_KIND_ID = 13", true, true);
  }
  return Load("where A.REL_KIND_ID in (" + IntegerList(kinds) + ")", true, true);
}

std::unique_ptr<TkbmMemTable> TAddressConverter::LoadAddressesById(const std::string &AddressIds) {
  const std::string ids = IntegerList(AddressIds);
  return Load("where A.AW_ID in (" + (ids.empty() ? std::string("-1") : ids) + ")", false, false);
}

// ---------------------------------------------------------------- proposals

TkbmMemTable *TAddressConverter::ProposeHouseNumbers(TkbmMemTable *Table) {
  for (Table->First(); !Table->Eof(); Table->Next()) {
    if (S(Table, "Checked") == "F")
      continue;
    Table->Edit();
    const std::string id = S(Table, "RelationId"), orig = Trim(S(Table, "HouseNumberOrig"));
    auto parsed = ParseHouseNumber(orig);
    std::string note;
    if (!parsed->Strings(1).empty()) {
      const std::string number = parsed->Strings(0);
      const std::string suffix = Trim(S(Table, "SplitNumberSuffix") + " " + parsed->Strings(1));
      Set(Table, "SplitHouseNumber", number);
      Set(Table, "SplitNumberSuffix", suffix);
      note = CheckHouseNumber(number, suffix);
      SplitLog->Add(id + "," + orig + "," + number + " , " + suffix);
    } else {
      NotSplitLog->Add(id + "," + orig);
      Set(Table, "SplitHouseNumber", orig);
      note = CheckHouseNumber(orig, Trim(S(Table, "SplitNumberSuffix")));
    }
    if (!parsed->Strings(2).empty())
      note = parsed->Strings(2) + note;
    Set(Table, "Note", note);
    Table->Post();
  }
  Table->First();
  return Table;
}

TkbmMemTable *TAddressConverter::ProposeStreetsAndNumbers(TkbmMemTable *Table) {
  for (Table->First(); !Table->Eof(); Table->Next()) {
    if (S(Table, "Checked") == "F")
      continue;
    Table->Edit();
    const std::string id = S(Table, "RelationId"), street = Trim(S(Table, "Street")),
                      orig = Trim(S(Table, "HouseNumberOrig"));
    auto parsed = ParseStreet(street);
    std::string note;
    if (!parsed->Strings(1).empty()) {
      const std::string newStreet = parsed->Strings(0);
      std::string number = parsed->Strings(1), suffix;
      auto n = ParseHouseNumber(number);
      if (!n->Strings(1).empty()) {
        number = n->Strings(0);
        suffix = Trim(S(Table, "SplitNumberSuffix") + " " + n->Strings(1));
        Set(Table, "SplitNumberSuffix", suffix);
      }
      Set(Table, "SplitStreet", newStreet);
      Set(Table, "SplitHouseNumber", number);
      note = CheckHouseNumber(number, suffix);
      SplitLog->Add(id + "," + street + "," + newStreet + " , " + number);
    } else {
      auto n = ParseHouseNumber(orig);
      if (!n->Strings(1).empty()) {
        Set(Table, "SplitHouseNumber", n->Strings(0));
        Set(Table, "SplitNumberSuffix", n->Strings(1));
      }
      NotSplitLog->Add(id + "," + street);
      Set(Table, "SplitStreet", street);
      note = CheckHouseNumber(orig, "");
    }
    if (!parsed->Strings(2).empty())
      note = parsed->Strings(2) + note;
    Set(Table, "Note", note);
    Table->Post();
  }
  Table->First();
  return Table;
}

std::string TAddressConverter::FindHouseNumbersToSplit(TkbmMemTable *Table) {
  std::string list;
  for (Table->First(); !Table->Eof(); Table->Next()) {
    auto parsed = ParseHouseNumber(S(Table, "HouseNumberOrig"));
    if (!parsed->Strings(1).empty() || !parsed->Strings(2).empty() ||
        !CheckHouseNumber(S(Table, "HouseNumberOrig"), S(Table, "SplitSuffixOrig")).empty())
      list += (list.empty() ? "" : ",") + S(Table, "RelationId");
  }
  Table->First();
  return list;
}

std::string TAddressConverter::FindStreetsToSplit(TkbmMemTable *Table) {
  std::string list;
  for (Table->First(); !Table->Eof(); Table->Next()) {
    auto parsed = ParseStreet(S(Table, "Street"));
    if (!parsed->Strings(1).empty() || !parsed->Strings(2).empty() ||
        !CheckHouseNumber(S(Table, "HouseNumberOrig"), S(Table, "SplitSuffixOrig")).empty())
      list += (list.empty() ? "" : ",") + S(Table, "RelationId");
  }
  Table->First();
  return list;
}

// ---------------------------------------------------------------- saving

std::string TAddressConverter::Save(TkbmMemTable *Table, bool streets) {
  std::string changedByOthers;
  {
    tl::db::TTransactionScope tx;
    // The row is written only where it still is as it was loaded: what another user stored
    // meanwhile is not overwritten.
    tl::db::TPreparedStatement upd(
        std::string("update TBL_ADR_CITY set ") + (streets ? "AW_STREET = :sStreet, " : "") +
        "AW_HOUSENUMBER = :sNumber, AW_HOUSE_NUMBER_SUFFIX = :sNumberSuffix where AW_ID = :Rel_AW_ID "
        "and coalesce(AW_STREET, '') = :OldStreet and coalesce(AW_HOUSENUMBER, '') = :OldNumber "
        "and coalesce(AW_HOUSE_NUMBER_SUFFIX, '') = :OldSuffix");
    for (Table->First(); !Table->Eof(); Table->Next()) {
      if (S(Table, "Checked") != "T")
        continue;
      std::vector<std::pair<std::string, Variant>> values = {
          {"sNumber", Variant(S(Table, "SplitHouseNumber"))}, {"sNumberSuffix", Variant(S(Table, "SplitNumberSuffix"))},
          {"Rel_AW_ID", Variant(S(Table, "RelationId"))},     {"OldStreet", Variant(S(Table, "Street"))},
          {"OldNumber", Variant(S(Table, "HouseNumberOrig"))}, {"OldSuffix", Variant(S(Table, "SplitSuffixOrig"))}};
      if (streets)
        values.emplace_back("sStreet", Variant(S(Table, "SplitStreet")));
      upd.Execute(values);
      if (upd.RowsAffected() == 0) {
        changedByOthers += (changedByOthers.empty() ? "" : ", ") + S(Table, "LastName") + " (" + S(Table, "Street") +
                           " " + S(Table, "HouseNumberOrig") + ")";
        Table->Edit();
        Set(Table, "Checked", "F");
        Table->Post();
      }
    }
    tx.Commit();
  }
  Table->First();
  WriteLog(streets);
  return changedByOthers;
}

std::string TAddressConverter::SaveHouseNumbers(TkbmMemTable *Table) { return Save(Table, false); }
std::string TAddressConverter::SaveStreetsAndNumbers(TkbmMemTable *Table) { return Save(Table, true); }

std::string TAddressConverter::HouseNumberLogFile() {
  return IncludeTrailingPathDelimiter(GetDataFilesFolder()) + "splitAddress.txt";
}
std::string TAddressConverter::StreetLogFile() {
  return IncludeTrailingPathDelimiter(GetDataFilesFolder()) + "splitStreetHousenumber.txt";
}

void TAddressConverter::WriteLog(bool streets) {
  const std::string file = streets ? StreetLogFile() : HouseNumberLogFile();
  ForceDirectories(ExtractFileDir(file));
  std::ofstream out(file, std::ios::app | std::ios::binary);
  if (!out)
    throw EFOpenError(Format("Cannot open file \"%s\".", {file}));
  const char *eol = "\r\n";
  TUniQvConnection *c = FindConnection(DefaultDatabaseName);
  out << (streets ? "* Log written for archiving changed streetnames and housenumbers."
                  : "* Log written for archiving changed streetnumbers.")
      << eol;
  out << "* Log written with version :" << GetApplicationSettings().VersionInfo.Version << eol;
  out << "* Log written on date :" << DateTimeToStr(Now()) << eol;
  out << "* Database : " << (c ? c->Database() : std::string()) << eol;
  out << "* Following addresses have been split" << eol;
  out << (streets ? "* Format is (ID, old street, new street, new housenumber)"
                  : "* Format is (ID, old number, new number, new numbersuffix)")
      << eol;
  for (int i = 0; i < SplitLog->Count(); ++i)
    out << SplitLog->Strings(i) << eol;
  out << "* Following addresses have not been split" << eol;
  out << "* Format is (ID, number)" << eol;
  for (int i = 0; i < NotSplitLog->Count(); ++i)
    out << NotSplitLog->Strings(i) << eol;
  if (!out.flush())
    throw EWriteError(Format("Cannot write file \"%s\".", {file}));
}

std::string TAddressConverter::FindEmployeesWithBadHouseNumbers() {
  FOwnAddresses = LoadAddresses("14");
  Addresses = FOwnAddresses.get();
  const std::string a = FindHouseNumbersToSplit(Addresses);
  std::string b;
  for (Addresses->First(); !Addresses->Eof(); Addresses->Next())
    if (S(Addresses, "HouseNumberOrig").empty())
      b += (b.empty() ? "" : ",") + S(Addresses, "RelationId");
  std::string result;
  for (const std::string &ids : {a, b}) {
    if (ids.empty())
      continue;
    auto q = NewQuery();
    q->SQL()->SetText("select R.CN_MORE_ID from VW_RELATION R inner join VW_ADRESSEN A on R.REL_ID = A.AC_NAME_ID "
                      "where A.AC_AW_ID in (" + IntegerList(ids) + ")");
    q->Open();
    for (; !q->Eof(); q->Next())
      result += (result.empty() ? "" : ",") + std::to_string(q->FieldByName("CN_MORE_ID")->AsInteger());
  }
  return result;
}
