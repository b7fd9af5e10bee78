#pragma once
// Keeps the messages the payroll modules show and answers their questions.

#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"

namespace tl::test {

struct PayrollMessages : IdocUserMessagePresenter {
  PayrollMessages() : FPrevious(GetUserMessagePresenter()) { SetUserMessagePresenter(this); }
  ~PayrollMessages() override { SetUserMessagePresenter(FPrevious); }
  void Present(TdocMessage *m, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(m->Text());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(m))
      q->Result = Answer;
  }
  TdocAnswer Answer = awOK;
  std::vector<std::string> Texts;
  IdocUserMessagePresenter *FPrevious;
};

} // namespace tl::test
