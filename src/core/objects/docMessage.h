#pragma once
// The framework's message objects: every component of the framework (class registry,
// serializers, translation and region databases, logs, user messaging) reports through
// them. The class of a message is its kind; a log decides by kind whether it writes it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

// Message kinds (type codes) as logs and the user messaging number them.
enum TdocMessageType : uint8_t {
  mtdocUnknown = 0,
  mtdocQuestion = 1,
  mtdocInformation = 2,
  mtdocDebug = 3,
  mtdocWarning = 4,
  mtdocError = 5,
  mtdocFatalError = 6,
};

// Answer codes of questions; a set of answers is a 16-bit mask in which bit n stands for
// answer n (Yes and No together is 6, OK alone is 8).
using TdocAnswer = uint8_t;
constexpr TdocAnswer awNone = 0;
constexpr TdocAnswer awYes = 1;
constexpr TdocAnswer awNo = 2;
constexpr TdocAnswer awOK = 3;
constexpr TdocAnswer awCancel = 4;
constexpr TdocAnswer awAbort = 5;
constexpr TdocAnswer awRetry = 6;
constexpr TdocAnswer awIgnore = 7;
constexpr TdocAnswer awAll = 8;
constexpr TdocAnswer awNoToAll = 9;
constexpr TdocAnswer awYesToAll = 10;
constexpr TdocAnswer awHelp = 11;
using TdocAnswers = uint16_t;
constexpr TdocAnswers AnswerBit(TdocAnswer a) { return static_cast<TdocAnswers>(1u << a); }

class TdocMessage : public TObject {
  TL_CLASS(TdocMessage, TObject)
public:
  TdocMessage(std::string source, int32_t number, std::string text, std::string title);

  const std::string &Source() const { return FSource; }
  void SetSource(std::string v) { FSource = std::move(v); }
  int32_t Number() const { return FNumber; }
  void SetNumber(int32_t v) { FNumber = v; }
  const std::string &Title() const { return FTitle; }
  void SetTitle(std::string v) { FTitle = std::move(v); }
  const std::string &Text() const { return FText; }
  void SetText(std::string v) { FText = std::move(v); }

private:
  std::string FSource;
  int32_t FNumber;
  std::string FTitle;
  std::string FText;
};

class TdocQNMessage : public TdocMessage {
  TL_CLASS(TdocQNMessage, TdocMessage)
public:
  TdocQNMessage(std::string source, int32_t number, std::string text, std::string title, TdocAnswer answer = awNone);
  TdocAnswer Answer() const { return FAnswer; }
  void SetAnswer(TdocAnswer a) { FAnswer = a; }

private:
  TdocAnswer FAnswer;
};

#define TL_DOC_MESSAGE_KIND(Name)                                                             \
  class Name : public TdocMessage {                                                           \
    TL_CLASS(Name, TdocMessage)                                                               \
  public:                                                                                     \
    using TdocMessage::TdocMessage;                                                           \
  };
TL_DOC_MESSAGE_KIND(TdocIFMessage)
TL_DOC_MESSAGE_KIND(TdocDGMessage)
TL_DOC_MESSAGE_KIND(TdocWAMessage)
TL_DOC_MESSAGE_KIND(TdocERMessage)
TL_DOC_MESSAGE_KIND(TdocFEMessage)
#undef TL_DOC_MESSAGE_KIND

// Type code 1..6 of a message by its class (question first, so a question counts as one
// even though it also is a plain message); 0 for anything else, nil included.
uint8_t GetMessageType(const TObject *message);
std::string MessageTypeName(int code); // "mtQuestion" .. "mtFatalError", "mtUnknown"
std::string AnswerName(int code);      // "awYes" .. "awHelp", "awUnknown"
// A new message object of a kind (1..6); nil for any other code. The caller frees it.
std::unique_ptr<TdocMessage> CreateMessageOfType(int code, const std::string &source, int32_t number,
                                                 const std::string &text, const std::string &title);

// Whatever takes messages: the logs (text, HTML), the user messaging's listener and every
// component's report sink. The sink never keeps the message; the caller frees it afterwards.
class IdocMessageSink {
public:
  virtual ~IdocMessageSink() = default;
  virtual void LogMessage(TdocMessage *message) = 0;
};

// The font of an HTML log row; only what the log writes into its style block.
struct TdocFont {
  enum Style : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  std::string Name = "Verdana";
  uint32_t Color = 0; // 0x00BBGGRR as the platform keeps colours
  int Size = 8;       // points
  int Height = -11;   // negative: given in points; positive: the height in pixels
  uint8_t Styles = 0;
};

class TdocMessageTypeConfig {
public:
  explicit TdocMessageTypeConfig(uint8_t messageType) : FMessageType(messageType) {}
  virtual ~TdocMessageTypeConfig() = default;
  uint8_t MessageType() const { return FMessageType; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool e) { FEnabled = e; }

private:
  uint8_t FMessageType;
  bool FEnabled = true;
};

class TdocHTMLLogMessageTypeConfig : public TdocMessageTypeConfig {
public:
  using TdocMessageTypeConfig::TdocMessageTypeConfig;
  TdocFont &Font() { return FFont; }
  const TdocFont &Font() const { return FFont; }

private:
  TdocFont FFont;
};

// Six switches, one per message kind, that a log (or the user messaging) consults.
class TdocMessageTypeConfiguration {
public:
  virtual ~TdocMessageTypeConfiguration() = default;
  // The config of kind 1..6; nil for any other code.
  TdocMessageTypeConfig *GetConfig(int typeCode) const;

protected:
  TdocMessageTypeConfiguration() = default;
  // Derived constructors call this: C++ cannot reach a derived override from a base constructor.
  void Setup() { CreateTypeConfigs(); }
  virtual void CreateTypeConfigs() = 0;
  std::unique_ptr<TdocMessageTypeConfig> FConfigs[6];
};

class TdocDefaultMessageTypeConfiguration : public TdocMessageTypeConfiguration {
public:
  TdocDefaultMessageTypeConfiguration() { Setup(); }

protected:
  void CreateTypeConfigs() override;
};

class TdocHTMLMessageTypeConfiguration : public TdocMessageTypeConfiguration {
public:
  TdocHTMLMessageTypeConfiguration() { Setup(); }
  TdocHTMLLogMessageTypeConfig *GetHTMLConfig(int typeCode) const {
    return static_cast<TdocHTMLLogMessageTypeConfig *>(GetConfig(typeCode));
  }

protected:
  void CreateTypeConfigs() override;
};

TL_DECLARE_EXCEPTION(EdocLogException, Exception)
TL_DECLARE_EXCEPTION(EInvalidMessageType, EdocLogException)
