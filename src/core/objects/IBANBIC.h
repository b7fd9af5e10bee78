#pragma once
// Client of the outside IBAN/BIC conversion web service (document-style SOAP over HTTP).
// The addresses and the XML namespace are settings; tests point them at a local stand-in.

#include <memory>
#include <string>

#include "platform/rtl/SysUtils.h"

// A failed call: transport error, an HTTP status other than 200, or a SOAP fault.
TL_DECLARE_EXCEPTION(ESOAPHTTPException, Exception)

struct TIBANBICServiceSettings {
  std::string WSDLAddress = "http://www.ibanbic.be/IBANBIC.asmx?WSDL";
  std::string EndpointAddress = "http://www.ibanbic.be/IBANBIC.asmx";
  std::string Namespace = "http://tempuri.org/";
  std::string Service = "IBANBIC";
  std::string Port = "IBANBICSoap";
  long TimeoutSeconds = 20;
};

// The process-wide settings of the service (read by GetIBANBICSoap and BicFromIban).
TIBANBICServiceSettings &IBANBICServiceSettings();

// The service's own answer of getCountryList, kept as the XML it sent.
class getCountryListResult {
public:
  std::string Xml;
};

// The HTTP transport of a client: the address it posts to and its time-out.
class THTTPRIO {
public:
  std::string URL;
  std::string WSDLLocation;
  std::string Service;
  std::string Port;
  long TimeoutSeconds = 20;
  // Posts a SOAP request and answers the response body; ESOAPHTTPException on failure.
  std::string Post(const std::string &soapAction, const std::string &body);
  // Reads a document (the service description) by GET.
  std::string Get(const std::string &url);
};

class IBANBICSoap {
public:
  virtual ~IBANBICSoap() = default;
  virtual std::string About() = 0;
  virtual std::string Version() = 0;
  virtual std::string getBelgianBBAN(const std::string &Value) = 0;
  virtual std::string BBANtoIBANandBIC(const std::string &Value) = 0;
  virtual std::string BBANtoIBAN(const std::string &Value) = 0;
  virtual std::string BBANtoBIC(const std::string &Value) = 0;
  virtual std::string BBANtoBANKNAME(const std::string &Value) = 0;
  virtual bool CheckBBAN(const std::string &Value) = 0;
  virtual getCountryListResult getCountryList() = 0;
  virtual std::string calculateIBAN1(const std::string &ISOcountry, const std::string &account) = 0;
  virtual std::string calculateIBAN2(const std::string &ISOcountry, const std::string &banknumber,
                                     const std::string &account) = 0;
  virtual bool controleIBAN(const std::string &iban) = 0;
  virtual std::string querySwiftBICcode(const std::string &Institution, const std::string &City,
                                        const std::string &Country) = 0;
  virtual std::string querySwiftBICcode1(const std::string &Institution, const std::string &Country) = 0;
  virtual std::string querySwiftBICcodeGetCountryList() = 0;
};

// Without an address the settings' description (UseWSDL) or endpoint address is taken. With
// UseWSDL the endpoint is read from the description's port. Without a transport one is made
// and owned by the answer; a failure to obtain the interface raises ESOAPHTTPException.
std::shared_ptr<IBANBICSoap> GetIBANBICSoap(bool useWSDL = false, const std::string &address = "",
                                            std::shared_ptr<THTTPRIO> transport = nullptr);
