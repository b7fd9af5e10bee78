#pragma once
// What the tests of the expression windows share: a user-message presenter that records what
// it shows and answers questions from a script.

#include <deque>
#include <string>
#include <vector>

#include "core/objects/docUserMessaging.h"

namespace tl::test {

class TMessageScript : public IdocUserMessagePresenter {
public:
  struct TShown {
    int Number;
    std::string Source, Title, Text;
    TdocAnswers Buttons = 0;
  };
  explicit TMessageScript(std::deque<uint8_t> answers) : Answers(std::move(answers)) {
    FPrevious = GetUserMessagePresenter();
    SetUserMessagePresenter(this);
  }
  ~TMessageScript() override { SetUserMessagePresenter(FPrevious); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    TShown s{message->Number(), message->Source(), message->Title(), message->Text()};
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      s.Buttons = q->Buttons;
      if (!Answers.empty()) {
        q->Result = Answers.front();
        Answers.pop_front();
      }
    }
    Shown.push_back(s);
  }
  int CountOf(int number) const {
    int n = 0;
    for (const auto &s : Shown) n += s.Number == number;
    return n;
  }
  std::deque<uint8_t> Answers;
  std::vector<TShown> Shown;

private:
  IdocUserMessagePresenter *FPrevious;
};

} // namespace tl::test

#include "expr/docExpression.h"

namespace tl::test {

// A subtree as lines "path below its top = name: expression text" (a folder without "="),
// depth first.
inline std::vector<std::string> TreeLines(TdocTreeItem *tree) {
  std::vector<std::string> out;
  auto it = tree->GetSubtreeIterator(false);
  const std::string top = tree->GetPath();
  while (it->HasNext()) {
    TdocTreeItem *i = it->NextNode();
    std::string line = i == tree ? "<top " + i->Name() + ">" : i->GetPath().substr(top.size() + 1);
    if (auto *e = dynamic_cast<TdocExpression *>(i->Data())) line += " = " + e->Name() + ": " + e->ExpressionText();
    out.push_back(line);
  }
  return out;
}

} // namespace tl::test
