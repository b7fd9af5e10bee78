#include "relations/dm_ImportRelaties.h"

#include <set>

#include "core/objects/docUserMessaging.h"
#include "db/AlgDb.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"
#include "relations/Dm_RelationAddEdit.h"
#include "relations/RelationToolHooks.h"

TL_IMPLEMENT_COMPONENT(TdmImportRelaties, TDMQuorvanel)
TL_REGISTER_CLASS(TdmImportRelaties)

namespace {

using tl::db::Tr;

// The export columns in their order; the contact-person columns carry the person's number.
const char *const kPersonColumns[] = {"ContactPersNaam",     "ContactPersVoorletters", "ContactPersTussenvoegsel",
                                      "ContactPersGeslacht", "ContactPersVoornaam",    "ContactPersFunctie"};

std::string Cut(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string Quoted(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

std::string Str(TDataSet *q, const char *f) { return q->FieldByName(f)->AsString(); }

void TellUser(const std::string &text, int type) {
  ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(), text, type, AnswerBit(awOK), awOK);
}

} // namespace

TdmImportRelaties::TdmImportRelaties(TComponent *owner)
    : TDMQuorvanel(owner), ImportLog(std::make_unique<TStringList>()) {
  kbmRelaties = new TkbmMemTable(this);
  kbmRelaties->SetName("kbmRelaties");
  mtblExportRelaties = new TkbmMemTable(this);
  mtblExportRelaties->SetName("mtblExportRelaties");
}

TdmImportRelaties::~TdmImportRelaties() = default;

// ---------------------------------------------------------------- reading the file

std::vector<std::string> TdmImportRelaties::SplitRecord(const std::string &text, size_t &position) {
  std::vector<std::string> values;
  std::string current;
  bool quoted = false;
  while (position < text.size()) {
    const char c = text[position];
    if (quoted) {
      if (c == '"') {
        if (position + 1 < text.size() && text[position + 1] == '"') {
          current += '"';
          position += 2;
          continue;
        }
        quoted = false;
      } else {
        current += c;
      }
      ++position;
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      values.push_back(current);
      current.clear();
    } else if (c == '\r' || c == '\n') {
      position += (c == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ? 2 : 1;
      values.push_back(current);
      return values;
    } else {
      current += c;
    }
    ++position;
  }
  values.push_back(current);
  return values;
}

void TdmImportRelaties::SplitHouseNumberFromStreet(std::string &street, std::string &houseNumber) {
  const size_t last = street.find_last_of("0123456789");
  if (last == std::string::npos)
    return;
  size_t start = last;
  while (start > 0 && street[start - 1] >= '0' && street[start - 1] <= '9')
    --start;
  if (start == 0)
    return;
  houseNumber = Trim(street.substr(start));
  street = Trim(street.substr(0, start));
}

void TdmImportRelaties::ImportFile(int Kind, const std::string &FileName) {
  std::string text = tl::ReadFileBytes(FileName);
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.erase(0, 3);
  else if (!tl::IsValidUtf8(text))
    text = tl::Cp1252ToUtf8(text); // the file as the export writes it
  size_t position = 0;
  const std::vector<std::string> names = SplitRecord(text, position);
  kbmRelaties->Close();
  kbmRelaties->FieldDefs().Clear();
  for (const std::string &name : names)
    kbmRelaties->FieldDefs().Add(Trim(name), ftString, 1000);
  kbmRelaties->Open();
  while (position < text.size()) {
    const std::vector<std::string> values = SplitRecord(text, position);
    if (values.size() == 1 && values[0].empty())
      continue; // an empty line
    if (values.size() > names.size())
      throw EDatabaseError(Format(Tr("Regel %d heeft meer waarden dan de %d kolommen van het bestand."),
                                  {kbmRelaties->RecordCount() + 2, static_cast<int>(names.size())}));
    kbmRelaties->Append();
    for (size_t i = 0; i < values.size(); ++i)
      kbmRelaties->Fields()[static_cast<int>(i)]->SetAsString(values[i]);
    kbmRelaties->Post();
  }
  ImportRows(Kind);
}

// ---------------------------------------------------------------- importing rows

std::string TdmImportRelaties::Column(const std::string &name, bool &present) const {
  // A translated user interface names its columns in its language; the Dutch names always work.
  for (const std::string &n : {UpperCase(Tr(name)), UpperCase(name)}) {
    auto it = FColumns.find(n);
    if (it != FColumns.end()) {
      present = true;
      // Texts stand as the file gives them (an export keeps blanks at the ends); numbers are
      // trimmed where they are read.
      return kbmRelaties->FieldByName(it->second)->AsString();
    }
  }
  present = false;
  return "";
}

std::string TdmImportRelaties::Column(const std::string &name) const {
  bool present = false;
  return Column(name, present);
}

void TdmImportRelaties::ImportRows(int Kind) {
  FColumns.clear();
  for (int i = 0; i < kbmRelaties->Fields().Count(); ++i)
    FColumns[UpperCase(kbmRelaties->Fields()[i]->FieldName())] = kbmRelaties->Fields()[i]->FieldName();
  for (const char *required : {"Nummer", "Naam", "VestAdres", "VestPostcode", "VestPlaats"})
    if (!FColumns.count(UpperCase(Tr(required))) && !FColumns.count(UpperCase(required)))
      throw EDatabaseError(Format(Tr("De kolom \"%s\" ontbreekt in het bestand."), {std::string(Tr(required))}));
  bool present = false;
  kbmRelaties->First();
  if (!kbmRelaties->Eof()) {
    Column("ExtraNaam", present);
    if (!present)
      ImportLog->Add(Tr("Geen extra naam veld aanwezig."));
    Column("ZoekNaam", present);
    if (!present)
      ImportLog->Add(Tr("Geen zoeknaam veld aanwezig."));
    Column("VestHuisnr", present);
    if (!present)
      ImportLog->Add(Tr("Geen vestigings huisnummer veld aanwezig"));
  }
  Inserted = Updated = 0;
  std::set<std::string> seen;
  tl::db::TTransactionScope tx;
  for (kbmRelaties->First(); !kbmRelaties->Eof(); kbmRelaties->Next()) {
    const std::string number = Trim(Column("Nummer"));
    if (number.empty() || number == "0")
      continue;
    if (!seen.insert(number).second) {
      ImportLog->Add(Tr("dubbel nummer") + " " + number);
      continue;
    }
    ImportRow(Kind);
  }
  if (InMemory) {
    // Items the rows left without a number, and links to items that no longer exist.
    tl::db::ExecWith(DefaultDatabaseName,
                     "delete from TBL_COMM_RELATIE L where exists (select 1 from TBL_COMMUNICATIE C where "
                     "C.COM_ID = L.RC_COM_ID and (C.COM_NUMBER is null or C.COM_NUMBER = ''))");
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_COMMUNICATIE where COM_NUMBER is null or COM_NUMBER = ''");
    tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_COMM_RELATIE L where not exists (select 1 from "
                                          "TBL_COMMUNICATIE C where C.COM_ID = L.RC_COM_ID)");
  }
  tx.Commit();
}

void TdmImportRelaties::ImportRow(int Kind) {
  const int number = StrToInt(Trim(Column("Nummer")));
  const std::string name = Cut(Column("Naam"), 40);
  bool present = false;
  const std::string extraName = Cut(Column("ExtraNaam"), 30);
  std::string searchName = Cut(Column("ZoekNaam"), 40);
  if (searchName.empty())
    searchName = Cut(name, 15);

  struct TAddr {
    std::string Street, Number, Suffix, Zip, City, Attention;
  };
  auto readAddress = [&](const std::string &prefix, bool establishment) {
    TAddr a;
    a.Street = Column(prefix + "Adres");
    a.Number = Column(prefix + "Huisnr");
    a.Suffix = Column(prefix + "HuisnrExt");
    a.Zip = Column(prefix + "Postcode");
    a.City = Column(prefix + "Plaats");
    a.Attention = Column(prefix + "Tav");
    if (a.Number.empty() && Trim(Column(prefix + "HuisnrSplitsen")) == "1" && !Trim(a.Street).empty())
      SplitHouseNumberFromStreet(a.Street, a.Number);
    // The export writes number and suffix in one column, separated by a blank.
    if (a.Suffix.empty())
      if (auto blank = a.Number.find(' '); blank != std::string::npos) {
        a.Suffix = Trim(a.Number.substr(blank + 1));
        a.Number = Trim(a.Number.substr(0, blank));
      }
    if (establishment) {
      if (Trim(a.Street).empty())
        a.Street = "Onbekend vestigingsadres";
      if (Trim(a.Zip).empty())
        a.Zip = "1000 XX";
      if (Trim(a.City).empty())
        a.City = "Onbekende plaats";
    }
    return a;
  };
  const TAddr establishment = readAddress("Vest", true);
  const TAddr postal = readAddress("Post", false);

  int parentId = -1;
  if (Kind == 1) {
    const std::string debtor = Trim(Column("DebiteurNr", present));
    if (!present)
      ImportLog->Add(Tr("Nummer:") + " " + std::to_string(number) + " " + Tr("Geen Debiteurnr veld bij project"));
    else if (!debtor.empty()) {
      const Variant id = SelectSingleValue("select first 1 REL_ID from VW_RELATION where REL_KIND_ID = 11 and "
                                           "CN_MORE_ID = :NR",
                                           {{"NR", StrToInt(debtor)}});
      parentId = id.IsNull() || id.IsEmpty() ? -1 : id.AsInteger();
    }
  }

  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationKind = Kind;
  auto setAddress = [&](const TAddr &a) {
    be->Street = a.Street;
    be->HouseNumber = a.Number;
    be->NumberSuffix = a.Suffix;
    be->ZipCode = a.Zip;
    be->City = a.City;
    be->Attention = a.Attention;
  };
  const Variant existing = SelectSingleValue(
      "select first 1 REL_ID from VW_RELATION where REL_KIND_ID = :K and CN_MORE_ID = :NR", {{"K", Kind}, {"NR", number}});
  int relId;
  if (existing.IsNull() || existing.IsEmpty()) {
    be->RelationNumber = number;
    be->Name = name;
    be->ExtraName = extraName;
    be->SearchName = searchName;
    be->ParentId = parentId;
    be->Phone = Column("Telefoon");
    be->Fax = Column("Fax");
    be->Email = Column("email");
    if (Kind == 11)
      be->VatNumber = Column("btwnummer");
    setAddress(establishment);
    be->Save();
    relId = be->RelationId;
    if (!postal.Street.empty()) {
      setAddress(postal);
      be->InsertAddress(3);
    }
    if (const std::string mobile = Trim(Column("Mobiel")); !mobile.empty())
      be->InsertCommunication(3, mobile);
    if (const std::string site = Trim(Column("Website")); !site.empty())
      be->InsertCommunication(6, site);
    ++Inserted;
  } else {
    relId = existing.AsInteger();
    be->RelationId = relId;
    tl::db::ExecWith(DefaultDatabaseName,
                     "update TBL_CONTACTS set CN_LASTNAME = :N, CN_FIRSTNAME = :E, CN_SEARCHNAME = :S where CN_ID = "
                     "(select REL_NAME_ID from TBL_RELATIONS where REL_ID = :REL)",
                     {{"N", name}, {"E", extraName}, {"S", searchName}, {"REL", relId}});
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_RELATIONS set REL_DATE_MODIFIED = :NOW where REL_ID = :REL",
                     {{"NOW", Variant::FromDate(Now())}, {"REL", relId}});
    for (const auto &[kind, a] : {std::pair{1, establishment}, std::pair{3, postal}}) {
      if (a.Street.empty())
        continue;
      const Variant aw = SelectSingleValue(
          "select first 1 AW_ID from VW_REL_ADDRESS where REL_ID = :REL and AC_KIND_ID = :K", {{"REL", relId}, {"K", kind}});
      if (aw.IsNull() || aw.IsEmpty()) {
        setAddress(a);
        be->InsertAddress(kind);
      } else {
        tl::db::ExecWith(DefaultDatabaseName,
                         "update TBL_ADR_CITY set AW_STREET = :S, AW_HOUSENUMBER = :H, AW_HOUSE_NUMBER_SUFFIX = :X, "
                         "AW_ZIPCODE = :Z, AW_CITY = :C, AW_TAV = :T where AW_ID = :AW",
                         {{"S", a.Street}, {"H", a.Number}, {"X", a.Suffix}, {"Z", a.Zip}, {"C", a.City},
                          {"T", a.Attention}, {"AW", aw}});
      }
    }
    for (const auto &[kind, column] : {std::pair{1, "Telefoon"}, std::pair{2, "Fax"}, std::pair{3, "Mobiel"},
                                       std::pair{4, "email"}, std::pair{6, "Website"}}) {
      const std::string value = Trim(Column(column));
      if (value.empty())
        continue;
      const Variant com = SelectSingleValue("select first 1 COM_ID from VW_REL_COMMUNICATION where REL_ID = :REL and "
                                            "RC_KIND_ID = :K",
                                            {{"REL", relId}, {"K", kind}});
      if (com.IsNull() || com.IsEmpty())
        be->InsertCommunication(kind, value);
      else
        tl::db::ExecWith(DefaultDatabaseName, "update TBL_COMMUNICATIE set COM_NUMBER = :N where COM_ID = :ID",
                         {{"N", value}, {"ID", com}});
    }
    ++Updated;
  }

  // Contact persons 1 and 2; one of the same name under the relation is not made twice.
  for (int p = 1; p <= 2; ++p) {
    const std::string n = std::to_string(p);
    const std::string personName = Cut(Column("ContactPersNaam" + n), 35);
    if (Trim(personName).empty())
      continue;
    if (SelectSingleValue("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = :REL and "
                          "upper(CN_LASTNAME) = upper(:N)",
                          {{"REL", relId}, {"N", personName}})
            .AsInteger() > 0)
      continue;
    const std::string genderText = Column("ContactPersGeslacht" + n);
    int gender = -1;
    if (genderText.find("mevr") != std::string::npos)
      gender = 0;
    if (genderText.find("heer") != std::string::npos)
      gender = 1;
    const std::string functionText = Column("ContactPersFunctie" + n);
    const int function = functionText.empty() ? -1 : StrToIntDef(functionText, -1);
    const int cn = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CONTACTS", 1));
    const int rel = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_RELATIONS", 1));
    const std::string first = Cut(Column("ContactPersVoornaam" + n), 30), prefix = Cut(Column("ContactPersTussenvoegsel" + n), 10),
                      initials = Cut(Column("ContactPersVoorletters" + n), 10);
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME, CN_VOORVOEGSEL, CN_SEARCHNAME) "
                     "values (:CN, :CN, :N, :F, :V, :S)",
                     {{"CN", cn}, {"N", personName}, {"F", first}, {"V", prefix}, {"S", Cut(personName, 40)}});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_DATE_INSERT) "
                     "values (:REL, :CN, -1, :PARENT, :D)",
                     {{"REL", rel}, {"CN", cn}, {"PARENT", relId}, {"D", Variant::FromDate(Date())}});
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_CONTACTPERS (PE_WERKNEMERNUMMER, PE_NAAM, PE_VOORNAAM, PE_INITIALEN, "
                     "PE_VOORVOEGSELS, PE_GESLACHT, PE_FUNCTIE_REF, PE_AANHEF_ID) values (:CN, :N, :F, :I, :V, :G, :FU, -1)",
                     {{"CN", cn}, {"N", personName}, {"F", first}, {"I", initials}, {"V", prefix}, {"G", gender},
                      {"FU", function}});
  }

  // The normal account and the G-account; a placeholder number is no account.
  for (const auto &[kind, prefix] : {std::pair{1, "BankNormaal"}, std::pair{2, "BankGrekening"}}) {
    const std::string account = Trim(Column(std::string(prefix) + "Nummer"));
    if (account.empty() || account == "111111111")
      continue;
    if (SelectSingleValue("select count(*) from TBL_BANKNUMMERS where BN_REL_ID = :REL and BN_KIND_ID = :K and "
                          "BN_NUMBER = :NR",
                          {{"REL", relId}, {"K", kind}, {"NR", account}})
            .AsInteger() > 0)
      continue;
    tl::db::ExecWith(DefaultDatabaseName,
                     "insert into TBL_BANKNUMMERS (BN_ID, BN_REL_ID, BN_NUMBER, BN_DESCRIPTION, BN_KIND_ID, BN_BANK_ID, "
                     "BN_STANDAARD) values (:ID, :REL, :NR, :D, :K, :B, 'T')",
                     {{"ID", NextMaxId(DefaultDatabaseName, "TBL_BANKNUMMERS", "BN_ID")},
                      {"REL", relId},
                      {"NR", account},
                      {"D", Column(std::string(prefix) + "Omschrijving")},
                      {"K", kind},
                      {"B", StrToIntDef(Column(std::string(prefix) + "Type"), 0)}});
  }
}

