#include "expr/docExpressionMessages.h"

#include <algorithm>

namespace {

struct TCatalogueRow {
  int Number;
  TdocMessageType Kind;
  const char *Title;
  const char *Text; // rows 1 and 2 get the value format inserted at the "%V"
};

// Rows 1 and 2 carry the value with ResultDecimals decimals; their text is assembled when
// formatted, so a change of decimals shows at once.
const TCatalogueRow Catalogue[] = {
    {1, mtdocDebug, "Expression evaluated", "Expression '%s' evaluated to %V (%s)"},
    {2, mtdocDebug, "Expression evaluated", "Expression '%s' evaluated to %V (%s) using the cache."},
    {3, mtdocError, "Expression evaluated", "A division by zero was encountered when evaluating expression '%s'."},
    {100001, mtdocWarning, "Expression evaluation warning",
     "None of the guards of the conditional expression in '%s' evaluated to True, resulting in a Nil value."},
    {100002, mtdocWarning, "Expression evaluation warning", "The expression '%s' evaluated to Nil."},
    {991001, mtdocError, "Scanner error", "Error in expression '%s(%d)', comment not terminated."},
    {992001, mtdocError, "Expression parse error", "Syntax error in expression '%s(%d)': '%s' expected, but '%s' found."},
    {992002, mtdocError, "Parser error", "Error in expression '%s(%d): %s': Identifier expected."},
    {992003, mtdocError, "Invalid expression reference",
     "The referenced expression '%s' was found in the context of '%s' but is not a valid TdocExpression instance."},
    {992004, mtdocError, "Invalid expression type", "The expression '%s: %s' has an invalid type."},
    {992010, mtdocError, "Invalid expression value",
     "The value of the current expression '%s' equals NaN preventing a proper to be performed with it."},
    {992020, mtdocError, "Invalid operand type",
     "The '%s' operator expects a %s operand, but '%s' is a %s operand in expression '%s'."},
    {992027, mtdocError, "Expression reference not found",
     "The referenced expression '%s' was not found in the context of '%s'."},
    {992029, mtdocError, "Circular reference encountered", "A circular reference to expression '%s' was encountered."},
};

int GResultDecimals = 2;

const TCatalogueRow *FindRow(int number) {
  for (const TCatalogueRow &row : Catalogue)
    if (row.Number == number) return &row;
  return nullptr;
}

std::string RowFormat(const TCatalogueRow &row) {
  std::string fmt = row.Text;
  auto at = fmt.find("%V");
  if (at != std::string::npos) fmt.replace(at, 2, "%." + std::to_string(GResultDecimals) + "f");
  return fmt;
}

std::string FormatRow(const TCatalogueRow &row, const std::vector<TVarRec> &args) {
  return Format(RowFormat(row), args);
}

} // namespace

std::unique_ptr<TdocMessage> GetExpressionMessage(int Number, const std::string &Source,
                                                  const std::vector<TVarRec> &Arguments) {
  const TCatalogueRow *row = FindRow(Number);
  if (!row) {
    std::string text = Format("Message '%.6d' not found, not able to service caller '%s'.",
                              {Number, Source + "()"});
    return std::make_unique<TdocERMessage>("GetMessage()", 999998, text, "No such message");
  }
  std::string text = FormatRow(*row, Arguments);
  std::string source = Source + "()";
  switch (row->Kind) {
  case mtdocDebug: return std::make_unique<TdocDGMessage>(source, Number, text, row->Title);
  case mtdocWarning: return std::make_unique<TdocWAMessage>(source, Number, text, row->Title);
  default: return std::make_unique<TdocERMessage>(source, Number, text, row->Title);
  }
}

std::string FormatExpressionMessage(int Number, const std::vector<TVarRec> &Arguments) {
  const TCatalogueRow *row = FindRow(Number);
  if (!row) return Format("Message '%.6d' not found.", {Number});
  return FormatRow(*row, Arguments);
}

// A negative count would make the value format invalid; more than 18 decimals show nothing more.
void SetResultDecimals(int Count) { GResultDecimals = std::clamp(Count, 0, 18); }

int ResultDecimals() { return GResultDecimals; }

std::string PostExpressionMessage(tl::IExpressionMessageSink *Sink, int Code, const std::string &ClassName,
                                  const std::string &MethodName, const std::vector<TVarRec> &Arguments) {
  if (!Sink) return FormatExpressionMessage(Code, Arguments);
  std::unique_ptr<TdocMessage> message = GetExpressionMessage(Code, ClassName + "." + MethodName, Arguments);
  Sink->PostMessage(message.get());
  return message->Text();
}

namespace tl {

void TExpressionMessageList::PostMessage(TdocMessage *Message) {
  FMessages.push_back(
      {GetMessageType(Message), Message->Number(), Message->Source(), Message->Title(), Message->Text()});
}

int TExpressionMessageList::CountOf(int Number) const {
  return static_cast<int>(
      std::count_if(FMessages.begin(), FMessages.end(), [&](const Entry &e) { return e.Number == Number; }));
}

const TExpressionMessageList::Entry *TExpressionMessageList::Last(int Number) const {
  for (auto it = FMessages.rbegin(); it != FMessages.rend(); ++it)
    if (it->Number == Number) return &*it;
  return nullptr;
}

} // namespace tl
