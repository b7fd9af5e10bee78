#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "core/objects/AlgBank.h"
#include "db/SchemaRegistry.h"
#include "platform/unidac/UniError.h"

namespace {

using tl::test::TRelationsFixture;

class RelationNumbers : public TRelationsFixture {};

TEST_F(RelationNumbers, PerKindOneMoreThanTheHighestWhateverTheGaps) {
  Exec("delete from TBL_RELATIONS");
  Exec("delete from TBL_CONTACTS");
  const int first = MakeRelation(11, "Eerste debiteur");
  EXPECT_EQ(NumberOf(first), 1) << "the first debtor of an empty administration";
  const int gap = MakeRelation(11, "Debiteur met gat", -1, 40);
  EXPECT_EQ(NumberOf(gap), 40);
  EXPECT_EQ(NumberOf(MakeRelation(11, "Volgende")), 41);
  EXPECT_EQ(NumberOf(MakeRelation(12, "Eerste crediteur")), 1) << "numbers are per kind";
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationKind = 11;
  EXPECT_FALSE(be->NumberAvailable(40, 11));
  EXPECT_TRUE(be->NumberAvailable(40, 12));
}

TEST_F(RelationNumbers, ProjectsDerivedFromTheDebtorNumber) {
  Exec("delete from TBL_RELATIONS");
  Exec("delete from TBL_CONTACTS");
  const int debtor = MakeRelation(11, "Debiteur 45", -1, 45);
  for (int expected : {4500, 4501}) {
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->ProjectNumberFromDebtor = true;
    be->ProjectNumberDigits = 2;
    be->RelationKind = 1;
    be->ParentId = debtor;
    be->Name = "Project";
    be->AssignNewNumber();
    EXPECT_EQ(be->RelationNumber, expected);
    tl::db::TTransactionScope tx;
    be->Save();
    tx.Commit();
  }
}

TEST_F(RelationNumbers, ConsolidationPutsTheLocalDatabaseNumberInFront) {
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->UseConsolidation = true;
  be->LocalDbNumber = 12;
  be->MaxRelationDigits = 4;
  EXPECT_EQ(be->ConsolidatedNumber(37), 120037);
  be->MaxRelationDigits = -1;
  EXPECT_EQ(be->ConsolidatedNumber(37), 37) << "without a valid setting the number stays as typed";
}

class RelationSave : public TRelationsFixture {};

TEST_F(RelationSave, ADebtorWithItsProjectWritesEveryRowOfBoth) {
  Exec("insert into CATEGORIE (CATEGORIE_ID, CATEGORIE_NAAM) values (1, 'Werkbonnen')");
  Exec("insert into CATEGORIE (CATEGORIE_ID, CATEGORIE_NAAM) values (2, 'Facturen')");
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationKind = 11;
  be->Name = std::string(40, 'N');
  be->SearchName = "NNN";
  be->Street = "Kerkstraat";
  be->HouseNumber = "12";
  be->ZipCode = "8011 AA";
  be->City = "Zwolle";
  be->Phone = "038-4000000";
  be->Fax = "038-4000001";
  be->Email = "info@voorbeeld.example";
  be->VatNumber = "NL001234567B01";
  be->MakeProject = true;
  be->ProjectNumber = 9001;
  be->ProjectName = "Project van N";
  be->ProjectStreet = "Kerkstraat";
  be->ProjectHouseNumber = "14";
  be->AssignNewNumber();
  {
    tl::db::TTransactionScope tx;
    be->Save();
    tx.Commit();
  }
  const std::string id = std::to_string(be->RelationId), project = std::to_string(be->ProjectRelationId);
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS where REL_ID in (" + id + "," + project + ")"), 2);
  EXPECT_EQ(Count("select REL_KIND_ID from TBL_RELATIONS where REL_ID = " + project), 1);
  EXPECT_EQ(Count("select REL_PARENT_ID from TBL_RELATIONS where REL_ID = " + project), be->RelationId);
  EXPECT_EQ(Scalar("select CN_LASTNAME from VW_RELATION where REL_ID = " + id).AsString(), std::string(40, 'N'))
      << "a name of 40 characters is stored whole";
  EXPECT_EQ(Count("select count(*) from TBL_ADRES_CONTACT where AC_KIND_ID = 1 and AC_NAME_ID in (" + id + "," + project + ")"), 2);
  EXPECT_EQ(Count("select count(*) from VW_REL_COMMUNICATION where REL_ID = " + id), 3);
  EXPECT_EQ(Count("select count(*) from VW_REL_COMMUNICATION where REL_ID = " + project), 3) << "the debtor's numbers";
  EXPECT_EQ(Count("select count(*) from TBL_DEBITEUR_FACTUUR where DF_RELATION_ID = " + id), 1);
  EXPECT_EQ(Scalar("select GB_NAAM from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 9001").AsString(), std::string(35, 'N'))
      << "the building name is cut to 35";
  EXPECT_EQ(Count("select count(*) from GEBOUWDATA where OBJ_NUM = 9001"), 1);
  EXPECT_EQ(Count("select count(*) from ROOSTERGEBOUW where OBJ_NUM = 9001"), 1);
  EXPECT_EQ(Count("select count(*) from CUSTOMER_DATA where CD_REL_ID = " + id), 1);
  EXPECT_EQ(Count("select count(*) from CUSTOMER_MODULE where CM_REL_ID = " + id), 2) << "one module row per category";
  EXPECT_EQ(Scalar("select BTW_NUMMER from TBL_BTWNUMMERS where BTW_REL_ID = " + id).AsString(), "NL001234567B01");
}

TEST_F(RelationSave, AFailureInAnyStepLeavesNoRowOfTheRelation) {
  for (const char *table : {"TBL_DEBITEUR_FACTUUR", "TBL_GEBOUW_NAW"}) {
    const int relations = Count("select count(*) from TBL_RELATIONS");
    const int contacts = Count("select count(*) from TBL_CONTACTS");
    const int addresses = Count("select count(*) from TBL_ADR_CITY");
    const int comms = Count("select count(*) from TBL_COMMUNICATIE");
    TDmAddEditRelation::FailInsertInto = table;
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->RelationKind = 11;
    be->Name = "Halve debiteur";
    be->Street = "Straat";
    be->Phone = "012-3456789";
    be->MakeProject = true;
    be->ProjectNumber = 8123;
    be->AssignNewNumber();
    {
      tl::db::TTransactionScope tx;
      EXPECT_THROW(be->Save(), EDatabaseError) << table;
    }
    EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), relations) << table;
    EXPECT_EQ(Count("select count(*) from TBL_CONTACTS"), contacts) << table;
    EXPECT_EQ(Count("select count(*) from TBL_ADR_CITY"), addresses) << table;
    EXPECT_EQ(Count("select count(*) from TBL_COMMUNICATIE"), comms) << table;
    EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 8123"), 0) << table;
  }
}

