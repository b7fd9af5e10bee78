#pragma once
// Records the user messages the program shows (text of each), instead of showing them.

#include <memory>
#include <string>
#include <vector>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"

namespace tl::test {

class MessageRecorder : public IdocUserMessagePresenter {
public:
  MessageRecorder() : FPrevious(GetUserMessagePresenter()) { SetUserMessagePresenter(this); }
  ~MessageRecorder() override { SetUserMessagePresenter(FPrevious); }
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
    Titles.push_back(message->Title());
    if (auto *q = dynamic_cast<TdocQNUserMessage *>(message)) {
      q->Result = Answers.empty() ? awNone : Answers.front();
      if (!Answers.empty()) Answers.erase(Answers.begin());
    }
  }
  // The answers to the next questions, in order (none left: no answer).
  std::vector<TdocAnswer> Answers;
  std::vector<std::string> Texts, Titles;

private:
  IdocUserMessagePresenter *FPrevious;
};

} // namespace tl::test

namespace tl::test {

// A window a test holds: freed the window's way, so that its destroy handlers run on the whole object.
template <class T> struct FreeForm {
  void operator()(T *f) const {
    if (f) f->Free();
  }
};
template <class T> using FormPtr = std::unique_ptr<T, FreeForm<T>>;

} // namespace tl::test
