#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RelationsFixture.h"
#include "platform/rtl/FileUtils.h"
#include "relations/DM_ImportDebtorsUnit4.h"
#include "relations/Frm_RelationTools.h"
#include "relations/dm_ImportRelaties.h"

namespace {

class RelationFiles : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    tl::relations::LinkRelationTools();
    folder = tl::test::TempDir() + "/relationfiles";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Exec("delete from TBL_UREN");
    WipeRelations();
  }
  static void WipeRelations() {
    for (const char *t : {"TBL_BANKNUMMERS", "TBL_CONTACTPERS", "TBL_COMM_RELATIE", "TBL_COMMUNICATIE",
                          "TBL_ADRES_CONTACT", "TBL_ADR_CITY", "TBL_DEBITEUR_FACTUUR", "TBL_CREDITEUR_FACTUUR",
                          "CUSTOMER_MODULE", "CUSTOMER_DATA", "TBL_BTWNUMMERS", "TBL_GEBOUW_NAW", "GEBOUWDATA",
                          "ROOSTERGEBOUW", "TBL_RELATIONS", "TBL_CONTACTS"})
      Exec(std::string("delete from ") + t);
  }
  // Everything of the debtors that a file carries, by number, without ids.
  static std::string Dump(int kind) {
    std::string out;
    auto q = NewQuery();
    q->SQL()->SetText(
        "select R.CN_MORE_ID || '|' || coalesce(R.CN_LASTNAME, '') || '|' || coalesce(R.CN_FIRSTNAME, '') || '|' || "
        "coalesce(R.CN_SEARCHNAME, '') || '|' || coalesce((select P.CN_MORE_ID from VW_RELATION P where P.REL_ID = "
        "R.REL_PARENT_ID), '') || "
        "coalesce((select list(A.AC_KIND_ID || ':' || A.AW_STREET || ',' || coalesce(A.AW_HOUSENUMBER, '') || ',' || "
        "coalesce(A.AW_HOUSE_NUMBER_SUFFIX, '') || ',' || coalesce(A.AW_ZIPCODE, '') || ',' || coalesce(A.AW_CITY, '') || "
        "',' || coalesce(A.AW_TAV, ''), ';') from VW_REL_ADDRESS A where A.REL_ID = R.REL_ID), '') || '#' || "
        "coalesce((select list(C.RC_KIND_ID || ':' || C.COM_NUMBER, ';') from VW_REL_COMMUNICATION C where C.REL_ID = "
        "R.REL_ID), '') || '#' || "
        "coalesce((select list(P.CN_LASTNAME || ',' || coalesce(P.CN_FIRSTNAME, '') || ',' || coalesce(P.PE_INITIALEN, '') "
        "|| ',' || coalesce(P.PE_GESLACHT, ''), ';') from VW_CONTACTPERSONEN P where P.REL_PARENT_ID = R.REL_ID), '') "
        "|| '#' || coalesce((select list(B.BN_KIND_ID || ':' || B.BN_NUMBER || ',' || coalesce(B.BN_DESCRIPTION, ''), ';') "
        "from TBL_BANKNUMMERS B where B.BN_REL_ID = R.REL_ID), '') as LINE "
        "from VW_RELATION R where R.REL_KIND_ID = " +
        std::to_string(kind) + " order by R.CN_MORE_ID");
    q->Open();
    for (; !q->Eof(); q->Next())
      out += q->FieldByName("LINE")->AsString() + "\n";
    return out;
  }
  std::string Read(const std::string &name) {
    std::ifstream f(folder + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  void Write(const std::string &name, const std::string &body) {
    std::ofstream(folder + "/" + name, std::ios::binary) << body;
  }
  std::string folder;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(RelationFiles, ExportedDebtorsImportIntoAnEmptyAdministrationAsTheSameRows) {
  const int debtor = MakeRelation(11, "Café \"De Hoek\"; Bar", -1, 501);
  MakeRelation(11, "Bakkerij Jansen", -1, 502);
  const std::string d = std::to_string(debtor);
  const int aw = Count("select AW_ID from VW_REL_ADDRESS where REL_ID = " + d);
  Exec("update TBL_ADR_CITY set AW_HOUSE_NUMBER_SUFFIX = 'bis', AW_TAV = 'T.a.v. de eigenaar' where AW_ID = " +
       std::to_string(aw));
  auto be = TDMQuorvanel::Make<TDmAddEditRelation>();
  be->RelationId = debtor;
  be->RelationKind = 11;
  be->Street = "Postbus";
  be->HouseNumber = "77";
  be->ZipCode = "3800 AA";
  be->City = "AMERSFOORT";
  be->InsertAddress(3);
  be->InsertCommunication(3, "06-12345678");
  be->InsertCommunication(6, "www.dehoek.example");
  Exec("insert into TBL_CONTACTS (CN_ID, CN_MORE_ID, CN_LASTNAME, CN_FIRSTNAME) values (9001, 9001, 'Visser', 'Anna')");
  Exec("insert into TBL_RELATIONS (REL_ID, REL_NAME_ID, REL_KIND_ID, REL_PARENT_ID) values (9001, 9001, -1, " + d + ")");
  Exec("insert into TBL_CONTACTPERS (PE_WERKNEMERNUMMER, PE_NAAM, PE_VOORNAAM, PE_INITIALEN, PE_GESLACHT) values "
       "(9001, 'Visser', 'Anna', 'A.', 0)");
  Exec("insert into TBL_BANKNUMMERS (BN_ID, BN_REL_ID, BN_NUMBER, BN_DESCRIPTION, BN_KIND_ID) values (1, " + d +
       ", 'NL91ABNA0417164300', 'De Hoek', 1)");
  const std::string before = Dump(11);
  ASSERT_NE(before.find("3:Postbus,77"), std::string::npos) << before;

  dialogs.AnswerFile(folder + "/debiteuren.csv");
  messages.Next();
  tl::relations::RunRelationExport(11);
  const std::string file = Read("debiteuren.csv");
  EXPECT_EQ(file.rfind("REL_ID;Nummer;Naam;Zoeknaam;ExtraNaam;VestTav;VestAdres;VestHuisnr;", 0), 0u) << file;
  EXPECT_NE(file.find("\"Caf\xE9 \"\"De Hoek\"\"; Bar\""), std::string::npos) << "cp1252, quotes doubled";

  WipeRelations();
  dialogs.AnswerFile(folder + "/debiteuren.csv");
  messages.Next();
  tl::relations::RunRelationImport(11);
  EXPECT_NE(messages.Last().find("2 relaties toegevoegd"), std::string::npos) << messages.Last();
  EXPECT_EQ(Dump(11), before);
  EXPECT_EQ(Count("select count(*) from TBL_DEBITEUR_FACTUUR"), 2) << "imported debtors can be invoiced";

  // The same file again completes the debtors: nothing is made twice.
  dialogs.AnswerFile(folder + "/debiteuren.csv");
  messages.Next();
  tl::relations::RunRelationImport(11);
  EXPECT_NE(messages.Last().find("2 relaties bijgewerkt"), std::string::npos) << messages.Last();
  EXPECT_EQ(Dump(11), before);
}

TEST_F(RelationFiles, ProjectsFindTheirDebtorAndABadRowTakesTheWholeImportBack) {
  MakeRelation(11, "Moeder BV", -1, 60);
  Write("projecten.csv", "Nummer;Naam;VestAdres;VestHuisnr;VestHuisnrSplitsen;VestPostcode;VestPlaats;DebiteurNr\r\n"
                         "6001;Kantoor Moeder;Stationsplein 3a;;1;3811 AA;Amersfoort;60\r\n"
                         "6001;Dubbel;Weg;1;;1234 AB;Zwolle;60\r\n");
  dialogs.AnswerFile(folder + "/projecten.csv");
  messages.Next();
  tl::relations::RunRelationImport(1);
  EXPECT_NE(messages.Last().find("dubbel nummer 6001"), std::string::npos) << messages.Last();
  EXPECT_EQ(Dump(1).substr(0, Dump(1).find('#')), "6001|Kantoor Moeder||Kantoor Moeder|60"
                                                     "1:Stationsplein,3a,,3811 AA,Amersfoort,");
  EXPECT_EQ(Count("select count(*) from TBL_GEBOUW_NAW where GB_GEBOUWNUMMER = 6001"), 1);

  const int before = Count("select count(*) from TBL_RELATIONS");
  Write("fout.csv", "Nummer;Naam;VestAdres;VestPostcode;VestPlaats\r\n"
                    "6002;Goed;Laan 1;1234 AB;Zwolle\r\n"
                    "zes;Fout nummer;Laan 2;1234 AB;Zwolle\r\n");
  dialogs.AnswerFile(folder + "/fout.csv");
  messages.Next();
  tl::relations::RunRelationImport(1);
  EXPECT_NE(messages.Last().find("Fout bij importeren relaties:"), std::string::npos) << messages.Last();
  EXPECT_EQ(Count("select count(*) from TBL_RELATIONS"), before) << "the good row went back too";
}

TEST_F(RelationFiles, ARejectedRowOfTheAccountancyFileLandsInItsErrorFile) {
  const std::string header =
      "\"KlantID\";\"NaamBedrijf\";\"Zoeknaam\";\"Adres\";\"Postcode\";\"Plaats\";\"Telefoonnummer\";\"Faxnummer\";"
      "\"Mobiel\";\"EmailAdres\";\"Betalingscon\";\"Korting\";\"AchternaamContactpersoon\";\"Naam Contactpersoon\"";
  Write("klanten.csv", header + "\r\n"
                       "\"801\";\"Hotel Zon\";\"ZON\";\"Zeeweg 12a\";\"1234 AB\";\"Zandvoort\";\"023-1234567\";\"\";\"\";"
                       "\"info@zon.example\";\"30\";\"\";\"Bakker\";\"Piet Bakker\"\r\n"
                       "\"acht\";\"Fout BV\";\"FOUT\";\"Weg 1\";\"1234 AB\";\"Zwolle\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n"
                       ";;;;;;;;;;;;;\r\n"
                       "\"802\";\"Strandtent\";\"STRAND\";\"Boulevard 3\";\"1234 AC\";\"Zandvoort\";\"\";\"\";\"\";\"\";"
                       "\"30\";\"\";\"\";\"\"\r\n");
  messages.Next();
  auto dm = TDMQuorvanel::Make<TDMImportDebtorsUnit4>();
  dm->ImportFile("Importeer debiteuren", folder + "/klanten.csv",
                 TDMImportDebtorsUnit4::ErrorFileNameOf(folder + "/klanten.csv"));
  EXPECT_EQ(messages.Last(), "Import is klaar \r\n 2 debiteuren geimporteerd, \r\n 1 debiteuren niet geimporteerd");
  EXPECT_EQ(Read("Error_klanten.csv"),
            header + "\r\n\"acht\";\"Fout BV\";\"FOUT\";\"Weg 1\";\"1234 AB\";\"Zwolle\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n");
  EXPECT_EQ(Scalar("select AW_STREET || '/' || AW_HOUSENUMBER from VW_REL_ADDRESS A join VW_RELATION R on "
                   "R.REL_ID = A.REL_ID where R.CN_MORE_ID = 801 and R.REL_KIND_ID = 11")
                .AsString(),
            "Zeeweg 12a/12");
  EXPECT_EQ(Count("select count(*) from TBL_PAYMENT where KOR_LENGTH = 30"), 1) << "both debtors share the condition";
  EXPECT_EQ(Count("select count(distinct DF_BETAAL_ID) from TBL_DEBITEUR_FACTUUR"), 1);
  EXPECT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where PE_NAAM = 'Piet Bakker'"), 1);
  // Importing the same file again adds no second contact person, address or item.
  messages.Next();
  dm->ImportFile("Importeer debiteuren", folder + "/klanten.csv",
                 TDMImportDebtorsUnit4::ErrorFileNameOf(folder + "/klanten.csv"));
  EXPECT_EQ(Count("select count(*) from VW_CONTACTPERSONEN where PE_NAAM = 'Piet Bakker'"), 1);
  EXPECT_EQ(Count("select count(*) from VW_RELATION where REL_KIND_ID = 11"), 2);
  EXPECT_EQ(Count("select count(*) from VW_REL_ADDRESS where REL_KIND_ID = 11"), 2);
}

} // namespace
