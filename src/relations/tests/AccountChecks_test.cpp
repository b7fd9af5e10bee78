#include <gtest/gtest.h>

#include "platform/rtl/SysUtils.h"
#include "relations/AccountChecks.h"

namespace {

using tl::relations::CheckAccountForSave;
using tl::relations::TAccountInput;

TEST(AccountChecks, Modulo97OfBelgianAndNationalNumbers) {
  struct Case {
    int Length;
    const char *Number;
    int Mode;
    bool Valid;
  } cases[] = {
      {12, "000-0000002-02", 0, true},   // rest 2, check 02
      {12, "000000000200", 0, false},    // check digits 00 never pass
      {12, "000000009797", 0, true},     // a rest that is a multiple of 97 needs 97
      {12, "000000009700", 0, false},
      {12, "539-0075470-34", 0, true},
      {12, "539-0075470-35", 0, false},
      {12, "5390075470", 0, false},       // another number of digits
      {11, "000000001-96", 1, true},      // rest 1 + 96 = 97
      {11, "00000000195", 1, false},
      {11, "0000000019", 1, false},
      {12, "539007547034", 7, false},     // unknown mode
  };
  for (const auto &c : cases)
    EXPECT_EQ(CheckMod97Number(c.Length, c.Number, c.Mode), c.Valid) << c.Number;
}

TEST(AccountChecks, RibKeyWithLettersAsDigits) {
  EXPECT_EQ(StringModulo("", 97), 0);
  EXPECT_THROW(StringModulo("12a", 97), EConvertError);
  // 30004 00550 00012345678 key: 97 - (89 * bank + 15 * branch + 3 * account) mod 97
  const auto key = [](long long bank, long long branch, long long account) {
    return 97 - (89 * bank + 15 * branch + 3 * account) % 97;
  };
  const std::string good = std::to_string(key(30004, 550, 12345678));
  EXPECT_TRUE(CheckRibNumber(RibText("30004", "00550", "12345678", good.size() < 2 ? "0" + good : good)));
  EXPECT_FALSE(CheckRibNumber(RibText("30004", "00550", "12345678", "01")));
  // A letter in the account reads as its digit: A as 1, S as 2.
  EXPECT_EQ(RibText("30004", "00550", "1234567A", "00"), "30004" "00550" "0001234567" "1" "00");
  EXPECT_EQ(RibText("30004", "00550", "S", "00"), "30004" "00550" "00000000002" "00");
}

TEST(AccountChecks, WhatTheDialogRefusesBeforeSaving) {
  struct Case {
    const char *Why;
    TAccountInput In;
    bool Ok;
    const char *Message;
  };
  TAccountInput nl;
  nl.Country = "NL";
  nl.BankCode = 3;
  std::vector<Case> cases;
  auto with = [&](TAccountInput in, auto change) {
    change(in);
    return in;
  };
  cases.push_back({"valid IBAN", with(nl, [](auto &i) { i.Iban = "NL91ABNA0417164300"; }), true, ""});
  cases.push_back({"wrong check pair", with(nl, [](auto &i) { i.Iban = "NL92ABNA0417164300"; }), false,
                   "The IBAN information is invalid."});
  cases.push_back({"IBAN in the number field", with(nl, [](auto &i) { i.Number = "NL92ABNA0417164300"; }), false,
                   "Het bankrekeningnummer wat u ingevoerd heeft is niet correct."});
  cases.push_back({"eleven-test", with(nl, [](auto &i) { i.Number = "123456788"; }), false,
                   "Het bankrekeningnummer wat u ingevoerd heeft is niet correct."});
  cases.push_back({"giro", with(nl, [](auto &i) { i.Number = "P1234567"; }), true, ""});
  cases.push_back({"no number", nl, false, "U moet een rekeningnummer invullen."});
  cases.push_back({"no bank", with(nl, [](auto &i) { i.BankCode = 0; i.Iban = "NL91ABNA0417164300"; }), false,
                   "U moet een bank kiezen."});
  cases.push_back({"no kind", with(nl, [](auto &i) { i.KindChosen = false; }), false, "U moet een type rekening kiezen."});
  cases.push_back({"default switched off", with(nl, [](auto &i) {
                     i.Iban = "NL91ABNA0417164300";
                     i.StoredDefault = true;
                   }),
                   false,
                   "Dit banknummer is standaard. Wanneer u een ander banknummer op standaard wilt zetten, moet u die "
                   "wijzigen."});
  TAccountInput fr;
  fr.Country = "FR";
  fr.BankCode = 3;
  fr.Sepa = true;
  cases.push_back({"FR empty IBAN", fr, false, "Les informations IBAN est vide."});
  cases.push_back({"FR wrong length", with(fr, [](auto &i) { i.Iban = "FR7630006000011234567890"; }), false,
                   "La longueur de l'IBAN est incorrecte."});
  cases.push_back({"FR BIC of 9", with(fr, [](auto &i) {
                     i.Iban = "FR1420041010050500013M02606";
                     i.Bic = "BNPAFRPPX";
                   }),
                   false, "La longueur du BIC est incorrecte."});
  cases.push_back({"FR debtor without IBAN check", with(fr, [](auto &i) { i.RelationKind = 11; }), true, ""});
  for (const Case &c : cases) {
    const auto v = CheckAccountForSave(c.In);
    EXPECT_EQ(v.Ok, c.Ok) << c.Why;
    EXPECT_EQ(v.Message, c.Message) << c.Why;
  }
  TAccountInput rib;
  rib.Country = "FR";
  rib.BankCode = 5;
  rib.FrenchPartsVisible = true;
  rib.BankCodeField = "30004";
  rib.BranchCode = "00550";
  rib.Number = "12345678";
  rib.Key = "01";
  const auto v = CheckAccountForSave(rib);
  EXPECT_TRUE(v.Ok) << "a wrong RIB key only warns";
  EXPECT_EQ(v.Warning, "Le numero du banc+guichet+rib+clé n'est pas conforme au contrôle.");
  rib.Key = "98";
  EXPECT_EQ(CheckAccountForSave(rib).Message, "Le chiffre de contrôle doit être compris entre 01 et 97");
}

} // namespace