TEST_F(RelationSave, TextsLongerThanTheirColumnAreRefusedNotCut) {
  struct Case {
    const char *Field;
    std::string TDmAddEditRelation::*Member;
    size_t Length;
    const char *Says;
  } cases[] = {{"house number", &TDmAddEditRelation::HouseNumber, 9, "Het huisnummer mag niet langer zijn dan 8 tekens."},
               {"zip code", &TDmAddEditRelation::ZipCode, 9, "De postcode mag niet langer zijn dan 8 tekens."},
               {"name", &TDmAddEditRelation::Name, 41, "De naam mag niet langer zijn dan 40 tekens."}};
  for (const Case &c : cases) {
    const int before = Count("select count(*) from TBL_RELATIONS");
    auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
    be->RelationKind = 12;
    be->Name = "Crediteur";
    (*be).*(c.Member) = std::string(c.Length, '7');
    be->AssignNewNumber();
    tl::db::TTransactionScope tx;
    try {
      be->Save();
      ADD_FAILURE() << c.Field << " was saved";
    } catch (const ERelationFieldTooLong &e) {
      EXPECT_EQ(std::string(e.what()), c.Says);
    }
    tx.Rollback();
    EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), before) << c.Field;
  }
  // eight characters with accents are eight characters
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationKind = 12;
  be->Name = "Crediteur";
  be->HouseNumber = "12éèêë";
  be->AssignNewNumber();
  tl::db::TTransactionScope tx;
  EXPECT_NO_THROW(be->Save());
  tx.Commit();
}

