#include <gtest/gtest.h>

#include "core/objects/AlgFiles.h"
#include "core/objects/IBANBIC.h"
#include "core/objects/ObjectFrameworkStart.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"

TEST(FrameworkStartUp, SetsUpWhatTheUnitsDoAtStart) {
  FormatSettings.CurrencyString = "EUR";
  const TDateTime before = Now();
  tl::StartObjectFramework();
  EXPECT_EQ(FormatSettings.CurrencyString, "");
  EXPECT_EQ(PlatformKind(), 2);
  int y, m, d;
  DecodeDate(before, y, m, d);
  EXPECT_EQ(tl::StartYear(), y);
  EXPECT_EQ(tl::StartMonth(), m);
  int total = 0;
  for (int days : tl::DaysPerMonthCommonYear()) total += days;
  EXPECT_EQ(total, 365);
  EXPECT_EQ(tl::DaysPerMonthCommonYear()[1], 28);

  const tl::TInvokableRegistration *iban = tl::FindInvokable(IBANBICServiceSettings().Port);
  ASSERT_NE(iban, nullptr);
  EXPECT_EQ(iban->Namespace, IBANBICServiceSettings().Namespace);
  EXPECT_EQ(iban->Encoding, "utf-8");
  EXPECT_TRUE(iban->DocumentStyle);
  EXPECT_EQ(iban->SoapAction("getCountryList"), IBANBICServiceSettings().Namespace + "getCountryList");
  EXPECT_EQ(iban->RemotableTypes, std::vector<std::string>{"getCountryListResult"});
}

TEST(FrameworkStartUp, RunsOnlyOnce) {
  tl::StartObjectFramework();
  FormatSettings.CurrencyString = "EUR";
  tl::StartObjectFramework();
  EXPECT_EQ(FormatSettings.CurrencyString, "EUR"); // a second call leaves later settings alone
  FormatSettings.CurrencyString.clear();
  EXPECT_EQ(tl::FindInvokable("NoSuchService"), nullptr);
}