// ---------------------------------------------------------------- the user's commands

void TdmImportRelaties::Import(int Kind, const char *logText) {
  WriteDbLog(1, Tr(logText));
  RunImport(Kind);
}

void TdmImportRelaties::RunImport(int Kind) {
  ImportLog->Clear();
  try {
    if (InMemory) {
      ImportRows(Kind);
      return;
    }
    const std::string file =
        tl::relations::ChooseRelationFile ? tl::relations::ChooseRelationFile(false, GetDataFilesFolder(), "") : "";
    if (file.empty())
      return;
    ImportFile(Kind, file);
    std::string text = Format(Tr("Import is klaar: %d relaties toegevoegd, %d relaties bijgewerkt."), {Inserted, Updated});
    for (int i = 0; i < ImportLog->Count(); ++i)
      text += "\n" + ImportLog->Strings(i);
    TellUser(text, 2);
  } catch (const std::exception &e) {
    TellUser(Format(Tr("Fout bij importeren relaties: %s %s"), {std::string("\n"), std::string(e.what())}), 0);
  }
}

void TdmImportRelaties::ImportDebtors() { Import(11, "Import debiteuren."); }
void TdmImportRelaties::ImportCreditors() { Import(12, "Import crediteuren."); }
void TdmImportRelaties::ImportProjects() { Import(1, "Import projecten."); }
void TdmImportRelaties::ImportProspects() { Import(23, "Import prospects."); }

