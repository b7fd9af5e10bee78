#include "relations/AccountChecks.h"

#include <cctype>
#include <cstdint>

#include "core/objects/AlgBank.h"
#include "core/objects/AlgText.h"
#include "platform/rtl/SysUtils.h"

namespace {
std::string DigitsOf(const std::string &text) {
  std::string d;
  for (char c : Trim(text))
    if (c >= '0' && c <= '9')
      d += c;
  return d;
}
} // namespace

bool CheckMod97Number(int Length, const std::string &Number, int Mode) {
  const std::string digits = DigitsOf(Number);
  if (static_cast<int>(digits.size()) != Length || Length < 3)
    return false;
  const std::string rest = digits.substr(0, digits.size() - 2);
  int check = std::stoi(digits.substr(digits.size() - 2));
  // The rest has at most 13 digits where the system calls this; computed digit by digit it never
  // overflows whatever its length.
  int64_t remainder = 0;
  for (char c : rest)
    remainder = (remainder * 10 + (c - '0')) % 97;
  if (Mode == 0) {
    if (check == 0)
      check = 97;
    else if (check == 97)
      check = 0;
    return check == remainder;
  }
  if (Mode == 1)
    return remainder + check == 97;
  return false;
}

int StringModulo(const std::string &Text, int Divisor) {
  int remainder = 0;
  for (char c : Text) {
    if (c < '0' || c > '9')
      throw EConvertError(Format("StringModulo(%s, %d)", {Text, Divisor}) + "\rInvalid Number !");
    remainder = (remainder * 10 + (c - '0')) % Divisor;
  }
  return remainder;
}

bool CheckRibNumber(const std::string &Number) { return StringModulo(DigitsOf(Number), 97) == 0; }

std::string RibText(const std::string &BankCode, const std::string &BranchCode, const std::string &Account,
                    const std::string &Key) {
  std::string account = Account.size() > 11 ? Account.substr(0, 11) : std::string(11 - Account.size(), '0') + Account;
  std::string rib = BankCode + BranchCode + account + Key;
  if (!Account.empty()) {
    static const char *groups[] = {"AJ", "BKS", "CLT", "DMU", "ENV", "FOW", "GPX", "HQY", "IRZ"};
    for (size_t i = 0; i < rib.size() && i < 23; ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rib[i])));
      for (int g = 0; g < 9; ++g)
        if (std::string(groups[g]).find(c) != std::string::npos && c != '\0')
          rib[i] = static_cast<char>('1' + g);
    }
  }
  return rib;
}

namespace tl::relations {

TAccountVerdict CheckAccountForSave(const TAccountInput &in) {
  TAccountVerdict v;
  auto refuse = [&](const std::string &message, const std::string &field) {
    v.Ok = false;
    v.Message = message;
    v.Field = field;
    return v;
  };
  if (!in.KindChosen && in.KindVisible)
    return refuse("U moet een type rekening kiezen.", "cmbTypeRekening");
  bool canClose = !Trim(in.Number).empty();
  if (in.Country == "FR") {
    if (in.RelationKind == 11 && !in.DebtorIbanCheck) {
      canClose = true;
    } else if (Trim(in.Number).empty() && in.BankCode != 3) {
      canClose = true;
    } else if (in.BankCode == 3 && in.Sepa) {
      const std::string iban = Trim(in.Iban), bic = Trim(in.Bic);
      if (iban.empty())
        return refuse("Les informations IBAN est vide.", "edtIBAN");
      if (static_cast<int>(iban.size()) != IbanLength(iban))
        return refuse("La longueur de l'IBAN est incorrecte.", "edtIBAN");
      if (!IsValidIban(iban))
        return refuse("The IBAN information is invalid.", "edtIBAN");
      if (bic.empty())
        return refuse("Le BIC est obligatoire.", "edtBic");
      if (bic.size() != 8 && bic.size() != 11)
        return refuse("La longueur du BIC est incorrecte.", "edtBic");
      canClose = true;
    } else {
      if (in.FrenchPartsVisible) {
        if (!IsDigitsOnly(in.BankCodeField))
          return refuse("Le code banque mai contenir uniquement des chiffres", "edtRekeningNummer1");
        if (!IsDigitsOnly(in.BranchCode))
          return refuse("Le code guichet mai contenir uniquement des chiffres", "edtRekeningNummer2");
        if (in.BankCodeField.size() != 5)
          return refuse("Le code banque est composé du 5 chiffres.", "edtRekeningNummer1");
        if (in.BranchCode.size() != 5)
          return refuse("Le code guichet est composé du 5 chiffres.", "edtRekeningNummer2");
      }
      if (in.NumberVisible && (Trim(in.Number).empty() || Trim(in.Number).size() > 11))
        return refuse("Le compte bancaire est une chaîne de 1 à 11 postes", "edtRekeningNummer");
      if (in.FrenchPartsVisible) {
        const bool digits = IsDigitsOnly(in.Key) && in.Key.size() == 2;
        const int key = digits ? std::stoi(in.Key) : 0;
        if (!digits || key < 1 || key > 97)
          return refuse("Le chiffre de contrôle doit être compris entre 01 et 97", "edtRekeningNummer3");
      }
      if (!CheckRibNumber(RibText(in.BankCodeField, in.BranchCode, Trim(in.Number), in.Key)))
        v.Warning = "Le numero du banc+guichet+rib+clé n'est pas conforme au contrôle.";
      canClose = true;
    }
  } else if (in.BankCode == 1 || in.BankCode == 2) {
    canClose = true;
  } else if (in.Country == "NL" && in.NumberVisible) {
    const std::string number = Trim(in.Number);
    bool fails;
    if (number.size() > 2 && std::isalpha(static_cast<unsigned char>(number[0])) &&
        std::isalpha(static_cast<unsigned char>(number[1])) && number[0] != 'P') {
      // An IBAN typed into the number field is checked as one.
      fails = static_cast<int>(number.size()) != IbanLength(number) || !IsValidIban(number);
    } else {
      try {
        fails = FailsBankAccountTest(number);
      } catch (const EConvertError &) {
        fails = true;
      }
    }
    if (fails)
      return refuse("Het bankrekeningnummer wat u ingevoerd heeft is niet correct.", "edtRekeningNummer");
  }
  // Outside France the IBAN field is stored when filled; a wrong check pair is refused rather
  // than kept, so no payment file is written to an account that does not exist.
  if (in.Country != "FR" && !Trim(in.Iban).empty()) {
    const std::string iban = Trim(in.Iban);
    if (static_cast<int>(iban.size()) != IbanLength(iban) || !IsValidIban(iban))
      return refuse("The IBAN information is invalid.", "edtIBAN");
    canClose = true;
  }
  if (!canClose && in.NumberVisible)
    return refuse("U moet een rekeningnummer invullen.", "edtRekeningNummer");
  if (in.BankCode == 0 && in.BankVisible)
    return refuse("U moet een bank kiezen.", "cmbBank");
  if (in.StoredDefault && in.DefaultVisible && !in.DefaultChecked)
    return refuse("Dit banknummer is standaard. Wanneer u een ander banknummer op standaard wilt zetten, moet u die "
                  "wijzigen.",
                  "chkStandaard");
  return v;
}

} // namespace tl::relations
