#include "db/un_SharedRoutinesDb.h"

#include <cstdlib>

#include "db/DBUtils.h"
#include "db/MachineConfig.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/SysUtils.h"

namespace {

tl::db::TAdministrationYearSource &YearSource() {
  static tl::db::TAdministrationYearSource source;
  return source;
}

// One folder level made of a name from the database.
std::string FolderPart(std::string name) {
  for (char &c : name)
    if (c == '/' || c == '\\' || c == ':')
      c = '_';
  if (name == "." || name == "..")
    name = "_";
  return name;
}

} // namespace

void tl::db::SetAdministrationYearSource(TAdministrationYearSource source) { YearSource() = std::move(source); }

int tl::db::CurrentAdministrationYear() { return YearSource() ? YearSource()() : 2001; }

std::string GetEmployerName() {
  auto q = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*q, "select WG_NAAM from TBL_WERKGEVER_NAW");
  if (q->IsEmpty())
    return {};
  return q->FieldByName("WG_NAAM")->AsString();
}

std::string GetEmployerExportFolder() {
  const std::string dataFiles = GetDataFilesFolder();
  // Without a configured folder the export would land in the file system's root.
  if (Trim(dataFiles).empty())
    throw EInOutError("The data files folder is not set");
  const std::string folder = IncludeTrailingPathDelimiter(dataFiles) + FolderPart(GetEmployerName()) +
                             PathDelim + IntToStr(tl::db::CurrentAdministrationYear()) + PathDelim;
  ForceDirectories(folder);
  return folder;
}

Currency GetOpeningBalance(int ledgerAccount, bool &debit) {
  auto q = NewQuery(DefaultDatabaseName);
  tl::db::OpenWith(*q,
                   "select sum(BR_VALUE * BR_DC) as BEDRAG\n"
                   "from VW_BOEKINGEN\n"
                   "where BS_PERIODE = 0\n"
                   "  and BR_GROOTBOEK_REF = :Grootboek",
                   {{"Grootboek", ledgerAccount}});
  const Currency amount = q->IsEmpty() ? Currency() : q->FieldByName("BEDRAG")->AsCurrency();
  debit = amount >= Currency();
  return debit ? amount : Currency() - amount;
}