// ---------------------------------------------------------------- export

void TdmImportRelaties::ExportRelations(int Kind) {
  try {
    const std::string file =
        tl::relations::ChooseRelationFile ? tl::relations::ChooseRelationFile(true, GetDataFilesFolder(), "relaties.csv") : "";
    if (file.empty())
      return;
    ExportToFile(Kind, file);
    TellUser(Format(Tr("De relaties zijn geëxporteerd naar %s."), {file}), 2);
  } catch (const std::exception &e) {
    TellUser(e.what(), 0);
  }
}

void TdmImportRelaties::ExportToFile(int Kind, const std::string &FileName) {
  std::vector<std::string> columns = {"REL_ID",     "Nummer",      "Naam",       "Zoeknaam",   "ExtraNaam",
                                      "VestTav",    "VestAdres",   "VestHuisnr", "VestPostcode", "VestPlaats",
                                      "PostAdres",  "PostHuisNr",  "PostPostcode", "PostPlaats", "Telefoon",
                                      "Fax",        "Mobiel",      "Email",      "Website"};
  for (int p = 1; p <= 2; ++p)
    for (const char *c : kPersonColumns)
      columns.push_back(std::string(c) + std::to_string(p));
  for (const char *c : {"BankNormaalNummer", "BankNormaalOmschrijving", "BankNormaalType", "BankGrekeningNummer",
                        "BankGrekeningOmschrijving", "BankGrekeningType"})
    columns.push_back(c);
  if (Kind == 1)
    columns.push_back("DebiteurNr");

  mtblExportRelaties->Close();
  mtblExportRelaties->FieldDefs().Clear();
  for (const std::string &c : columns)
    mtblExportRelaties->FieldDefs().Add(c, ftString, 1000);
  mtblExportRelaties->Open();

  auto rel = NewQuery();
  tl::db::OpenWith(*rel,
                   "select R.REL_ID, R.CN_MORE_ID, R.CN_LASTNAME, R.CN_SEARCHNAME, R.CN_FIRSTNAME, "
                   "(select CN_MORE_ID from VW_RELATION P where P.REL_ID = R.REL_PARENT_ID) as PARENTNUMBER "
                   "from VW_RELATION R where R.REL_KIND_ID = :K order by R.CN_MORE_ID",
                   {{"K", Kind}});
  auto sub = NewQuery();
  for (; !rel->Eof(); rel->Next()) {
    const int relId = rel->FieldByName("REL_ID")->AsInteger();
    mtblExportRelaties->Append();
    auto set = [&](const std::string &c, const std::string &v) { mtblExportRelaties->FieldByName(c)->SetAsString(v); };
    set("REL_ID", std::to_string(relId));
    set("Nummer", Str(rel.get(), "CN_MORE_ID"));
    set("Naam", Str(rel.get(), "CN_LASTNAME"));
    set("Zoeknaam", Str(rel.get(), "CN_SEARCHNAME"));
    set("ExtraNaam", Str(rel.get(), "CN_FIRSTNAME"));
    for (const auto &[kind, prefix, numberColumn] :
         {std::tuple{1, "Vest", "VestHuisnr"}, std::tuple{3, "Post", "PostHuisNr"}}) {
      tl::db::OpenWith(*sub,
                       "select first 1 AW_STREET, AW_HOUSENUMBER, AW_HOUSE_NUMBER_SUFFIX, AW_ZIPCODE, AW_CITY, AW_TAV "
                       "from VW_REL_ADDRESS where REL_ID = :REL and AC_KIND_ID = :K order by AW_ID",
                       {{"REL", relId}, {"K", kind}});
      if (!sub->Eof()) {
        set(std::string(prefix) + "Adres", Str(sub.get(), "AW_STREET"));
        set(numberColumn, Trim(Str(sub.get(), "AW_HOUSENUMBER") + " " + Str(sub.get(), "AW_HOUSE_NUMBER_SUFFIX")));
        set(std::string(prefix) + "Postcode", Str(sub.get(), "AW_ZIPCODE"));
        set(std::string(prefix) + "Plaats", Str(sub.get(), "AW_CITY"));
        if (kind == 1)
          set("VestTav", Str(sub.get(), "AW_TAV"));
      }
      sub->Close();
    }
    for (const auto &[kind, column] : {std::pair{1, "Telefoon"}, std::pair{2, "Fax"}, std::pair{3, "Mobiel"},
                                       std::pair{4, "Email"}, std::pair{6, "Website"}}) {
      tl::db::OpenWith(*sub,
                       "select first 1 COM_NUMBER from VW_REL_COMMUNICATION where REL_ID = :REL and RC_KIND_ID = :K "
                       "order by COM_ID",
                       {{"REL", relId}, {"K", kind}});
      if (!sub->Eof())
        set(column, Str(sub.get(), "COM_NUMBER"));
      sub->Close();
    }
    tl::db::OpenWith(*sub,
                     "select first 2 CN_LASTNAME, PE_INITIALEN, CN_VOORVOEGSEL, PE_GESLACHT, CN_FIRSTNAME, PE_FUNCTIE_REF "
                     "from VW_CONTACTPERSONEN where REL_PARENT_ID = :REL order by CN_ID",
                     {{"REL", relId}});
    for (int p = 1; !sub->Eof(); sub->Next(), ++p) {
      const std::string n = std::to_string(p);
      set("ContactPersNaam" + n, Str(sub.get(), "CN_LASTNAME"));
      set("ContactPersVoorletters" + n, Str(sub.get(), "PE_INITIALEN"));
      set("ContactPersTussenvoegsel" + n, Str(sub.get(), "CN_VOORVOEGSEL"));
      const TField *g = sub->FieldByName("PE_GESLACHT");
      set("ContactPersGeslacht" + n, g->IsNull() ? "" : g->AsInteger() == 0 ? "mevr" : g->AsInteger() == 1 ? "heer" : "");
      set("ContactPersVoornaam" + n, Str(sub.get(), "CN_FIRSTNAME"));
      const TField *f = sub->FieldByName("PE_FUNCTIE_REF");
      set("ContactPersFunctie" + n, f->IsNull() || f->AsInteger() < 0 ? "" : f->AsString());
    }
    sub->Close();
    for (const auto &[kind, prefix] : {std::pair{1, "BankNormaal"}, std::pair{2, "BankGrekening"}}) {
      tl::db::OpenWith(*sub,
                       "select first 1 BN_NUMBER, BN_DESCRIPTION, BN_BANK_ID from TBL_BANKNUMMERS where BN_REL_ID = :REL "
                       "and BN_KIND_ID = :K order by BN_ID",
                       {{"REL", relId}, {"K", kind}});
      if (!sub->Eof()) {
        set(std::string(prefix) + "Nummer", Str(sub.get(), "BN_NUMBER"));
        set(std::string(prefix) + "Omschrijving", Str(sub.get(), "BN_DESCRIPTION"));
        set(std::string(prefix) + "Type", Str(sub.get(), "BN_BANK_ID"));
      }
      sub->Close();
    }
    if (Kind == 1)
      set("DebiteurNr", Str(rel.get(), "PARENTNUMBER"));
    mtblExportRelaties->Post();
  }

  std::string out;
  for (size_t i = 0; i < columns.size(); ++i)
    out += (i ? ";" : "") + columns[i];
  out += "\r\n";
  for (mtblExportRelaties->First(); !mtblExportRelaties->Eof(); mtblExportRelaties->Next()) {
    for (size_t i = 0; i < columns.size(); ++i)
      out += (i ? ";" : "") + Quoted(mtblExportRelaties->FieldByName(columns[i])->AsString());
    out += "\r\n";
  }
  tl::WriteFileBytes(FileName, tl::Utf8ToCp1252(out));
}
