#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "relations/un_Address.h"

namespace {

class AddressModel : public tl::test::TRelationsFixture {};

TEST_F(AddressModel, AddressesCompareByKindPostcodeNumberAndSuffix) {
  TAddress a, b;
  EXPECT_EQ(a.CompareTo(&b), crEqual) << "two new addresses";
  a.Street = "Kerkstraat";
  b.Street = "Dorpsstraat";
  b.City = "Zwolle";
  EXPECT_EQ(a.CompareTo(&b), crEqual) << "street and city take no part";
  a.HouseNumberSuffix = "a";
  b.HouseNumberSuffix = "A";
  EXPECT_NE(a.CompareTo(&b), crEqual) << "case-sensitive";
  a.HouseNumberSuffix = b.HouseNumberSuffix;
  a.ZipCode = "1000";
  b.ZipCode = "2000";
  EXPECT_EQ(a.CompareTo(&b), crLess);
  EXPECT_EQ(b.CompareTo(&a), crGreater);
  TCountry country;
  try {
    a.CompareTo(&country);
    ADD_FAILURE() << "compared with another class";
  } catch (const EInvalidCast &e) {
    EXPECT_EQ(std::string(e.what()), "Invalid typecast. TAddress expected.");
  }
}

TEST_F(AddressModel, ACopySharesTheCountryItem) {
  TAddress source, copy;
  source.Country()->Value = 1;
  copy.AssignFrom(source);
  source.Country()->Value = 2;
  EXPECT_EQ(copy.Country()->Value, 2);
  EXPECT_EQ(copy.Country(), source.Country());
}

TEST_F(AddressModel, TheAddressesOfAResourceAreLoadedWithTheirKindAndCountry) {
  Exec("delete from TBL_ADR_CITY where AW_RESOURCE_KIND = 25");
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_HOUSENUMBER, AW_ZIPCODE, AW_CITY, AW_COUNTRY, AW_KIND, "
       "AW_RESOURCE_ID, AW_RESOURCE_KIND) values (9001, 'Werfstraat', '3', '1000 AA', 'AMSTERDAM', 1, 3, 77, 25)");
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_HOUSENUMBER, AW_ZIPCODE, AW_CITY, AW_COUNTRY, AW_KIND, "
       "AW_RESOURCE_ID, AW_RESOURCE_KIND) values (9002, 'Kade', '9', '2000 BB', 'HAARLEM', 99, 1, 77, 25)");
  Exec("insert into TBL_ADR_CITY (AW_ID, AW_STREET, AW_RESOURCE_ID, AW_RESOURCE_KIND) values (9003, 'Ander', 78, 25)");
  TAddressList list;
  list.LoadForResource(77, 25);
  ASSERT_EQ(list.GetCount(), 2);
  auto *postal = dynamic_cast<TAddress *>(list.FindByID(9001));
  ASSERT_NE(postal, nullptr);
  EXPECT_EQ(postal->Street, "Werfstraat");
  EXPECT_EQ(postal->Kind()->Value, 3);
  EXPECT_EQ(postal->Kind()->Description, "Postadres");
  EXPECT_EQ(postal->Country()->Description, "Nederland");
  auto *unknown = dynamic_cast<TAddress *>(list.FindByID(9002));
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->Country()->Value, 99) << "an unknown country keeps its value";
  EXPECT_EQ(unknown->Country()->Description, "");
  list.LoadForResource(12345, 25);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Structure()->WhereClause().Count(), 0) << "no filter is left behind";
}

} // namespace
