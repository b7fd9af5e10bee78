#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "RelationsFixture.h"
#include "db/MachineConfig.h"
#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridTestKit.h"
#include "platform/vcl/ActnList.h"
#include "relations/Frm_AllRelation.h"
#include "relations/Frm_ConvertAddresses.h"
#include "relations/un_AddressConverter.h"
#include "ui/vizDBGrid.h"

namespace {

using tl::test::Click;

struct THouseNumberCase {
  const char *Text, *Number, *Suffix;
  bool Split;
  const char *Note;
};

TEST(AddressSplitting, HouseNumbersSplitIntoNumberAndSuffixWithTheirNotes) {
  const THouseNumberCase cases[] = {
      {"12", "12", "", false, ""},
      {"12a", "12", "a", true, ""},
      {"12 bis", "12", "bis", true, ""},
      {"12/3", "12", "3", true, ""},
      {"12-a", "12", "a", true, ""},
      {"12a/", "12", "a", true, ""},
      {"12 -a", "12", "a", true, ""},
      {"-12", "12", "", false, ""},
      {"12-", "12", "", false, ""},
      {"12-14", "12-14", "", false, "[Karakter in Huisnummer ]"},
      {"1-2-", "1-2-", "", false, "[Karakter in Huisnummer ]"},
      {"3-5 zw", "3-5", "zw", true, "[Karakter in Huisnummer ]"},
      {"A12", "", "A12", true, "[ Leeg huisnummer ]"},
      {"123456", "123456", "", false, "[ Huisnummer meer dan 5 tekens ]"},
      {"", "", "", false, ""},
  };
  for (const auto &c : cases) {
    auto l = TAddressConverter::ParseHouseNumber(c.Text);
    EXPECT_EQ(l->Strings(0), c.Number) << c.Text;
    EXPECT_EQ(l->Strings(1), c.Suffix) << c.Text;
    EXPECT_EQ(l->Strings(2), c.Split ? "[ Gesplitst ]" : "") << c.Text;
    EXPECT_EQ(TAddressConverter::CheckHouseNumber(l->Strings(0), l->Strings(1)), c.Note) << c.Text;
  }
  EXPECT_EQ(TAddressConverter::CheckHouseNumber("12", "abcde"), "[ Toevoeging meer dan 4 tekens ]");
}

TEST(AddressSplitting, ANumberInTheSecondHalfOfTheStreetIsTakenForTheHouseNumber) {
  const struct {
    const char *Text, *Street, *Number;
  } cases[] = {{"Hoofdstraat 12a", "Hoofdstraat", "12a"}, {"2e Dwarsstraat 15", "2e Dwarsstraat", "15"},
               {"Dorpsstraat 7 bis", "Dorpsstraat", "7 bis"}, {"Kerkweg", "Kerkweg", ""},
               {"Plein 1940 3", "Plein", "1940 3"}, {"7", "", "7"}, {"K", "K", ""}};
  for (const auto &c : cases) {
    auto l = TAddressConverter::ParseStreet(c.Text);
    EXPECT_EQ(l->Strings(0), c.Street) << c.Text;
    EXPECT_EQ(l->Strings(1), c.Number) << c.Text;
    EXPECT_EQ(l->Strings(2), *c.Number ? "[ Gesplitst ]" : "") << c.Text;
  }
}

TEST(AddressSplitting, OnlyStringIntegerFloatAndDateFieldsAreMade) {
  TkbmMemTable t(nullptr);
  t.SetName("mt");
  TField *f = TdxMemDataSupport::CreateField("Naam", ftString, &t);
  EXPECT_EQ(f->Size(), 255);
  EXPECT_EQ(f->Name(), "mtNaam");
  EXPECT_THROW(TdxMemDataSupport::CreateField("Blob", ftBlob, &t), EUnsupportedFieldType);
}

class AddressConversion : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    folder = tl::test::TempDir() + "/addressconversion";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    savedFolder = MachineConfiguration().FilesFolder;
    MachineConfiguration().FilesFolder = folder;
    Exec("update TBL_ADR_CITY set AW_HOUSE_NUMBER_SUFFIX = null");
    debtor = MakeRelation(11, "Splitsing BV");
    address = Count("select AW_ID from VW_REL_ADDRESS where AC_KIND_ID = 1 and REL_ID = " + std::to_string(debtor));
  }
  void TearDown() override {
    MachineConfiguration().FilesFolder = savedFolder;
    TRelationsFixture::TearDown();
  }
  std::string Log(const std::string &name) {
    std::ifstream f(folder + "/" + name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string Address() {
    return Scalar("select AW_STREET || '|' || coalesce(AW_HOUSENUMBER, '') || '|' || coalesce(AW_HOUSE_NUMBER_SUFFIX, '') "
                  "from TBL_ADR_CITY where AW_ID = " + std::to_string(address))
        .AsString();
  }
  std::string folder, savedFolder;
  int debtor = 0, address = 0;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(AddressConversion, AStreetWithItsNumberIsSplitAndTheLogListsIt) {
  Exec("update TBL_ADR_CITY set AW_STREET = 'Hoofdstraat 12a', AW_HOUSENUMBER = null where AW_ID = " +
       std::to_string(address));
  bool shown = false;
  dialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TFrmConvertAddresses *>(f);
    ASSERT_NE(w, nullptr);
    shown = true;
    TDataSet *t = w->WorkingTable();
    ASSERT_TRUE(t->Locate("RelationId", Variant(address)));
    EXPECT_EQ(t->FieldByName("SplitStreet")->AsString(), "Hoofdstraat");
    EXPECT_EQ(t->FieldByName("SplitHouseNumber")->AsString(), "12");
    EXPECT_EQ(t->FieldByName("SplitNumberSuffix")->AsString(), "a");
    Click(w->btnOk);
  });
  messages.Box();
  // From the relations module window, as the user starts it.
  auto *hub = TForm::Create<TFrmAllRelation>(Application);
  hub->Show();
  auto *action = dynamic_cast<TAction *>(hub->FindComponent("actSplitStreetHouseNumber"));
  ASSERT_NE(action, nullptr);
  action->Execute();
  hub->Free();
  ASSERT_TRUE(shown);
  EXPECT_EQ(messages.Last(), "De straatnamen en huisnummers zijn met succes gesplitst.");
  EXPECT_EQ(Address(), "Hoofdstraat|12|a");
  const std::string log = Log("splitStreetHousenumber.txt");
  EXPECT_EQ(log.rfind("* Log written for archiving changed streetnames and housenumbers.\r\n", 0), 0u) << log;
  EXPECT_NE(log.find("\r\n" + std::to_string(address) + ",Hoofdstraat 12a,Hoofdstraat , 12\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("* Format is (ID, old street, new street, new housenumber)"), std::string::npos);
}

TEST_F(AddressConversion, AnUntickedRowStaysAsItIsAndAHouseNumberSplitKeepsTheStoredSuffixInFront) {
  Exec("update TBL_ADR_CITY set AW_HOUSENUMBER = '12 bis', AW_HOUSE_NUMBER_SUFFIX = 'II' where AW_ID = " +
       std::to_string(address));
  const int other = MakeRelation(12, "Blijft zo");
  const int otherAddress = Count("select AW_ID from VW_REL_ADDRESS where REL_ID = " + std::to_string(other));
  Exec("update TBL_ADR_CITY set AW_HOUSENUMBER = '7b' where AW_ID = " + std::to_string(otherAddress));
  dialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TFrmConvertAddresses *>(f);
    TDataSet *t = w->WorkingTable();
    ASSERT_TRUE(t->Locate("RelationId", Variant(otherAddress)));
    t->Edit();
    t->FieldByName("Checked")->SetAsString("F");
    t->Post();
    Click(w->btnOk);
  });
  messages.Box();
  EXPECT_TRUE(RunAddressConversion(0));
  EXPECT_EQ(Address(), "Dorpsstraat|12|II bis");
  EXPECT_EQ(Scalar("select AW_HOUSENUMBER from TBL_ADR_CITY where AW_ID = " + std::to_string(otherAddress)).AsString(),
            "7b");
  const std::string log = Log("splitAddress.txt");
  EXPECT_NE(log.find(std::to_string(address) + ",12 bis,12 , II bis\r\n"), std::string::npos) << log;
}

TEST_F(AddressConversion, AnAddressAnotherUserChangedMeanwhileIsLeftAlone) {
  Exec("update TBL_ADR_CITY set AW_HOUSENUMBER = '5c' where AW_ID = " + std::to_string(address));
  dialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TFrmConvertAddresses *>(f);
    Exec("update TBL_ADR_CITY set AW_HOUSENUMBER = '6' where AW_ID = " + std::to_string(address));
    Click(w->btnOk);
  });
  messages.Box();
  messages.Box();
  RunAddressConversion(0);
  EXPECT_EQ(Address(), "Dorpsstraat|6|");
  EXPECT_NE(messages.Last().find("door een andere gebruiker gewijzigd"), std::string::npos) << messages.Last();
}

TEST_F(AddressConversion, NothingToSplitSaysSoAndOpensNoWindow) {
  Exec("update TBL_ADR_CITY set AW_HOUSENUMBER = '1', AW_STREET = 'Dorpsstraat'");
  messages.Box();
  EXPECT_FALSE(RunAddressConversion(0));
  EXPECT_EQ(messages.Last(), "De huisnummers hoeven niet gesplitst te worden.");
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 0);
}

} // namespace
