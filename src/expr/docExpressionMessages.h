#pragma once
// The numbered messages of the expression language: the catalogue that turns a number and its
// arguments into a message object or just its text, the decimals with which evaluated values
// are shown, and the sink through which an evaluator's caller receives the messages.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "platform/rtl/SysUtils.h"

// A new message of the catalogue row's kind (error, warning or debug) with the source
// Source + "()". An unknown number gives the error 999998 "No such message" from "GetMessage()".
// The caller frees the message.
std::unique_ptr<TdocMessage> GetExpressionMessage(int Number, const std::string &Source,
                                                  const std::vector<TVarRec> &Arguments);
// The formatted text alone; an unknown number gives "Message '%.6d' not found.".
std::string FormatExpressionMessage(int Number, const std::vector<TVarRec> &Arguments);
// The decimals of the value in the "evaluated" messages 1 and 2: one setting for the whole
// program, set by every evaluator whose decimals change.
void SetResultDecimals(int Count);
int ResultDecimals();

namespace tl {

// Receives the expression messages of an evaluation. The message is freed right after the
// call, so a sink copies what it keeps.
class IExpressionMessageSink {
public:
  virtual ~IExpressionMessageSink() = default;
  virtual void PostMessage(TdocMessage *Message) = 0;
};

// A sink that keeps a copy of everything posted, in order: the editor's message list and the
// tests read it.
class TExpressionMessageList : public IExpressionMessageSink {
public:
  struct Entry {
    uint8_t Kind; // message type code (mtdocDebug, mtdocWarning, mtdocError)
    int Number;
    std::string Source;
    std::string Title;
    std::string Text;
  };
  void PostMessage(TdocMessage *Message) override;
  const std::vector<Entry> &Messages() const { return FMessages; }
  int Count() const { return static_cast<int>(FMessages.size()); }
  // How many messages of that number arrived.
  int CountOf(int Number) const;
  // The last message of that number, or nullptr.
  const Entry *Last(int Number) const;
  void Clear() { FMessages.clear(); }

private:
  std::vector<Entry> FMessages;
};

} // namespace tl

// Builds the message, hands it to the sink and answers its text; without a sink only the text
// is formatted. The source is ClassName "." MethodName (the catalogue appends "()").
std::string PostExpressionMessage(tl::IExpressionMessageSink *Sink, int Code, const std::string &ClassName,
                                  const std::string &MethodName, const std::vector<TVarRec> &Arguments);
