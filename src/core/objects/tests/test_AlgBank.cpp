#include <gtest/gtest.h>

#include "platform/rtl/tests/LocalHttpServer.h"
#include "core/objects/AlgBank.h"
#include "core/objects/IBANBIC.h"

namespace {

std::string SoapAnswer(const std::string &operation, const std::string &result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         operation + "Response xmlns=\"http://tempuri.org/\"><" + operation + "Result>" + result + "</" + operation +
         "Result></" + operation + "Response></soap:Body></soap:Envelope>";
}

// Points the service settings at the local stand-in for the length of a test.
struct ServiceAt {
  TIBANBICServiceSettings saved = IBANBICServiceSettings();
  explicit ServiceAt(const tl::test::LocalHttpServer &server) {
    IBANBICServiceSettings().EndpointAddress = server.Url("/IBANBIC.asmx");
    IBANBICServiceSettings().WSDLAddress = server.Url("/IBANBIC.asmx?WSDL");
    IBANBICServiceSettings().TimeoutSeconds = 5;
  }
  ~ServiceAt() { IBANBICServiceSettings() = saved; }
};

} // namespace

TEST(IbanCheck, CheckDigitsAndLengths) {
  struct Case {
    const char *iban;
    bool valid;
  } cases[] = {{"NL91ABNA0417164300", true},       {"NL91ABNA0417164301", false}, {"nl91abna0417164300", true},
               {"IBANNL91ABNA0417164300", true},   {"BE68539007547034", true},    {"DE89370400440532013000", true},
               {"GB82WEST12345698765432", true},   {"FR1420041010050500013M02606", true},
               {"NL91 ABNA 0417 1643 00", false},  {"", false},                   {"NL91ABNA04171643-0", false}};
  for (auto &c : cases) EXPECT_EQ(IsValidIban(c.iban), c.valid) << c.iban;
  EXPECT_EQ(IbanMod97("NL91ABNA0417164300"), 1);
  EXPECT_EQ(IbanMod97("NL91ABNA04171643X0"), IbanMod97("NL91ABNA04171643330")); // X is 33
  EXPECT_EQ(IbanLength("NL91ABNA0417164300"), 18);
  EXPECT_EQ(IbanLength("be68539007547034"), 16);
  EXPECT_EQ(IbanLength("XX00"), 0);
  EXPECT_EQ(IbanLength("MT84MALT011000012345MTLCAST001S"), 31);
}

TEST(IbanCheck, BicOfDutchIbansByBankCode) {
  EXPECT_EQ(BicFromIban("NL91ABNA0417164300"), "ABNANL2A");
  EXPECT_EQ(BicFromIban("NL20INGB0001234567"), "INGBNL2A");
  EXPECT_EQ(BicFromIban("NL12FTSB0123456789"), "ABNANL2A");
  EXPECT_EQ(BicFromIban("NL12XXXX0123456789"), "");
  EXPECT_EQ(BicFromIban("DE89370400440532013000"), "");
  EXPECT_TRUE(BicPartsValid("ABNANL2A"));
  EXPECT_TRUE(BicPartsValid("BOFSNL21002"));
  EXPECT_FALSE(BicPartsValid("ABN1NL2A"));
  EXPECT_FALSE(BicPartsValid("ABNANL2"));
  EXPECT_FALSE(BicPartsValid("ABNANL2A00"));
}

TEST(IbanService, BelgianBicComesFromTheService) {
  tl::test::LocalHttpServer server([](const tl::test::HttpRequest &r) {
    tl::test::HttpResponse resp;
    resp.Body = SoapAnswer("BBANtoBIC", "GEBA BEBB");
    return resp;
  });
  ServiceAt at(server);
  EXPECT_EQ(BicFromIban("BE68539007547034"), "GEBABEBB");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Method, "POST");
  EXPECT_EQ(requests[0].Path, "/IBANBIC.asmx");
  EXPECT_EQ(requests[0].Header("SOAPAction"), "\"http://tempuri.org/BBANtoBIC\"");
  EXPECT_NE(requests[0].Body.find("<BBANtoBIC xmlns=\"http://tempuri.org/\"><Value>539007547034</Value></BBANtoBIC>"),
            std::string::npos);
}

TEST(IbanService, FailuresGiveAnEmptyBic) {
  tl::test::LocalHttpServer server([](const tl::test::HttpRequest &) {
    tl::test::HttpResponse resp;
    resp.Status = 500;
    resp.Body = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
                "<faultcode>soap:Server</faultcode><faultstring>Unknown account &amp; bank</faultstring>"
                "</soap:Fault></soap:Body></soap:Envelope>";
    return resp;
  });
  ServiceAt at(server);
  EXPECT_EQ(BicFromIban("BE68539007547034"), "");
  try {
    GetIBANBICSoap(false)->BBANtoBIC("1");
    FAIL();
  } catch (const ESOAPHTTPException &e) {
    EXPECT_STREQ(e.what(), "Unknown account & bank");
  }
  // Nothing listens on the address any more: a transport error, still an empty BIC.
  IBANBICServiceSettings().EndpointAddress = "http://127.0.0.1:1/IBANBIC.asmx";
  EXPECT_EQ(BicFromIban("BE68539007547034"), "");
}

