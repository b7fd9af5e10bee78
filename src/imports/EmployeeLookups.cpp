#include "imports/EmployeeLookups.h"

#include "db/DBUtils.h"
#include "platform/db/DB.h"

std::string FormatEmployeeName(TDataSet *DataSet, bool WithInitials, bool InitialsFirst) {
  TField *status = DataSet->FieldByName("PE_KODE_BURGELIJKE_STAAT");
  const std::string initials = DataSet->FieldByName("Pe_Initialen")->AsString();
  const std::string prefix = DataSet->FieldByName("Pe_Voorvoegsels")->AsString();
  const std::string name = DataSet->FieldByName("Pe_naam")->AsString();
  TField *gender = DataSet->FieldByName("Pe_Geslacht");
  const std::string partnerName = DataSet->FieldByName("Pe_naam_man")->AsString();
  std::string plain;
  if (!WithInitials)
    plain = name;
  else if (InitialsFirst)
    plain = initials + " " + prefix + " " + name;
  else
    plain = name + " " + initials + " " + prefix;
  if (status->IsNull())
    return plain;
  const int code = status->AsInteger();
  if (code == 1)
    return WithInitials ? initials + " " + prefix + " " + name : name + " " + prefix;
  if (code == 2 && !gender->IsNull() && gender->AsInteger() == 1) {
    const std::string partner = partnerName.empty() ? std::string() : partnerName + "-";
    return WithInitials ? initials + " " + partner + prefix + " " + name : partner + name + " " + prefix;
  }
  return plain;
}

int GetEmployeeRelationId(int EmployeeNumber) {
  const Variant id =
      SelectSingleValue("select first 1 REL_ID from VW_RELATION where CN_MORE_ID = :ID and REL_KIND_ID = 13", {{"ID", EmployeeNumber}});
  return id.IsNullOrEmpty() ? 0 : id.AsInteger();
}

bool OrphanEmployeeMemosExist(TDateTime LastDayPreviousYear) {
  return SelectSingleValue("select count(*) from TBL_MEMO where TM_ORIGIN in (150,151,170,171,180,181,190,191) and "
                           "(TM_MASTER not in (select PE_WERKNEMERNUMMER from TBL_WERKNEMER_NAW)) and "
                           "TM_STARTDATE < :LastDayPreviousYear",
                           {{"LastDayPreviousYear", Variant::FromDate(LastDayPreviousYear)}})
             .AsInteger() > 0;
}
