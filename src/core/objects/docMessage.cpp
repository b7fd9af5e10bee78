#include "core/objects/docMessage.h"

TL_IMPLEMENT_CLASS(TdocMessage, TObject)
TL_IMPLEMENT_CLASS(TdocQNMessage, TdocMessage)
TL_IMPLEMENT_CLASS(TdocIFMessage, TdocMessage)
TL_IMPLEMENT_CLASS(TdocDGMessage, TdocMessage)
TL_IMPLEMENT_CLASS(TdocWAMessage, TdocMessage)
TL_IMPLEMENT_CLASS(TdocERMessage, TdocMessage)
TL_IMPLEMENT_CLASS(TdocFEMessage, TdocMessage)

TdocMessage::TdocMessage(std::string source, int32_t number, std::string text, std::string title)
    : FSource(std::move(source)), FNumber(number), FTitle(std::move(title)), FText(std::move(text)) {}

TdocQNMessage::TdocQNMessage(std::string source, int32_t number, std::string text, std::string title,
                             TdocAnswer answer)
    : TdocMessage(std::move(source), number, std::move(text), std::move(title)), FAnswer(answer) {}

uint8_t GetMessageType(const TObject *message) {
  if (!message) return mtdocUnknown;
  if (dynamic_cast<const TdocQNMessage *>(message)) return mtdocQuestion;
  if (dynamic_cast<const TdocIFMessage *>(message)) return mtdocInformation;
  if (dynamic_cast<const TdocDGMessage *>(message)) return mtdocDebug;
  if (dynamic_cast<const TdocWAMessage *>(message)) return mtdocWarning;
  if (dynamic_cast<const TdocERMessage *>(message)) return mtdocError;
  if (dynamic_cast<const TdocFEMessage *>(message)) return mtdocFatalError;
  return mtdocUnknown;
}

std::string MessageTypeName(int code) {
  static const char *const names[] = {"mtQuestion", "mtInformation", "mtDebug",
                                      "mtWarning",  "mtError",       "mtFatalError"};
  if (code >= 1 && code <= 6) return names[code - 1];
  return "mtUnknown";
}

std::string AnswerName(int code) {
  static const char *const names[] = {"awYes",   "awNo",     "awOK",      "awCancel",
                                      "awAbort", "awRetry",  "awIgnore",  "awAll",
                                      "awNoToAll", "awYesToAll", "awHelp"};
  if (code >= 1 && code <= 11) return names[code - 1];
  return "awUnknown";
}

std::unique_ptr<TdocMessage> CreateMessageOfType(int code, const std::string &source, int32_t number,
                                                 const std::string &text, const std::string &title) {
  switch (code) {
  case mtdocQuestion: return std::make_unique<TdocQNMessage>(source, number, text, title, awNone);
  case mtdocInformation: return std::make_unique<TdocIFMessage>(source, number, text, title);
  case mtdocDebug: return std::make_unique<TdocDGMessage>(source, number, text, title);
  case mtdocWarning: return std::make_unique<TdocWAMessage>(source, number, text, title);
  case mtdocError: return std::make_unique<TdocERMessage>(source, number, text, title);
  case mtdocFatalError: return std::make_unique<TdocFEMessage>(source, number, text, title);
  default: return nullptr;
  }
}

TdocMessageTypeConfig *TdocMessageTypeConfiguration::GetConfig(int typeCode) const {
  if (typeCode < 1 || typeCode > 6) return nullptr;
  return FConfigs[typeCode - 1].get();
}

void TdocDefaultMessageTypeConfiguration::CreateTypeConfigs() {
  for (int i = 0; i < 6; ++i) FConfigs[i] = std::make_unique<TdocMessageTypeConfig>(static_cast<uint8_t>(i + 1));
}

void TdocHTMLMessageTypeConfiguration::CreateTypeConfigs() {
  for (int i = 0; i < 6; ++i)
    FConfigs[i] = std::make_unique<TdocHTMLLogMessageTypeConfig>(static_cast<uint8_t>(i + 1));
}