TEST(IbanService, DescriptionGivesTheEndpointAndOperationsRoundTrip) {
  std::string endpoint;
  tl::test::LocalHttpServer server([&](const tl::test::HttpRequest &r) {
    tl::test::HttpResponse resp;
    if (r.Method == "GET") {
      resp.Body = "<definitions><service name=\"IBANBIC\"><port name=\"IBANBICSoap\" binding=\"tns:IBANBICSoap\">"
                  "<soap:address location=\"" + endpoint + "\"/></port></service></definitions>";
      return resp;
    }
    std::string action = r.Header("SOAPAction");
    if (action.find("controleIBAN") != std::string::npos) resp.Body = SoapAnswer("controleIBAN", "true");
    else if (action.find("calculateIBAN2") != std::string::npos) resp.Body = SoapAnswer("calculateIBAN2", "BE&lt;1&gt;");
    else if (action.find("getCountryList") != std::string::npos)
      resp.Body = SoapAnswer("getCountryList", "<country>BE</country>");
    else resp.Body = SoapAnswer("About", "stand-in");
    return resp;
  });
  endpoint = server.Url("/real/IBANBIC.asmx");
  ServiceAt at(server);
  auto soap = GetIBANBICSoap(true);
  EXPECT_TRUE(soap->controleIBAN("BE68539007547034"));
  EXPECT_EQ(soap->calculateIBAN2("BE", "539", "a<b"), "BE<1>");
  EXPECT_EQ(soap->getCountryList().Xml, "<country>BE</country>");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].Method, "GET");
  EXPECT_EQ(requests[1].Path, "/real/IBANBIC.asmx");
  EXPECT_NE(requests[2].Body.find("<account>a&lt;b</account>"), std::string::npos);
}

TEST(BankAccount, ElevenTestAndFormatting) {
  struct Case {
    const char *number;
    bool valid;
  } cases[] = {{"123456789", true},  {"123456788", false}, {"0123456789", true}, {"1234567890", true},
               {"12345678", false},  {"", false},          {"1999999999", true}};
  for (auto &c : cases) EXPECT_EQ(IsValidBankAccount(c.number), c.valid) << c.number;
  EXPECT_THROW(IsValidBankAccount("12345678x"), EConvertError);
  EXPECT_FALSE(FailsBankAccountTest("P1234567"));
  EXPECT_FALSE(FailsBankAccountTest(""));
  EXPECT_TRUE(FailsBankAccountTest("123456788"));
  EXPECT_EQ(FormatBankAccountNumber("0123456789"), "12.34.56.789");
  EXPECT_EQ(FormatBankAccountNumber("1234567890"), "1.23.45.67.890");
  EXPECT_EQ(FormatBankAccountNumber("1234567"), "1234567");
}

TEST(CitizenNumber, DutchElevenTest) {
  struct Case {
    const char *number;
    bool valid;
  } cases[] = {{"111222333", true}, {"111222334", false}, {" 111222333 ", true}, {"12345672", true},
               {"123456782", true}, {"1234567", false},   {"1112223333", false}};
  for (auto &c : cases) EXPECT_EQ(IsValidBsn(c.number), c.valid) << c.number;
  EXPECT_THROW(IsValidBsn("11122233a"), EConvertError);
}

TEST(CitizenNumber, BelgianNationalRegister) {
  // 85.07.30-033 with check 28: 97 - (850730033 mod 97) = 28.
  EXPECT_TRUE(ValidBelgianNationalNumber("85073003328"));
  EXPECT_FALSE(ValidBelgianNationalNumber("85073003327"));
  EXPECT_FALSE(ValidBelgianNationalNumber("8507300332x"));
  EXPECT_FALSE(ValidBelgianNationalNumber("850730"));
  EXPECT_TRUE(BelgianNumberMatchesBirthDate("85073003328", EncodeDate(1985, 7, 30)));
  EXPECT_FALSE(BelgianNumberMatchesBirthDate("85073003328", EncodeDate(1985, 7, 31)));
  EXPECT_TRUE(BelgianNumberMatchesBirthDate("85403003328", EncodeDate(1970, 1, 1))); // month 40: not checked
  EXPECT_TRUE(BelgianNumberMatchesGender("85073003328", true));
  EXPECT_FALSE(BelgianNumberMatchesGender("85073003328", false));
  EXPECT_TRUE(BelgianNumberMatchesGender("85073003428", false));
}

TEST(BankFileText, UpperCaseAndOnlyPlainCharacters) {
  EXPECT_EQ(ToBankFileText("  jan-piet & co."), "JAN-PIET   CO ");
  EXPECT_EQ(ToBankFileText("Caf\xC3\xA9 12"), "CAF  12");
  EXPECT_EQ(ToBankFileText("   "), "");
}
