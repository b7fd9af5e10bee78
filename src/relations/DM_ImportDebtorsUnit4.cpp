#include "relations/DM_ImportDebtorsUnit4.h"

#include <cctype>

#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"
#include "relations/Dm_RelationAddEdit.h"
#include "relations/dm_ImportRelaties.h"

TL_IMPLEMENT_COMPONENT(TDMImportDebtorsUnit4, TDMQuorvanel)
TL_REGISTER_CLASS(TDMImportDebtorsUnit4)

namespace {

using tl::db::Tr;

std::string Cut4(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

std::string Quote4(const std::string &s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

bool IsEmptyVariant(const Variant &v) { return v.IsNull() || v.IsEmpty(); }

} // namespace

TDMImportDebtorsUnit4::TDMImportDebtorsUnit4(TComponent *owner) : TDMQuorvanel(owner) {}

std::string TDMImportDebtorsUnit4::ErrorFileNameOf(const std::string &FileName) {
  return IncludeTrailingPathDelimiter(ExtractFileDir(FileName)) + "Error_" + ExtractFileName(FileName);
}

void TDMImportDebtorsUnit4::OpenData() {}

void TDMImportDebtorsUnit4::ShowProgress(int Percentage) {
  if (OnProgress)
    OnProgress(Percentage);
}

void TDMImportDebtorsUnit4::ShowResult(int ImportedRows, int NotImportedRows) {
  ShowUserMessage(GetUserMessaging(), FTitle,
                  Format(Tr("Import is klaar %s %d debiteuren geimporteerd, %s %d debiteuren niet geimporteerd"),
                         {std::string("\n"), ImportedRows, std::string("\n"), NotImportedRows}),
                  2, AnswerBit(awOK), awOK);
}

void TDMImportDebtorsUnit4::ImportFile(const std::string &Title, const std::string &FileName,
                                       const std::string &ErrorFileName) {
  FTitle = Title;
  Imported = NotImported = 0;
  auto tell = [this](const std::string &text) {
    ShowUserMessage(GetUserMessaging(), FTitle, text, 2, AnswerBit(awOK), awOK);
  };
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  try {
    std::string text = tl::ReadFileBytes(FileName);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
      text.erase(0, 3);
    else if (!tl::IsValidUtf8(text))
      text = tl::Cp1252ToUtf8(text);
    size_t position = 0;
    names = TdmImportRelaties::SplitRecord(text, position);
    while (position < text.size()) {
      auto values = TdmImportRelaties::SplitRecord(text, position);
      bool empty = true;
      for (const auto &v : values)
        empty = empty && Trim(v).empty();
      if (!empty)
        rows.push_back(std::move(values));
    }
  } catch (const std::exception &e) {
    tell(Tr("Fout bij het openen van de geimporteerd bestand") + "\n" + e.what());
    ShowResult(0, 0);
    return;
  }
  std::vector<const std::vector<std::string> *> failed;
  try {
    OpenData();
    for (size_t i = 0; i < rows.size(); ++i) {
      try {
        tl::db::TTransactionScope tx;
        ImportRow(names, rows[i]);
        tx.Commit();
        ++Imported;
      } catch (const std::exception &) {
        ++NotImported;
        failed.push_back(&rows[i]);
      }
      ShowProgress(static_cast<int>((i + 1) * 100 / rows.size()));
    }
  } catch (const std::exception &) {
    tell(Tr("Algemene fout tijdens import"));
  }
  try {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
      out += (i ? ";" : "") + Quote4(names[i]);
    out += "\r\n";
    for (const auto *row : failed) {
      for (size_t i = 0; i < names.size(); ++i)
        out += (i ? ";" : "") + Quote4(i < row->size() ? (*row)[i] : std::string());
      out += "\r\n";
    }
    tl::WriteFileBytes(ErrorFileName, tl::Utf8ToCp1252(out));
  } catch (const std::exception &e) {
    tell(Tr("Fout bij het opslaan van het bestand met de niet geimporteerde velden") + "\n" + e.what());
  }
  ShowResult(Imported, NotImported);
}

void TDMImportDebtorsUnit4::ImportRow(const std::vector<std::string> &names, const std::vector<std::string> &values) {
  auto col = [&](const char *name) -> std::string {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name)
        return i < values.size() ? values[i] : std::string();
    throw EDatabaseError(Format(Tr("De kolom \"%s\" ontbreekt in het bestand."), {std::string(name)}));
  };
  const int customer = StrToInt(Trim(col("KlantID")));
  const std::string name = Cut4(col("NaamBedrijf"), 40);
  const std::string searchName = Cut4(col("Zoeknaam"), 40);
  const std::string address = col("Adres");
  const std::string street = Cut4(address, 80);
  // The house number: the first run of digits of the address text, at most 8 of them.
  std::string houseNumber;
  for (char c : address) {
    if (c >= '0' && c <= '9') {
      if (houseNumber.size() < 8)
        houseNumber += c;
    } else if (!houseNumber.empty()) {
      break;
    }
  }
  const std::string zip = Cut4(col("Postcode"), 8), city = Cut4(col("Plaats"), 80);
  const std::pair<int, std::string> comms[] = {{1, Cut4(col("Telefoonnummer"), 100)},
                                               {2, Cut4(col("Faxnummer"), 100)},
                                               {3, Cut4(col("Mobiel"), 100)},
                                               {4, Cut4(col("EmailAdres"), 100)}};
  const std::string daysText = col("Betalingscon"), discountText = Trim(col("Korting"));
  const int days = Trim(daysText).empty() ? 0 : StrToInt(Trim(daysText));
  const double discount = discountText.empty() ? 0 : StrToFloat(discountText) * 100;
  const std::string payDescription = Cut4("Betalingsvoorw. " + daysText + " dagen", 50);
  const std::string personSurname = col("AchternaamContactpersoon"), personName = Cut4(col("Naam Contactpersoon"), 35);

  // The debtor as the administration holds it now: a number made by an earlier row of this
  // file is completed, not made twice.
  int relId = -1;
  const Variant existing = SelectSingleValue(
      "select first 1 REL_ID from VW_DEBITEUR where CN_MORE_ID = :NR order by REL_ID", {{"NR", customer}});
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationKind = 11;
  be->Street = street;
  be->HouseNumber = houseNumber;
  be->ZipCode = zip;
  be->City = city;
  if (IsEmptyVariant(existing)) {
    be->RelationNumber = customer;
    be->Name = name;
    be->SearchName = searchName;
    be->Save();
    relId = be->RelationId;
  } else {
    relId = existing.AsInteger();
    be->RelationId = relId;
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_RELATIONS set REL_DATE_MODIFIED = :NOW where REL_ID = :REL",
                     {{"NOW", Variant::FromDate(Now())}, {"REL", relId}});
    const Variant aw = SelectSingleValue(
        "select first 1 AW_ID from VW_REL_ADDRESS where REL_ID = :REL and AC_KIND_ID = 1", {{"REL", relId}});
    if (IsEmptyVariant(aw))
      be->InsertAddress(1);
    else
      tl::db::ExecWith(DefaultDatabaseName,
                       "update TBL_ADR_CITY set AW_STREET = :S, AW_HOUSENUMBER = :H, AW_ZIPCODE = :Z, AW_CITY = :C, "
                       "AW_COUNTRY = 1, AW_HOUSE_NUMBER_SUFFIX = '' where AW_ID = :AW",
                       {{"S", street}, {"H", houseNumber}, {"Z", zip}, {"C", city}, {"AW", aw}});
  }
  for (const auto &[kind, number] : comms) {
    if (number.empty())
      continue;
    const Variant com = SelectSingleValue(
        "select first 1 COM_ID from VW_REL_COMMUNICATION where REL_ID = :REL and RC_KIND_ID = :K", {{"REL", relId}, {"K", kind}});
    if (IsEmptyVariant(com))
      be->InsertCommunication(kind, number);
    else
      tl::db::ExecWith(DefaultDatabaseName, "update TBL_COMMUNICATIE set COM_NUMBER = :N where COM_ID = :ID",
                       {{"N", number}, {"ID", com}});
  }
  if (days > 0 || discount > 0) {
    Variant pay = SelectSingleValue("select first 1 PAY_ID from TBL_PAYMENT where KOR_LENGTH = :D and PAY_KORTING_KIND = 1 "
                                    "and KOR_PERCENTAGE = :P order by PAY_ID",
                                    {{"D", days}, {"P", discount}});
    if (IsEmptyVariant(pay)) {
      pay = Variant(static_cast<int>(SelectSingleValue("select coalesce(max(PAY_ID), 0) + 1 from TBL_PAYMENT").AsInteger()));
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_PAYMENT (PAY_ID, PAY_DESCRIPTION, KOR_LENGTH, PAY_KORTING_KIND, KOR_PERCENTAGE) "
                       "values (:ID, :DS, :D, 1, :P)",
                       {{"ID", pay}, {"DS", payDescription}, {"D", days}, {"P", discount}});
    } else {
      tl::db::ExecWith(DefaultDatabaseName,
                       "update TBL_PAYMENT set PAY_DESCRIPTION = :DS where PAY_ID = :ID and "
                       "upper(coalesce(PAY_DESCRIPTION, '')) <> upper(:DS)",
                       {{"DS", payDescription}, {"ID", pay}});
    }
    const Variant df = SelectSingleValue("select first 1 DF_ID from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = :REL",
                                         {{"REL", relId}});
    if (IsEmptyVariant(df))
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_DEBITEUR_FACTUUR (DF_ID, DF_RELATION_ID, DF_BETAAL_ID, DF_NUMBERCOPY_INVOICE) "
                       "values (gen_id(GN_DEBITEUR_FACTUUR, 1), :REL, :PAY, 1)",
                       {{"REL", relId}, {"PAY", pay}});
    else
      tl::db::ExecWith(DefaultDatabaseName,
                       "update TBL_DEBITEUR_FACTUUR set DF_BETAAL_ID = :PAY, DF_NUMBERCOPY_INVOICE = 1 where DF_ID = :DF",
                       {{"PAY", pay}, {"DF", df}});
  }
  if (!Trim(personSurname).empty() || !Trim(personName).empty()) {
    const std::string first = Cut4(personSurname, 20);
    if (SelectSingleValue("select count(*) from VW_CONTACTPERSONEN where REL_PARENT_ID = :REL and "
                          "upper(coalesce(PE_VOORNAAM, '')) = upper(:F) and upper(coalesce(PE_NAAM, '')) = upper(:N)",
                          {{"REL", relId}, {"F", first}, {"N", personName}})
            .AsInteger() == 0) {
      const int cn = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_CONTACTS", 1));
      const int rel = static_cast<int>(NextGeneratorValue(dbkFirebird, DefaultDatabaseName, "GN_RELATIONS", 1));
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME) values (:CN, :CN, :N)",
                       {{"CN", cn}, {"N", Cut4(personSurname, 40)}});
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID, REL_DATE_INSERT) "
                       "values (:REL, :CN, -1, :PARENT, :D)",
                       {{"REL", rel}, {"CN", cn}, {"PARENT", relId}, {"D", Variant::FromDate(Date())}});
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_CONTACTPERS (PE_WERKNEMERNUMMER, PE_VOORNAAM, PE_NAAM) values (:CN, :F, :N)",
                       {{"CN", cn}, {"F", first}, {"N", personName}});
    }
  }
}
