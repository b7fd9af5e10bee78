#include "relations/dm_RenameRelations.h"

#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "platform/db/DB.h"
#include "platform/rtl/FileUtils.h"

TL_IMPLEMENT_COMPONENT(TdmRenameRelations, TDMQuorvanel)
TL_REGISTER_CLASS(TdmRenameRelations)

namespace {
using tl::db::Tr;
using tl::db::TPreparedStatement;

bool Has(const char *table, const char *column) { return TableExists(table) && FieldExists(table, column); }
} // namespace

std::string TdmRenameRelations::DatabaseFileName() {
  TUniQvConnection *c = FindConnection(DefaultDatabaseName);
  return c ? ExtractFileName(c->Database()) : std::string();
}

std::string TdmRenameRelations::RefusalReason() {
  const Variant others = SelectSingleValue("select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and "
                                           "MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
  if (others.AsInteger() > 0)
    return Tr("Er zijn andere gebruikers aangemeld op deze administratie: zij is in gebruik. Anonimiseren kan "
              "alleen in een kopie van de administratie die niemand gebruikt.");
  return "";
}

void TdmRenameRelations::AnonymiseRelations() {
  tl::db::TTransactionScope tx;
  auto read = NewQuery();
  // 1 and 2: debtors and creditors.
  {
    TPreparedStatement upd("update TBL_CONTACTS set CN_LASTNAME = :L, CN_SEARCHNAME = :S, CN_FIRSTNAME = :F "
                           "where CN_ID = :ID");
    struct TKind {
      int Kind;
      const char *Last, *Search, *First;
    };
    for (const TKind &k : {TKind{11, "Debiteur %d", "DEB %d", "t.a.v. crediteurenadmin."},
                           TKind{12, "Crediteur %d", "CRED %d ", ""}}) {
      tl::db::OpenWith(*read, "select CN_ID from VW_RELATION where REL_KIND_ID = :K order by CN_MORE_ID, REL_ID",
                       {{"K", k.Kind}});
      int n = 1;
      for (; !read->Eof(); read->Next(), ++n)
        upd.Execute({{"L", Format(k.Last, {n})}, {"S", Format(k.Search, {n})}, {"F", std::string(k.First)},
                     {"ID", read->FieldByName("CN_ID")->AsVariant()}});
      read->Close();
    }
  }
  // 3 and 4: contact persons and employees, with their personal rows.
  {
    TPreparedStatement contact("update TBL_CONTACTS set CN_LASTNAME = :L, CN_SEARCHNAME = :S where CN_ID = :ID");
    const bool personal = Has("TBL_WERKNEMER_NAW", "PE_REL_ID");
    const bool listName = Has("TBL_WERKNEMER_NAW", "PE_LIJSTNAAM");
    std::unique_ptr<TPreparedStatement> person;
    if (personal)
      person = std::make_unique<TPreparedStatement>(
          std::string("update TBL_WERKNEMER_NAW set PE_NAAM = :L") + (listName ? ", PE_LIJSTNAAM = :S" : "") +
          " where PE_REL_ID = :REL");
    struct TKind {
      int Kind;
      const char *Last, *Search, *List;
    };
    for (const TKind &k : {TKind{-1, "Contactpersoon %d", "CONPERS %d ", "CONPERS %d"}, TKind{13, "Werknemer %d", "WNM %d", "WNM %d"}}) {
      tl::db::OpenWith(*read, "select CN_ID, REL_ID from VW_RELATION where REL_KIND_ID = :K order by CN_MORE_ID, REL_ID",
                       {{"K", k.Kind}});
      int n = 1;
      for (; !read->Eof(); read->Next(), ++n) {
        contact.Execute({{"L", Format(k.Last, {n})}, {"S", Format(k.Search, {n})}, {"ID", read->FieldByName("CN_ID")->AsVariant()}});
        if (person) {
          std::vector<std::pair<std::string, Variant>> v = {{"L", Format(k.Last, {n})},
                                                            {"REL", read->FieldByName("REL_ID")->AsVariant()}};
          if (listName)
            v.emplace_back("S", Format(k.List, {n}));
          person->Execute(v);
        }
      }
      read->Close();
    }
    // The contact persons' own personal rows.
    if (TableExists("TBL_CONTACTPERS"))
      tl::db::ExecWith(DefaultDatabaseName,
                       "update TBL_CONTACTPERS P set PE_NAAM = (select C.CN_LASTNAME from TBL_CONTACTS C where C.CN_ID = "
                       "P.PE_WERKNEMERNUMMER), PE_VOORNAAM = null, PE_LIJSTNAAM = null, PE_NAAM_MAN = null, "
                       "PE_INITIALEN = null, PE_GEBOORTEDATUM = null");
  }
  // 5: relations under a parent, numbered per parent.
  {
    TPreparedStatement upd("update TBL_CONTACTS set CN_LASTNAME = :L, CN_SEARCHNAME = :S where CN_ID = :ID");
    read->SQL()->SetText("select C.CN_ID, P.CN_MORE_ID as PARENTNUMBER from VW_RELATION C inner join VW_RELATION P on "
                         "P.REL_ID = C.REL_PARENT_ID order by P.CN_MORE_ID, C.CN_MORE_ID, C.REL_ID");
    read->Open();
    int n = 0;
    Variant previous;
    for (; !read->Eof(); read->Next()) {
      const Variant parent = read->FieldByName("PARENTNUMBER")->AsVariant();
      n = (!previous.IsEmpty() && previous.AsInteger() == parent.AsInteger()) ? n + 1 : 1;
      previous = parent;
      upd.Execute({{"L", Format("Deb %d project %d", {parent.AsInteger(), n})},
                   {"S", Format("DEBPROJ %d", {n})},
                   {"ID", read->FieldByName("CN_ID")->AsVariant()}});
    }
    read->Close();
  }
  // 6: addresses, by the kind of their link.
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_ADR_CITY A set AW_CITY = 'Plaats', AW_ZIPCODE = '1100 AA', AW_TAV = null, "
                   "AW_LATITUDE = null, AW_LONGITUDE = null, AW_GPS_FORMATTED_ADDRESS = null, "
                   "AW_STREET = (select first 1 case L.AC_KIND_ID when 1 then 'vestigingsadres' when 2 then 'postadres' "
                   "when 3 then 'bezoekadres' when 4 then 'factuuradres' else 'adres' end from TBL_ADRES_CONTACT L "
                   "where L.AC_AW_ID = A.AW_ID order by L.AC_KIND_ID desc) "
                   "where exists (select 1 from TBL_ADRES_CONTACT L where L.AC_AW_ID = A.AW_ID)");
  // 7: communication items.
  tl::db::ExecWith(DefaultDatabaseName,
                   "update TBL_COMMUNICATIE set COM_NUMBER = case COM_KIND_ID when 1 then :P when 2 then :F "
                   "when 3 then :M when 4 then :E when 6 then :W else '' end",
                   {{"P", std::string(DemoPhone)}, {"F", std::string(DemoFax)}, {"M", std::string(DemoMobile)},
                    {"E", std::string(DemoEmail)}, {"W", std::string(DemoWebsite)}});
  // 8 to 10: invoices and vouchers, where the administration holds those columns.
  if (Has("TBL_FACTUUR", "FAC_ADDRESS_MEM"))
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_FACTUUR set FAC_ADDRESS_MEM = ''");
  if (Has("TBL_BOEKSTUK", "BS_DESCRIPTION") && Has("TBL_BOEKSTUK", "BS_NUMBER"))
    tl::db::ExecWith(DefaultDatabaseName, "update TBL_BOEKSTUK set BS_DESCRIPTION = 'Boekstuk ' || coalesce(BS_NUMBER, '')");
  if (Has("TBL_BOEKSTUKSUB", "BR_DESCRIPTION")) {
    TPreparedStatement upd("update TBL_BOEKSTUKSUB set BR_DESCRIPTION = :D where BR_ID = :ID");
    read->SQL()->SetText("select BR_ID, BR_BOEKSTUK_REF from TBL_BOEKSTUKSUB order by BR_BOEKSTUK_REF, BR_ID");
    read->Open();
    int n = 0;
    Variant previous;
    for (; !read->Eof(); read->Next()) {
      const Variant voucher = read->FieldByName("BR_BOEKSTUK_REF")->AsVariant();
      n = (!previous.IsEmpty() && previous.AsString() == voucher.AsString()) ? n + 1 : 1;
      previous = voucher;
      upd.Execute({{"D", Format("Boekstukreg %d", {n})}, {"ID", read->FieldByName("BR_ID")->AsVariant()}});
    }
    read->Close();
  }
  tx.Commit();
}