TEST_F(RelationSave, LoadingARelationWithoutEstablishmentAddressGivesItAnEmptyOne) {
  const int id = MakeRelation(14, "Leverancier zonder adres");
  Exec("delete from TBL_ADRES_CONTACT where AC_NAME_ID = " + std::to_string(id));
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->LoadRelation(id);
  EXPECT_TRUE(be->Editing);
  EXPECT_EQ(Count("select count(*) from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + std::to_string(id)), 1);
}

TEST_F(RelationSave, TheSecondOfTwoUsersChangingOneRelationIsToldAndNothingIsOverwritten) {
  const int id = MakeRelation(11, "Gedeelde debiteur");
  auto first = TDMQuorvanel::Make<TDmAddEditRelation>();
  auto second = TDMQuorvanel::Make<TDmAddEditRelation>();
  first->LoadRelation(id);
  second->LoadRelation(id);
  first->Name = "Eerste wijziging";
  {
    tl::db::TTransactionScope tx;
    first->Save();
    tx.Commit();
  }
  second->Name = "Tweede wijziging";
  second->Street = "Andere straat";
  {
    tl::db::TTransactionScope tx;
    EXPECT_THROW(second->Save(), ERecordChanged);
  }
  EXPECT_EQ(Scalar("select CN_LASTNAME from VW_RELATION where REL_ID = " + std::to_string(id)).AsString(), "Eerste wijziging");
  EXPECT_EQ(Scalar("select AW_STREET from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + std::to_string(id)).AsString(),
            "Dorpsstraat");
  EXPECT_EQ(second->Name, "Tweede wijziging") << "what the user typed stays";
  // read again, the change goes through
  auto again = TDMQuorvanel::Make<TDmAddEditRelation>();
  again->LoadRelation(id);
  again->Name = "Tweede wijziging";
  tl::db::TTransactionScope tx;
  EXPECT_NO_THROW(again->Save());
  tx.Commit();
}

class DemoAdministration : public TRelationsFixture {};

TEST_F(DemoAdministration, HoldsTheDemoCompanysRelations) {
  const std::string path = tl::test::CopyTemplateAdministration("demo-relations");
  tl::db::FillDemoAdministration(path);
  TUniQvConnection demo;
  demo.SetDatabaseName("DemoRel");
  demo.SetDatabase(path);
  demo.SetUsername("SYSDBA");
  demo.Connect();
  auto count = [&demo](const std::string &sql) {
    auto q = NewQuery("DemoRel");
    q->SQL()->SetText(sql);
    q->Open();
    return q->Fields()[0]->AsInteger();
  };
  EXPECT_EQ(count("select count(*) from VW_DEBITEUR"), 3);
  EXPECT_EQ(count("select count(*) from VW_RELATION where REL_KIND_ID = 1"), 6);
  EXPECT_EQ(count("select count(*) from VW_PROJECTEN where GB_GEBOUWNUMMER is not null"), 6);
  EXPECT_EQ(count("select count(*) from GEBOUWDATA"), 6);
  EXPECT_EQ(count("select count(*) from VW_RELATION where REL_KIND_ID = 12"), 2);
  EXPECT_EQ(count("select count(*) from VW_RELATION where REL_KIND_ID = 23"), 1);
  EXPECT_GE(count("select count(*) from VW_CONTACTPERSONEN"), 3);
  // the contact overview describes every person's function and civil state
  EXPECT_EQ(count("select count(*) from VW_CONTACTPERSONEN C where exists (select 1 from TBL_DESCRIPTIONS D where "
                  "D.DS_GROUP = 'FNC_CNTPRS' and D.DS_VALUE = C.PE_FUNCTIE_REF) and exists (select 1 from "
                  "TBL_DESCRIPTIONS D where D.DS_GROUP = 'BST' and D.DS_VALUE = C.PE_KODE_BURGELIJKE_STAAT)"),
            count("select count(*) from VW_CONTACTPERSONEN"));
  // invoices and orders go to an e-mail item of the relation itself
  EXPECT_EQ(count("select count(*) from TBL_DEBITEUR_FACTUUR F where F.DF_INVOICEBYEMAIL = 1 and exists (select 1 from "
                  "VW_REL_COMMUNICATION C where C.REL_ID = F.DF_RELATION_ID and C.COM_ID = F.DF_COMM_ID and C.RC_KIND_ID = 4)"),
            2);
  EXPECT_EQ(count("select count(*) from TBL_CREDITEUR_FACTUUR F where F.CF_ORDERBYEMAIL = 1 and exists (select 1 from "
                  "VW_REL_COMMUNICATION C where C.REL_ID = F.CF_RELATION_ID and C.COM_ID = F.CF_COMM_ID and C.RC_KIND_ID = 4)"),
            1);
  EXPECT_EQ(count("select count(*) from TBL_MEMO where TM_ORIGIN = 100 and TM_MASTER in (select REL_ID from VW_DEBITEUR)"), 6);
  EXPECT_EQ(count("select count(*) from VW_DEBITEUR D where exists (select 1 from VW_REL_ADDRESS A where A.REL_ID = D.REL_ID "
                  "and A.AC_KIND_ID = 1) and exists (select 1 from VW_REL_ADDRESS A where A.REL_ID = D.REL_ID and "
                  "A.AC_KIND_ID = 3) and exists (select 1 from TBL_DEBITEUR_FACTUUR F where F.DF_RELATION_ID = D.REL_ID)"),
            3);
  auto q = NewQuery("DemoRel");
  q->SQL()->SetText("select BN_IBAN from TBL_BANKNUMMERS where BN_REL_ID in (select REL_ID from VW_DEBITEUR)");
  q->Open();
  int ibans = 0;
  for (; !q->Eof(); q->Next(), ++ibans)
    EXPECT_TRUE(IsValidIban(q->Fields()[0]->AsString())) << q->Fields()[0]->AsString();
  EXPECT_EQ(ibans, 3);
  // a new relation after the demo rows takes the next free keys
  EXPECT_GT(count("select gen_id(GN_RELATIONS, 0) from RDB$DATABASE"), count("select max(REL_ID) from TBL_RELATIONS"));
}

} // namespace
